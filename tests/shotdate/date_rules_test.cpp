// Which date text wins, and how it is cut, in both byte orders.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exif_builder.h"
#include "test_files.h"

namespace shotstamp_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets of the usual camera layout, relative to the TIFF header.
constexpr std::uint32_t kIfd0 = 0x08;
// The gaps leave room for the tables. A TIFF directory takes 2 + 12 bytes per entry + 4, so the 56
// bytes before this one hold up to four entries.
constexpr std::uint32_t kIfd1 = 0x40;
constexpr std::uint32_t kExif = 0x60;
constexpr std::uint32_t kInterop = 0x90;
constexpr std::uint32_t kText1 = 0x100;
// Texts lie 32 bytes apart, enough for the longest one used here.
constexpr std::uint32_t kText2 = 0x120;
constexpr std::uint32_t kText3 = 0x140;

// build receives an image whose byte order is already set, so one description serves both orders.
struct RuleCase {
    const char* what;
    std::function<void(TiffImage&)> build;
    const char* expected;
};

// GoogleTest finds this by its name and prints the sentence in failure messages instead of the raw
// bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.what;
}

// Test names may hold only letters, digits and underscores, so the sentence cannot be used. The
// index runs over the combined list with the order changing fastest: the first rule gives Intel_0
// and Motorola_1, the second Intel_2 and Motorola_3.
std::string Describe(const testing::TestParamInfo<std::tuple<RuleCase, Order>>& info)
{
    return std::string(std::get<1>(info.param) == Order::Intel ? "Intel_" : "Motorola_") + std::to_string(info.index);
}

class DateRules : public testing::TestWithParam<std::tuple<RuleCase, Order>> {};

TEST_P(DateRules, InJpegAndBareTiff)
{
    const auto& [c, order] = GetParam();
    TiffImage tiff(order);
    c.build(tiff);
    ScratchDir dir;
    // Both files get the same name without an extension, so the format has to be recognised from
    // the contents.
    for (const Bytes& file : { WrapInJpeg(tiff.Bytes()), tiff.Bytes() }) {
        const Call call = RunGetExifDate(dir.Write("f", file));
        // Status 0 is expected even where the text is empty: finding no usable date is not an
        // error.
        EXPECT_EQ(call.status, 0) << c.what;
        EXPECT_EQ(call.text, c.expected) << c.what;
    }
}

const RuleCase kRules[] = {
    { "DateTime alone",
        [](TiffImage& t) {
            t.PutIfd(kIfd0, { DateTag(kDateTime, kText1) });
            t.PutText(kText1, Date("2003:05:17 14:22:05"));
        },
        "2003:05:17 14:22:05" },
    { "DateTimeOriginal in the Exif IFD wins over DateTime in IFD0",
        [](TiffImage& t) {
            t.PutIfd(kIfd0, { DateTag(kDateTime, kText1), Pointer(kExifPointer, kExif) }, kIfd1);
            t.PutIfd(kIfd1, {});
            t.PutIfd(kExif, { DateTag(kDateTimeOriginal, kText2) });
            t.PutText(kText1, Date("2009:01:01 10:00:00"));
            t.PutText(kText2, Date("2008:12:24 18:30:00"));
        },
        "2008:12:24 18:30:00" },
    { "the last date met wins: IFD1 after IFD0",
        [](TiffImage& t) {
            // The stronger-sounding tag comes first and still loses, so position in the walk
            // decides and not the kind of date.
            t.PutIfd(kIfd0, { DateTag(kDateTimeOriginal, kText1) }, kIfd1);
            t.PutIfd(kIfd1, { DateTag(kDateTime, kText2) });
            t.PutText(kText1, Date("2001:01:01 01:01:01"));
            t.PutText(kText2, Date("2002:02:02 02:02:02"));
        },
        "2002:02:02 02:02:02" },
    { "the Interoperability chain is walked last",
        [](TiffImage& t) {
            t.PutIfd(kIfd0, { Pointer(kExifPointer, kExif) });
            t.PutIfd(kExif, { DateTag(kDateTimeOriginal, kText1), Pointer(kInteropPointer, kInterop) });
            t.PutIfd(kInterop, { DateTag(kDateTime, kText2) });
            t.PutText(kText1, Date("2001:01:01 01:01:01"));
            t.PutText(kText2, Date("2003:03:03 03:03:03"));
        },
        "2003:03:03 03:03:03" },
    { "an Exif pointer of type SHORT",
        [](TiffImage& t) {
            // TIFF puts a SHORT in the first two bytes of the four-byte value field. In Motorola
            // order, reading all four would turn 0x60 into 0x600000, so the type has to be
            // respected.
            t.PutIfd(kIfd0, { Tag { kExifPointer, kShort, 1, kExif } });
            t.PutIfd(kExif, { DateTag(kDateTimeOriginal, kText1) });
            t.PutText(kText1, Date("2004:04:04 04:04:04"));
        },
        "2004:04:04 04:04:04" },
    { "a count of 4 or less is ignored and keeps the earlier text",
        [](TiffImage& t) {
            t.PutIfd(kIfd0, { DateTag(kDateTime, kText1), Pointer(kExifPointer, kExif) });
            t.PutIfd(kExif, { DateTag(kDateTimeOriginal, kText2, 4) });
            t.PutText(kText1, Date("2005:05:05 05:05:05"));
            t.PutText(kText2, Date("2099:09:09 09:09:09"));
        },
        "2005:05:05 05:05:05" },
    { "a lone date of count 4 gives an empty text",
        [](TiffImage& t) {
            t.PutIfd(kIfd0, { DateTag(kDateTime, kText1, 4) });
            t.PutText(kText1, Date("2099:09:09 09:09:09"));
        },
        "" },
    { "a longer text is cut to 19 characters",
        [](TiffImage& t) {
            t.PutIfd(kIfd0, { DateTag(kDateTime, kText1, 27) });
            t.PutText(kText1, Date("2006:06:06 06:06:06+09:00"));
        },
        "2006:06:06 06:06:06" },
    { "the text ends at its first NUL",
        [](TiffImage& t) {
            t.PutIfd(kIfd0, { DateTag(kDateTime, kText1) });
            // The explicit length of 20 keeps the NUL and what follows it; a plain literal would
            // end at the year, month and day.
            t.PutText(kText1, std::string("2007:07:07\0garbage!", 20));
        },
        "2007:07:07" },
    { "a shorter later text keeps nothing of the earlier one",
        [](TiffImage& t) {
            t.PutIfd(kIfd0, { DateTag(kDateTime, kText1), Pointer(kExifPointer, kExif) });
            // The count covers just the ten characters of the date, so neither the X's after it
            // nor the earlier text's time may show up.
            t.PutIfd(kExif, { DateTag(kDateTimeOriginal, kText2, 10) });
            t.PutText(kText1, Date("2001:01:01 00:00:00"));
            t.PutText(kText2, "2008:08:08XXXXXXXXXX"); // no NUL within its count
        },
        "2008:08:08" },
    { "a date tag of another type than ASCII is ignored",
        [](TiffImage& t) {
            // Count and text are valid here, so the type alone makes the tag be ignored.
            t.PutIfd(kIfd0, { Tag { kDateTime, 7, 20, kText1 } });
            t.PutText(kText1, Date("2009:09:09 09:09:09"));
        },
        "" },
    { "a text beyond the end of the file changes nothing",
        [](TiffImage& t) {
            t.PutIfd(kIfd0, { DateTag(kDateTime, kText1), Pointer(kExifPointer, kExif) });
            // Two ways to be out of range. 0xFFFFFFF0 + 20 wraps to 4 in 32 bits and would look
            // valid if the sum were checked that way. 0x140 + 2000 = 2320 merely lies past the end
            // of this small file.
            t.PutIfd(kExif, { DateTag(kDateTimeOriginal, 0xFFFFFFF0), DateTag(kDateTime, kText3 + 2000) });
            t.PutText(kText1, Date("2010:10:10 10:10:10"));
        },
        "2010:10:10 10:10:10" },
};

// Twelve rules in two byte orders make 24 tests, each reading a JPEG and a bare TIFF.
INSTANTIATE_TEST_SUITE_P(Shotstamp, DateRules,
    testing::Combine(testing::ValuesIn(kRules), testing::Values(Order::Intel, Order::Motorola)), Describe);

} // namespace
} // namespace shotstamp_test
