// The main program binds the library by file and function name at run time.
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "test_files.h"

namespace shotstamp_test {
namespace {

TEST(ShotstampBinding, LoadsByNameAndAnswersThroughTheExport)
{
    // RTLD_NOW resolves every symbol while loading, so an unmet dependency fails here and not at
    // the first call.
    void* library = dlopen(SHOTSTAMP_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using GetExifDateFn = int (*)(char*, const char*);
    auto getExifDate = reinterpret_cast<GetExifDateFn>(dlsym(library, "GetExifDate"));
    ASSERT_NE(getExifDate, nullptr);
    // The C++ function behind the export must stay hidden: looking up its mangled name has to find
    // nothing.
    EXPECT_EQ(dlsym(library, "_ZN9shotstamp12ReadExifDateEPcPKcPNS_9ReadStatsE"), nullptr);

    const std::string sample = (SamplesDir() / "exiftool/t/images/Kodak.jpg").string();
    // Cleared first, so the text compared below is terminated within the buffer.
    char buffer[41];
    std::memset(buffer, 0, sizeof buffer);
    StdoutCapture quiet;
    EXPECT_EQ(getExifDate(buffer, sample.c_str()), 0);
    quiet.Finish();
    EXPECT_STREQ(buffer, "2002:05:01 10:22:28");
    dlclose(library);
}

} // namespace
} // namespace shotstamp_test
