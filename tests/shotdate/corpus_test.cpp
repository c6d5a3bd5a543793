// An outside collection of EXIF samples, run on request (ctest -L corpus):
// every file, however malformed, ends with a defined status.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "test_files.h"

namespace shotstamp_test {
namespace {

TEST(ShotstampCorpus, EveryFileEndsWithAKnownStatus)
{
    const char* folder = std::getenv("PICTORN_EXIF_CORPUS_DIR");
    if (folder == nullptr || *folder == '\0') {
        GTEST_SKIP() << "no EXIF corpus: set PICTORN_EXIF_CORPUS_DIR (CMake cache or environment) "
                        "to a folder of JPEG and TIFF samples";
    }
    EXPECT_GT(ExpectKnownStatusForEveryFile(folder), 0) << folder << " holds no files";
}

} // namespace
} // namespace shotstamp_test
