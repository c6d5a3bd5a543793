// The diagnostic lines on standard output, compared exactly.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exif_builder.h"
#include "test_files.h"

namespace shotstamp_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// IFD0 (DateTime, Exif pointer) -> IFD1; Exif IFD (DateTimeOriginal,
// Interoperability pointer); an empty Interoperability IFD.
TiffImage CameraLayout(Order order, std::uint32_t exifOffset = 0x60)
{
    TiffImage t(order);
    t.PutIfd(0x08, { DateTag(kDateTime, 0x100), Pointer(kExifPointer, exifOffset) }, 0x40);
    t.PutIfd(0x40, {});
    t.PutIfd(exifOffset, { DateTag(kDateTimeOriginal, 0x120), Pointer(kInteropPointer, 0xD0) });
    t.PutIfd(0xD0, {});
    t.PutText(0x100, Date("2011:11:11 11:11:11"));
    t.PutText(0x120, Date("2012:12:12 12:12:12"));
    return t;
}

TEST(ShotstampDiagnostics, OneLineBlockPerIfdInChainOrder)
{
    for (Order order : { Order::Intel, Order::Motorola }) {
        ScratchDir dir;
        const Call call = RunGetExifDate(dir.Write("a.jpg", WrapInJpeg(CameraLayout(order).Bytes())));
        EXPECT_EQ(call.status, 0);
        EXPECT_EQ(call.text, "2012:12:12 12:12:12");
        EXPECT_EQ(call.output,
            "\nIFD No.1 [0x0014] --- 2entries\nNext IFD Addr. 0x0040\n"
            "\nIFD No.2 [0x004c] --- 0entries\nNext IFD Addr. 0x0000\n"
            "\nIFD No.3 [0x006c] --- 2entries\nNext IFD Addr. 0x0000\n"
            "\nIFD No.4 [0x00dc] --- 0entries\nNext IFD Addr. 0x0000\n");
    }
}

TEST(ShotstampDiagnostics, IfdReachingTheEndOfApp1IsRefused)
{
    // IFD0 at file offset 20 with 2 entries: its entries end at 20 + 24 + 2 = 46,
    // which must lie below 4 + the APP1 length.
    const Bytes tiff = CameraLayout(Order::Intel).Bytes();
    ScratchDir dir;
    const Call refused = RunGetExifDate(dir.Write("short.jpg", WrapInJpeg(tiff, 42)));
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(refused.text, "");
    EXPECT_EQ(refused.output, "\nIFD No.1 [0x0014] --- 2entries\n*** unacceptable format ***\n");

    // One byte more and IFD0 is read; the later IFDs lie past the segment.
    const Call accepted = RunGetExifDate(dir.Write("edge.jpg", WrapInJpeg(tiff, 43)));
    EXPECT_EQ(accepted.status, 0);
    EXPECT_EQ(accepted.text, "2011:11:11 11:11:11");
    EXPECT_EQ(accepted.output,
        "\nIFD No.1 [0x0014] --- 2entries\nNext IFD Addr. 0x0040\n"
        "\nIFD No.2 [0x004c] --- 0entries\n*** unacceptable format ***\n"
        "\nIFD No.3 [0x006c] --- 2entries\n*** unacceptable format ***\n");
}

TEST(ShotstampDiagnostics, SecondSpecialPointerIsReportedAndIgnored)
{
    TiffImage t = CameraLayout(Order::Motorola);
    // IFD1 points elsewhere for the Exif IFD, the Exif IFD names a second
    // Interoperability IFD; the first of each is kept.
    t.PutIfd(0x40, { Pointer(kExifPointer, 0x200) });
    t.PutIfd(0x60,
        { DateTag(kDateTimeOriginal, 0x120), Pointer(kInteropPointer, 0xD0), Pointer(kInteropPointer, 0x300) });
    ScratchDir dir;
    const Call call = RunGetExifDate(dir.Write("twice.tif", t.Bytes()));
    EXPECT_EQ(call.status, 0);
    EXPECT_EQ(call.text, "2012:12:12 12:12:12");
    EXPECT_EQ(call.output,
        "\nIFD No.1 [0x0008] --- 2entries\nNext IFD Addr. 0x0040\n"
        "\nIFD No.2 [0x0040] --- 1entries\n*** 8769: More than one special IFD ***\n"
        "Next IFD Addr. 0x0000\n"
        "\nIFD No.3 [0x0060] --- 3entries\n*** a005: More than one special IFD ***\n"
        "Next IFD Addr. 0x0000\n"
        "\nIFD No.4 [0x00d0] --- 0entries\nNext IFD Addr. 0x0000\n");
}

TEST(ShotstampDiagnostics, EachCallStartsAfresh)
{
    ScratchDir dir;
    TiffImage second = CameraLayout(Order::Intel, 0x80);
    second.PutText(0x120, Date("2013:01:01 00:00:00"));
    const std::string first = dir.Write("1.jpg", WrapInJpeg(CameraLayout(Order::Intel).Bytes()));
    const std::string other = dir.Write("2.jpg", WrapInJpeg(second.Bytes()));

    const Call a = RunGetExifDate(first);
    const Call b = RunGetExifDate(other);
    EXPECT_EQ(a.text, "2012:12:12 12:12:12");
    EXPECT_EQ(b.text, "2013:01:01 00:00:00");
    EXPECT_EQ(b.output.find("More than one"), std::string::npos);
    EXPECT_EQ(b.output.rfind("\nIFD No.1 [0x0014] --- 2entries\n", 0), 0u);
    EXPECT_NE(b.output.find("\nIFD No.3 [0x008c] --- 2entries\n"), std::string::npos);
}

} // namespace
} // namespace shotstamp_test
