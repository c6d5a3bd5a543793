// Device-independent bitmaps as metafiles carry them.

// STD
#include <cstdint>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

// Local
#include "WmfDib.h"

namespace pictorn::wmf {
namespace {

// Stores the low byte first. The masks keep just the low 16 bits, so a larger or negative value is
// cut down without an error.
void Put16(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// Stores the low word first, so that with Put16 the four bytes come out little-endian: 0x00FF0000
// becomes 00 00 FF 00.
void Put32(QByteArray& out, std::uint32_t v)
{
    Put16(out, int(v & 0xFFFF));
    Put16(out, int(v >> 16));
}

// Info header, colour table (0xRRGGBB each) and bits.
QByteArray Dib(int width, int height, int bitCount, int compression, const std::vector<std::uint32_t>& colors,
    const QByteArray& bits)
{
    // The fields up to the colour table add up to the 40 bytes announced here. Width and height go
    // in unchecked, which lets the tests describe impossible bitmaps.
    QByteArray dib;
    Put32(dib, 40);
    Put32(dib, std::uint32_t(width));
    Put32(dib, std::uint32_t(height));
    Put16(dib, 1);
    Put16(dib, bitCount);
    Put32(dib, std::uint32_t(compression));
    Put32(dib, std::uint32_t(bits.size()));
    Put32(dib, 0);
    Put32(dib, 0);
    // With bit fields the three "colours" are the channel masks, not a table.
    Put32(dib, compression == 3 ? 0 : std::uint32_t(colors.size()));
    Put32(dib, 0);
    // Written low byte first, 0xRRGGBB gives the blue, green, red, zero order of a colour table
    // entry.
    for (std::uint32_t c : colors)
        Put32(dib, c);
    return dib + bits;
}

QImage Decode(const QByteArray& dib)
{
    return DecodeDib(ByteView(reinterpret_cast<const unsigned char*>(dib.constData()), dib.size()));
}

constexpr std::uint32_t Red = 0xFF0000;
constexpr std::uint32_t Green = 0x00FF00;
constexpr std::uint32_t Blue = 0x0000FF;

TEST(WmfDib, DecodesEveryDepthTopRowFirst)
{
    struct Case {
        const char* what;
        QByteArray dib;
        // Expected pixels, top row first.
        std::vector<std::vector<std::uint32_t>> pixels;
    };
    // Rows are stored bottom row first and padded to four bytes. In the 1-bit case 0xA0 starts
    // with 101, the lower row blue, red, blue, and 0x40 starts with 010, the upper row red, blue,
    // red. In the mask case the bytes 00 FF 00 00 read as 0x0000FF00, which the third mask picks
    // out as full blue.
    const std::vector<Case> cases = {
        { "1 bit with palette", Dib(3, 2, 1, 0, { Red, Blue }, QByteArray("\xA0\0\0\0\x40\0\0\0", 8)),
            { { Red, Blue, Red }, { Blue, Red, Blue } } },
        { "4 bits", Dib(3, 1, 4, 0, { Red, Green, Blue }, QByteArray("\x01\x20\0\0", 4)), { { Red, Green, Blue } } },
        { "8 bits, index past the table is black", Dib(2, 1, 8, 0, { Red }, QByteArray("\x00\x07\0\0", 4)),
            { { Red, 0 } } },
        { "16 bits, 5-5-5", Dib(2, 1, 16, 0, {}, QByteArray("\x00\x7C\x1F\x00", 4)), { { Red, Blue } } },
        { "32 bits with masks", Dib(1, 1, 32, 3, { 0xFF000000, 0x00FF0000, 0x0000FF00 }, QByteArray("\0\xFF\0\0", 4)),
            { { Blue } } },
        { "last row without its padding", Dib(1, 2, 24, 0, {}, QByteArray("\xFF\0\0\0\0\0\xFF", 7)),
            { { Red }, { Blue } } },
        // Bottom line: a run of two red, one green, one blue, end of line. Top
        // line: blue, red, red given one by one (padded to a word), one red, end.
        { "8-bit runs",
            Dib(4, 2, 8, 1, { Red, Green, Blue },
                QByteArray("\x02\x00\x01\x01\x01\x02\x00\x00\x00\x03\x02\x00\x00\x00\x01\x00\x00\x01", 18)),
            { { Blue, Red, Red, Red }, { Red, Red, Green, Blue } } },
        { "4-bit runs", Dib(4, 1, 4, 2, { Red, Green, Blue }, QByteArray("\x04\x12\x00\x01", 4)),
            { { Green, Blue, Green, Blue } } },
    };
    for (const Case& c : cases) {
        const QImage image = Decode(c.dib);
        ASSERT_FALSE(image.isNull()) << c.what;
        // Height and width are asserted, not just expected, because the expected pixels are then
        // indexed with the image's own coordinates.
        ASSERT_EQ(image.height(), int(c.pixels.size())) << c.what;
        for (int y = 0; y < image.height(); ++y) {
            ASSERT_EQ(image.width(), int(c.pixels[std::size_t(y)].size())) << c.what;
            // Masking with 0xFFFFFF drops the alpha byte that QImage::pixel returns above the
            // colour.
            for (int x = 0; x < image.width(); ++x)
                EXPECT_EQ(image.pixel(x, y) & 0xFFFFFFu, c.pixels[std::size_t(y)][std::size_t(x)])
                    << c.what << " at " << x << "," << y;
        }
    }
}

TEST(WmfDib, RefusesHeadersThatDoNotFitTheBits)
{
    QByteArray unknownHeader = Dib(1, 1, 24, 0, {}, QByteArray(4, '\0'));
    // Byte 0 is the low byte of the header size, so 40 becomes 20.
    unknownHeader[0] = 20;
    // Four 24-bit rows of 12 bytes need 48 bytes and get 40. A 1-bit row of 70000 pixels needs
    // 8752 bytes and gets 9000, so there the width alone is at fault. A table of 300 colours needs
    // 1200 bytes, of which 160 are left after the header.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        { "pixel bytes missing", Dib(4, 4, 24, 0, {}, QByteArray(40, '\0')) },
        { "zero width", Dib(0, 4, 24, 0, {}, QByteArray(4, '\0')) },
        { "zero height", Dib(4, 0, 24, 0, {}, QByteArray(4, '\0')) },
        { "width beyond 65535", Dib(70000, 1, 1, 0, { 0, 0 }, QByteArray(9000, '\0')) },
        { "unknown depth", Dib(1, 1, 7, 0, {}, QByteArray(4, '\0')) },
        { "JPEG inside", Dib(1, 1, 24, 4, {}, QByteArray(4, '\0')) },
        { "runs claiming more pixels than allowed", Dib(8192, 8192, 8, 1, { Red }, QByteArray("\0\x01", 2)) },
        { "colour table past the end", Dib(1, 1, 8, 0, std::vector<std::uint32_t>(300, 0), QByteArray()).left(200) },
        { "header of an unknown size", unknownHeader },
        { "header cut short", Dib(1, 1, 24, 0, {}, QByteArray(4, '\0')).left(30) },
    };
    for (const auto& [what, dib] : cases)
        EXPECT_TRUE(Decode(dib).isNull()) << what;
}

} // namespace
} // namespace pictorn::wmf
