// Which files are taken as JPEG or TIFF, and what the caller's buffer sees.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exif_builder.h"
#include "shotstamp.h"
#include "test_files.h"

namespace shotstamp_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes WithDate(Order order)
{
    TiffImage tiff(order);
    tiff.PutIfd(8, { DateTag(kDateTime, 0x40) });
    tiff.PutText(0x40, Date("2003:05:17 14:22:05"));
    return tiff.Bytes();
}

struct RecognitionCase {
    const char* what;
    Bytes bytes;
    int status;
};

// GoogleTest finds this by argument-dependent lookup, so a parameter prints as its description
// instead of a dump of its bytes.
void PrintTo(const RecognitionCase& c, std::ostream* os)
{
    *os << c.what;
}

class Recognition : public testing::TestWithParam<RecognitionCase> {};

TEST_P(Recognition, StatusAndUntouchedBufferOnFailure)
{
    const RecognitionCase& c = GetParam();
    ScratchDir dir;
    const std::string path = dir.Write("file", c.bytes);
    char buffer[41];
    // The fill makes a stray write visible. The checks compare all 41 bytes by length, since the
    // buffer holds no NUL until the reader writes one.
    std::memset(buffer, '#', sizeof buffer);
    StdoutCapture quiet;
    const int status = GetExifDate(buffer, path.c_str());
    // Standard output is restored before the checks, so their failure messages reach the real
    // output and not the capture.
    quiet.Finish();
    EXPECT_EQ(status, c.status) << c.what;
    if (status != 0) {
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(41, '#')) << c.what;
    }
}

Bytes JpegWithSecondMarker()
{
    // JFIF first, then the EXIF segment: only the first segment counts.
    Bytes app1 = WrapInJpeg(WithDate(Order::Intel));
    Bytes jpeg { 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0 };
    // Skips the SOI of app1, as this file already has one. The APP0 length 0x0010 covers 16 bytes
    // from offset 4, so the EXIF marker falls exactly at offset 20.
    jpeg.insert(jpeg.end(), app1.begin() + 2, app1.end());
    return jpeg;
}

Bytes ExifNameAfterOtherMarker()
{
    Bytes jpeg = WrapInJpeg(WithDate(Order::Motorola));
    jpeg[3] = 0xE0; // "Exif" at bytes 6-9 is enough on its own
    return jpeg;
}

Bytes JpegWithBadMark()
{
    Bytes jpeg = WrapInJpeg(WithDate(Order::Intel));
    // Offsets 12 and 13 are the first two bytes of the TIFF, after 2 for SOI, 2 for the marker, 2
    // for the length and 6 for the Exif name with its NULs. Everything before them stays as it
    // was, which is why the case expects -3 and not -2.
    jpeg[12] = 'X';
    jpeg[13] = 'Y';
    return jpeg;
}

// Tests are named by position, because the descriptions hold spaces, which GoogleTest does not
// accept in names. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Shotstamp, Recognition,
    testing::Values(RecognitionCase { "Intel TIFF", WithDate(Order::Intel), 0 },
        RecognitionCase { "Motorola TIFF", WithDate(Order::Motorola), 0 },
        RecognitionCase { "JPEG with APP1 first", WrapInJpeg(WithDate(Order::Intel)), 0 },
        RecognitionCase { "Exif name without APP1 marker", ExifNameAfterOtherMarker(), 0 },
        RecognitionCase { "JFIF before EXIF", JpegWithSecondMarker(), -2 },
        RecognitionCase { "BMP", Bytes { 'B', 'M', 0x36, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0 }, -2 },
        RecognitionCase { "GIF", Bytes { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0 }, -2 },
        RecognitionCase { "ICO", Bytes { 0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0 }, -2 },
        RecognitionCase { "placeable WMF", Bytes { 0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0, 0 }, -2 },
        RecognitionCase { "empty file", Bytes {}, -2 },
        RecognitionCase { "TIFF mark with the header cut short", Bytes { 'I', 'I', 42 }, -2 },
        RecognitionCase { "APP1 marker and nothing else", Bytes { 0xFF, 0xD8, 0xFF, 0xE1 }, -2 },
        RecognitionCase { "APP1 whose TIFF mark is neither II nor MM", JpegWithBadMark(), -3 }),
    [](const testing::TestParamInfo<RecognitionCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ShotstampDestination, FailuresToOpenLeaveTheBufferAlone)
{
    ScratchDir dir;
    const std::string missing = (dir.Path() / "missing.jpg").string();
    const std::string folder = dir.Path().string();
    for (const std::string& path : { missing, folder }) {
        char buffer[41];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(GetExifDate(buffer, path.c_str()), -1) << path;
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(41, '#')) << path;
    }
    char buffer[41] = {};
    EXPECT_EQ(GetExifDate(buffer, nullptr), -1);
}

TEST(ShotstampDestination, WritesTheTextAndItsNulOnly)
{
    ScratchDir dir;
    const std::string path = dir.Write("a.tif", WithDate(Order::Intel));
    char buffer[41];
    std::memset(buffer, '#', sizeof buffer);
    StdoutCapture quiet;
    ASSERT_EQ(GetExifDate(buffer, path.c_str()), 0);
    quiet.Finish();
    EXPECT_STREQ(buffer, "2003:05:17 14:22:05");
    // The text is 19 characters plus a NUL, so bytes 0 to 19 are written and the 21 bytes from 20
    // to 40 must keep the fill.
    EXPECT_EQ(std::string(buffer + 20, 21), std::string(21, '#'));
}

TEST(ShotstampDestination, NoDateGivesAnEmptyText)
{
    TiffImage tiff(Order::Intel);
    // The count 6 is five letters plus the NUL that Date() appends; Date() does not check its
    // text, so it also serves for text that is no date.
    tiff.PutIfd(8, { Tag { 0x010F, kAscii, 6, 0x40 } }); // Make only
    tiff.PutText(0x40, Date("Canon"));
    ScratchDir dir;
    const std::string path = dir.Write("nodate.tif", tiff.Bytes());
    char buffer[41];
    std::memset(buffer, '#', sizeof buffer);
    StdoutCapture quiet;
    EXPECT_EQ(GetExifDate(buffer, path.c_str()), 0);
    quiet.Finish();
    // A missing date still counts as success: the caller gets status 0 and a lone NUL, and has to
    // look at the text to tell.
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '#');
}

} // namespace
} // namespace shotstamp_test
