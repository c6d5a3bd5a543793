// Real camera and scanner files: the date the reading rule yields for each.
#include <cctype>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "test_files.h"

namespace shotstamp_test {
namespace {

// One sample and its expected outcome. The path is relative to SamplesDir(), and an empty date
// goes both with a failure status and with a readable file that has no date.
struct SampleCase {
    const char* file;
    int status;
    const char* date;
    const char* why;
};

void PrintTo(const SampleCase& c, std::ostream* os)
{
    *os << c.file;
}

class SampleDates : public testing::TestWithParam<SampleCase> {};

// Test names from the sample's file name, letters and digits only.
std::string SampleName(const testing::TestParamInfo<SampleCase>& info)
{
    // For example, jpg/xmp/no_exif.jpg at index 13 becomes noexifjpg_13.
    std::string name;
    for (const char* p = info.param.file; *p != '\0'; ++p) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // above 0x7F can be.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '/') {
            // Each slash discards what was gathered so far, so only the last part of the path
            // remains.
            name.clear();
        } else if (std::isalnum(c) != 0 && c < 0x80) {
            // The 0x80 limit keeps out the bytes of multi-byte characters, which some locales
            // class as letters. An é in a UTF-8 file name therefore vanishes from the test name.
            name.push_back(static_cast<char>(c));
        }
    }
    // The index keeps names distinct when two samples reduce to the same letters and digits.
    return name + "_" + std::to_string(info.index);
}

TEST_P(SampleDates, YieldsTheDateOfTheFirstChainsInOrder)
{
    const SampleCase& c = GetParam();
    const std::filesystem::path file = SamplesDir() / c.file;
    // An absent sample ends the test here, so it shows up as a missing file and not as an
    // unexpected status.
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const Call call = RunGetExifDate(file.string());
    EXPECT_EQ(call.status, c.status) << c.why;
    // RunGetExifDate zero-fills its buffer, so a call that fails without writing leaves an empty
    // text, which is what the failure rows expect.
    EXPECT_EQ(call.text, c.date) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Shotstamp, SampleDates,
    testing::Values(SampleCase { "exiftool/t/images/GPS.jpg", 0, "2002:07:13 15:58:28",
                        "Intel JPEG: DateTimeOriginal wins over the later IFD0 DateTime" },
        SampleCase { "jpg/exif-org/olympus-c960.jpg", 0, "2000:11:07 10:41:43",
            "Intel JPEG with thumbnail IFD and Interoperability IFD" },
        SampleCase { "exiv2/test/data/exiv2-bug1114.jpg", 0, "2012:12:30 17:24:44",
            "Motorola JPEG: DateTimeOriginal wins" },
        SampleCase { "jpg/exif-org/kodak-dc210.jpg", 0, "2000:10:26 16:46:51",
            "Motorola JPEG with DateTimeOriginal only" },
        SampleCase { "exiftool/t/images/InfiRay.jpg", 0, "2023:02:08 12:24:35", "Motorola JPEG with DateTime only" },
        SampleCase { "jpg/tests/30-type_error.jpg", 0, "2013:07:05 03:18:27",
            "an Exif pointer of the wrong type is followed all the same" },
        SampleCase { "jpg/Reconyx_HC500_Hyperfire.jpg", 0, "", "EXIF without a standard date tag" },
        SampleCase { "exiv2/test/data/Reagan.tiff", 0, "2004:06:21 23:37:53", "Motorola TIFF with an Exif IFD" },
        SampleCase { "tiff/Crémieux11.tiff", 0, "2012:01:09 22:52:11",
            "Motorola TIFF, DateTime only, non-ASCII file name" },
        SampleCase { "exiv2/test/data/test.tiff", 0, "2009:04:26 12:38:18", "Intel TIFF, DateTime only" },
        SampleCase { "tiff/Picoawards.tiff", 0, "", "Intel TIFF without a date" },
        SampleCase { "exiv2/test/data/2018-01-09-exiv2-crash-002.tiff", 0, "",
            "malformed TIFF: refused IFDs, no date, still status 0" },
        SampleCase { "jpg/Canon_40D.jpg", -2, "", "JFIF APP0 first, although an EXIF segment follows" },
        SampleCase { "jpg/xmp/no_exif.jpg", -2, "", "JPEG without EXIF" },
        SampleCase { "exiftool/t/images/ExtendedXMP.jpg", -3, "", "APP1 first, but it holds XMP, not a TIFF header" },
        SampleCase { "README.rst", -2, "", "a text file" }),
    SampleName);

// Every sample, malformed ones included, ends with a defined status and a
// text that fits the caller's 20 bytes.
TEST(ShotstampSamples, EveryFileEndsWithAKnownStatus)
{
    // The helper reports each bad file itself. The count guards against an empty folder, where the
    // walk would pass without having checked a file.
    EXPECT_GT(ExpectKnownStatusForEveryFile(SamplesDir()), 0);
}

} // namespace
} // namespace shotstamp_test
