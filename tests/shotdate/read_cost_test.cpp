// A date near the start of a big photo costs only the first kilobytes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exif_date.h"
#include "test_files.h"

namespace shotstamp_test {
namespace {

TEST(ShotstampReadCost, TenMegabyteJpegReadsOnlyItsHead)
{
    const std::filesystem::path sample = SamplesDir() / "jpg/gps/DSCN0010.jpg";
    std::ifstream in(sample, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 100000u);
    bytes.resize(10u << 20, 0x55); // image data as far as the reader is concerned

    ScratchDir dir;
    const std::string path = dir.Write("big.jpg", bytes);
    char date[41] = {};
    shotstamp::ReadStats stats;
    StdoutCapture quiet;
    const int status = shotstamp::ReadExifDate(date, path.c_str(), &stats);
    quiet.Finish();
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(date, "2008:10:22 16:28:39");
    EXPECT_GT(stats.bytesFetched, 0u);
    EXPECT_LE(stats.bytesFetched, 16u * 1024);
}

} // namespace
} // namespace shotstamp_test
