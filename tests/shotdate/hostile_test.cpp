// Files built to hurt: loops, huge counts, offsets past the end. Each call
// must end, stay inside the file and report what it could read.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exif_builder.h"
#include "test_files.h"

namespace shotstamp_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

int CountIfdLines(const std::string& output)
{
    int lines = 0;
    for (std::size_t at = output.find("IFD No."); at != std::string::npos; at = output.find("IFD No.", at + 1)) {
        ++lines;
    }
    return lines;
}

TEST(ShotstampHostile, NextIfdLoopEndsTheChain)
{
    TiffImage t(Order::Intel);
    t.PutIfd(0x08, { DateTag(kDateTime, 0x100) }, 0x40);
    t.PutIfd(0x40, {}, 0x08); // back to IFD0
    t.PutText(0x100, Date("2014:04:14 14:14:14"));
    ScratchDir dir;
    const Call call = RunGetExifDate(dir.Write("loop.jpg", WrapInJpeg(t.Bytes())));
    EXPECT_EQ(call.status, 0);
    EXPECT_EQ(call.text, "2014:04:14 14:14:14");
    EXPECT_EQ(call.output,
        "\nIFD No.1 [0x0014] --- 1entries\nNext IFD Addr. 0x0040\n"
        "\nIFD No.2 [0x004c] --- 0entries\nNext IFD Addr. 0x0008\n"
        "\nIFD No.3 [0x0014] --- 1entries\n*** unacceptable format ***\n");
}

TEST(ShotstampHostile, LoopsInTheSpecialChainsEndToo)
{
    TiffImage t(Order::Motorola);
    // The Exif IFD links to itself; the Interoperability pointer leads back
    // into IFD0, whose chain is then walked once more.
    t.PutIfd(0x08, { Pointer(kExifPointer, 0x40) }, 0x08);
    t.PutIfd(0x40, { DateTag(kDateTimeOriginal, 0x100), Pointer(kInteropPointer, 0x08) }, 0x40);
    t.PutText(0x100, Date("2015:05:15 15:15:15"));
    ScratchDir dir;
    const Call call = RunGetExifDate(dir.Write("loops.tif", t.Bytes()));
    EXPECT_EQ(call.status, 0);
    EXPECT_EQ(call.text, "2015:05:15 15:15:15");
    EXPECT_EQ(CountIfdLines(call.output), 6);
    EXPECT_NE(call.output.find("*** 8769: More than one special IFD ***"), std::string::npos);
}

TEST(ShotstampHostile, LongChainStopsAtAFixedBound)
{
    // Thousands of distinct empty IFDs, each pointing to the next.
    TiffImage t(Order::Intel);
    t.PutIfd(0x08, { DateTag(kDateTime, 0x20) }, 0x40);
    t.PutText(0x20, Date("2016:06:16 16:16:16"));
    constexpr std::uint32_t kCount = 5000;
    for (std::uint32_t i = 0; i < kCount; ++i) {
        t.PutIfd(0x40 + 6 * i, {}, i + 1 < kCount ? 0x40 + 6 * (i + 1) : 0);
    }
    ScratchDir dir;
    const Call call = RunGetExifDate(dir.Write("chain.tif", t.Bytes()));
    EXPECT_EQ(call.status, 0);
    EXPECT_EQ(call.text, "2016:06:16 16:16:16");
    EXPECT_EQ(CountIfdLines(call.output), 1025);
}

TEST(ShotstampHostile, EntryCountsFrom0x8000AreUnsigned)
{
    // A bare TIFF big enough for 0x8000 entries, the last one a date.
    constexpr std::uint16_t kEntries = 0x8000;
    TiffImage t(Order::Intel);
    t.PutIfdCount(0x08, kEntries);
    const std::uint32_t last = 0x08 + 2 + 12u * (kEntries - 1);
    const std::uint32_t text = last + 12 + 4;
    t.Put16(last, kDateTime);
    t.Put16(last + 2, kAscii);
    t.Put32(last + 4, 20);
    t.Put32(last + 8, text);
    t.PutText(text, Date("2017:07:17 17:17:17"));
    ScratchDir dir;
    const Call big = RunGetExifDate(dir.Write("big.tif", t.Bytes()));
    EXPECT_EQ(big.text, "2017:07:17 17:17:17");
    EXPECT_EQ(big.output.rfind("\nIFD No.1 [0x0008] --- 32768entries\nNext IFD Addr. 0x0000\n", 0), 0u);

    // The same count in a file too small to hold the entries.
    TiffImage small(Order::Motorola);
    small.PutIfdCount(0x08, 0xFFFF);
    small.Resize(4096);
    const Call cut = RunGetExifDate(dir.Write("small.tif", small.Bytes()));
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.output, "\nIFD No.1 [0x0008] --- 65535entries\n*** unacceptable format ***\n");

    // And in a JPEG, where the APP1 segment can never hold it.
    const Call jpeg = RunGetExifDate(dir.Write("big.jpg", WrapInJpeg(t.Bytes(), 0xFFFF)));
    EXPECT_EQ(jpeg.text, "");
    EXPECT_NE(jpeg.output.find("*** unacceptable format ***"), std::string::npos);
}

TEST(ShotstampHostile, OffsetsPastTheEndOfTheFile)
{
    ScratchDir dir;
    // IFD0 offset that a 32-bit sum with the base would wrap to the file start.
    TiffImage wrap(Order::Intel, 0xFFFFFFF8);
    wrap.PutIfd(0x08, { DateTag(kDateTime, 0x40) });
    wrap.PutText(0x40, Date("2018:08:18 18:18:18"));
    const Call wrapped = RunGetExifDate(dir.Write("wrap.jpg", WrapInJpeg(wrap.Bytes(), 0xFFFF)));
    EXPECT_EQ(wrapped.status, 0);
    EXPECT_EQ(wrapped.text, "");
    EXPECT_EQ(wrapped.output, "\nIFD No.1 [0x100000004] --- 0entries\n*** unacceptable format ***\n");

    // A next-IFD offset far away, and an Exif IFD beyond the end.
    TiffImage far(Order::Motorola);
    far.PutIfd(0x08, { DateTag(kDateTime, 0x40), Pointer(kExifPointer, 0x7FFFFFF0) }, 0xFFFFFFFF);
    far.PutText(0x40, Date("2019:09:19 19:19:19"));
    const Call beyond = RunGetExifDate(dir.Write("far.tif", far.Bytes()));
    EXPECT_EQ(beyond.status, 0);
    EXPECT_EQ(beyond.text, "2019:09:19 19:19:19");
    EXPECT_EQ(CountIfdLines(beyond.output), 3);

    // A file cut right after IFD0's entries: no next offset, the date stays.
    TiffImage cut(Order::Motorola, 0x20);
    cut.PutText(0x08, Date("2020:01:01 00:00:00"));
    cut.PutIfd(0x20, { DateTag(kDateTime, 0x08) });
    Bytes truncated = cut.Bytes();
    truncated.resize(0x20 + 2 + 12);
    const Call shortened = RunGetExifDate(dir.Write("cut.tif", truncated));
    EXPECT_EQ(shortened.status, 0);
    EXPECT_EQ(shortened.text, "2020:01:01 00:00:00");
    EXPECT_EQ(shortened.output, "\nIFD No.1 [0x0020] --- 1entries\nNext IFD Addr. 0x0000\n");
}

TEST(ShotstampHostile, UnknownFieldTypesAreSkipped)
{
    for (Order order : { Order::Intel, Order::Motorola }) {
        TiffImage t(order);
        t.PutIfd(0x08,
            { Tag { 0x1234, 13, 0xFFFFFFFF, 0xFFFFFFFF }, Tag { kExifPointer, 0xFFFF, 1, 0x40 },
                DateTag(kDateTime, 0x80) });
        t.PutText(0x80, Date("2021:02:03 04:05:06"));
        ScratchDir dir;
        const Call call = RunGetExifDate(dir.Write("types.tif", t.Bytes()));
        EXPECT_EQ(call.status, 0);
        EXPECT_EQ(call.text, "2021:02:03 04:05:06");
    }
}

} // namespace
} // namespace shotstamp_test
