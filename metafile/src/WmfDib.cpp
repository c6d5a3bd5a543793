// Self
#include "WmfDib.h"

// STD
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace pictorn::wmf {
namespace {

// Turns a device-independent bitmap into a QImage in stages that share one DibHeader. ReadHeader
// validates the header and fills it, ReadColorTable converts the colours and reports how many
// bytes they occupy, and the bits that follow go to the run-length or the uncompressed decoder.
// Reads go through ByteView, which answers 0 past the end, except in DecodeRow, which uses raw
// pointers and relies on the size check its caller makes first.
constexpr std::uint32_t BiRgb = 0;
constexpr std::uint32_t BiRle8 = 1;
constexpr std::uint32_t BiRle4 = 2;
constexpr std::uint32_t BiBitfields = 3;

// Uncompressed bitmaps are bounded by the bytes present; this only keeps a
// single image inside what QImage can hold.
constexpr std::int64_t MaxUncompressedPixels = std::int64_t(1) << 27;

struct DibHeader {
    std::int64_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative = top-down
    int bitCount = 0;
    std::uint32_t compression = BiRgb;
    std::int64_t colorsUsed = 0;
    int colorEntrySize = 4;
    std::array<std::uint32_t, 3> masks {};
    // Non-zero only when the masks lie between the header and the colour table, so that they push
    // both table and bits back.
    std::int64_t masksSize = 0;
};

bool ReadHeader(ByteView dib, DibHeader& h)
{
    h.headerSize = dib.u32(0);
    // The short header has unsigned 16-bit sizes and no compression field, so such a bitmap is
    // bottom-up and uncompressed, with 3-byte colour entries.
    if (h.headerSize == 12) {
        h.width = dib.u16(4);
        h.height = dib.u16(6);
        h.bitCount = dib.u16(10);
        h.colorEntrySize = 3;
    } else if (h.headerSize >= 40) {
        h.width = dib.i32(4);
        h.height = dib.i32(8);
        h.bitCount = dib.u16(14);
        h.compression = dib.u32(16);
        h.colorsUsed = dib.u32(32);
    } else {
        return false;
    }
    // The fields above may have been read as 0 from a header that is cut short; this rejects it
    // before they are used.
    if (!dib.has(0, h.headerSize))
        return false;
    // These limits also keep the later size products well within 64 bits.
    if (h.width < 1 || h.width > 65535 || h.height == 0 || std::llabs(h.height) > 65535)
        return false;
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return false;
    }
    if (h.compression == BiBitfields) {
        if (h.bitCount != 16 && h.bitCount != 32)
            return false;
        // A plain info header is followed by the three masks; larger headers hold them.
        const std::int64_t at = 40;
        if (h.headerSize == 40)
            h.masksSize = 12;
        for (int i = 0; i < 3; ++i)
            h.masks[i] = dib.u32(at + 4 * i);
    } else if (h.compression == BiRle8) {
        if (h.bitCount != 8 || h.height < 0)
            return false;
    } else if (h.compression == BiRle4) {
        if (h.bitCount != 4 || h.height < 0)
            return false;
    } else if (h.compression != BiRgb) {
        return false;
    }
    return true;
}

std::vector<QRgb> ReadColorTable(ByteView dib, const DibHeader& h, const DibRequest& request, std::int64_t& tableBytes)
{
    // A count of 0 means a full table at 8 bits or fewer: 256 entries at 8 bits, which take 1024
    // bytes with 4-byte entries or 512 as palette indices.
    std::int64_t entries = h.colorsUsed;
    if (entries == 0 && h.bitCount <= 8)
        entries = std::int64_t(1) << h.bitCount;
    const int entrySize = request.paletteIndices ? 2 : h.colorEntrySize;
    tableBytes = entries * entrySize;

    std::vector<QRgb> table;
    // Deeper pixels hold their colours themselves, but tableBytes is already set, so a table that
    // is present is still skipped.
    if (h.bitCount > 8)
        return table;
    const int size = 1 << h.bitCount;
    // Full size whatever the file lists, so every index a pixel can hold has a colour; entries not
    // listed stay black.
    table.assign(std::size_t(size), qRgb(0, 0, 0));
    const std::int64_t at = h.headerSize + h.masksSize;
    const int usable = int(std::min<std::int64_t>(entries, size));
    for (int i = 0; i < usable; ++i) {
        if (request.paletteIndices) {
            // Without the device's palette an index can only be shown as a grey level.
            const int v = size > 1 ? int(dib.u16(at + 2 * i) % size) * 255 / (size - 1) : 0;
            // With 16 entries, index 5 becomes grey 5 * 255 / 15 = 85, and index 18 wraps to 2.
            table[std::size_t(i)] = qRgb(v, v, v);
        } else {
            const std::int64_t e = at + std::int64_t(i) * entrySize;
            table[std::size_t(i)] = qRgb(dib.u8(e + 2), dib.u8(e + 1), dib.u8(e));
        }
    }
    return table;
}

int MaskShift(std::uint32_t mask)
{
    int shift = 0;
    // The test for 0 ends the loop for an empty mask, which has no set bit to find.
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int MaskChannel(std::uint32_t value, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = MaskShift(mask);
    const std::uint32_t max = mask >> shift;
    // Scales the field to 0..255, rounding to nearest: for mask 0x03E0 a field of 16 gives (16 *
    // 255 + 15) / 31 = 132. A wide mask would overflow 32 bits in the multiplication.
    return int((std::uint64_t((value & mask) >> shift) * 255 + max / 2) / max);
}

// The caller must have checked that src holds all pixel bytes of the row, and image must have the
// format DecodeUncompressed picks for the bit depth.
void DecodeRow(const unsigned char* src, const DibHeader& h, std::array<std::uint32_t, 3> masks, QImage& image, int y)
{
    uchar* dst = image.scanLine(y);
    const int width = int(h.width);
    switch (h.bitCount) {
    case 1: std::copy(src, src + (width + 7) / 8, dst); break;
    case 4:
        // The high half of a byte is the left pixel: 0xA3 gives indices 10 and 3.
        for (int x = 0; x < width; ++x)
            dst[x] = (x % 2 == 0) ? src[x / 2] >> 4 : src[x / 2] & 0x0F;
        break;
    case 8: std::copy(src, src + width, dst); break;
    case 16: {
        auto* out = reinterpret_cast<QRgb*>(dst);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = std::uint32_t(src[2 * x] | (src[2 * x + 1] << 8));
            out[x] = qRgb(MaskChannel(v, masks[0]), MaskChannel(v, masks[1]), MaskChannel(v, masks[2]));
        }
        break;
    }
    case 24: {
        auto* out = reinterpret_cast<QRgb*>(dst);
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        break;
    }
    case 32: {
        auto* out = reinterpret_cast<QRgb*>(dst);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = src + 4 * x;
            if (h.compression == BiBitfields) {
                const std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
                    | (std::uint32_t(p[3]) << 24);
                out[x] = qRgb(MaskChannel(v, masks[0]), MaskChannel(v, masks[1]), MaskChannel(v, masks[2]));
            } else {
                out[x] = qRgb(p[2], p[1], p[0]);
            }
        }
        break;
    }
    default: break;
    }
}

QImage DecodeUncompressed(ByteView bits, const DibHeader& h, int rows)
{
    const std::int64_t rowBits = h.width * h.bitCount;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, or 15 bytes, stored in 16.
    const std::int64_t stride = (rowBits + 31) / 32 * 4;
    // The last row may lack its padding; every pixel byte must be there.
    const std::int64_t needed = stride * (rows - 1) + (rowBits + 7) / 8;
    if (h.width * rows > MaxUncompressedPixels || !bits.has(0, needed))
        return {};

    QImage::Format format = QImage::Format_RGB32;
    if (h.bitCount == 1)
        format = QImage::Format_Mono;
    else if (h.bitCount <= 8)
        format = QImage::Format_Indexed8;
    QImage image(int(h.width), rows, format);
    if (image.isNull())
        return {};

    std::array<std::uint32_t, 3> masks = h.masks;
    // Without masks of its own a 16-bit pixel has five bits per channel; DecodeRow ignores these
    // masks at other depths.
    if (h.compression != BiBitfields)
        masks = { 0x7C00u, 0x03E0u, 0x001Fu };
    const bool topDown = h.height < 0;
    // A bottom-up bitmap stores its lowest row first, so row 0 of the bits lands on the last line
    // of the image, also when only some rows are decoded.
    for (int i = 0; i < rows; ++i)
        DecodeRow(bits.data() + stride * i, h, masks, image, topDown ? i : rows - 1 - i);
    return image;
}

// Run-length bitmaps are always bottom-up; skipped pixels keep colour index 0.
QImage DecodeRunLength(ByteView bits, const DibHeader& h, int rows)
{
    if (h.width * rows > MaxDibPixels)
        return {};
    QImage image(int(h.width), rows, QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    image.fill(0);

    const bool four = h.compression == BiRle4;
    const std::int64_t width = h.width;
    std::int64_t x = 0;
    std::int64_t y = 0;
    // Pixels outside the image are dropped, but x still advances, so the position stays true to
    // the data.
    auto put = [&](int index) {
        if (x < width && y < rows)
            image.scanLine(int(rows - 1 - y))[x] = uchar(index);
        ++x;
    };
    std::int64_t at = 0;
    while (bits.has(at, 2) && y < rows) {
        const int count = bits.u8(at);
        const int value = bits.u8(at + 1);
        at += 2;
        if (count > 0) {
            // A 4-bit run alternates the two halves of its value: count 5 with 0x12 gives 1, 2, 1,
            // 2, 1.
            for (int i = 0; i < count && x < width; ++i)
                put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            // A jump moves right and up from the current position without drawing.
            x += bits.u8(at);
            y += bits.u8(at + 1);
            at += 2;
        } else {
            const std::int64_t bytes = four ? (value + 1) / 2 : value;
            // Literal pixels that are cut short end the decoding; what was drawn so far is kept.
            if (!bits.has(at, bytes))
                break;
            for (int i = 0; i < value; ++i) {
                const int b = bits.u8(at + (four ? i / 2 : i));
                put(four ? (i % 2 == 0 ? b >> 4 : b & 0x0F) : b);
            }
            // Literal data is padded to an even length: five 4-bit pixels use 3 bytes and advance
            // by 4.
            at += (bytes + 1) / 2 * 2;
        }
    }
    return image;
}

} // namespace

int DibHeight(ByteView dib)
{
    DibHeader h;
    // ReadHeader refuses a height of 0, so a result of 0 can only mean failure.
    if (!ReadHeader(dib, h))
        return 0;
    return int(h.height);
}

QImage DecodeDib(ByteView dib, const DibRequest& request)
{
    DibHeader h;
    if (!ReadHeader(dib, h))
        return {};
    int rows = int(std::llabs(h.height));
    if (request.rows >= 0)
        rows = std::min(rows, request.rows);
    if (rows <= 0)
        return {};

    std::int64_t tableBytes = 0;
    const std::vector<QRgb> table = ReadColorTable(dib, h, request, tableBytes);
    const std::int64_t bitsAt = h.headerSize + h.masksSize + tableBytes;
    // Bits may start exactly at the end: the uncompressed decoder then fails, while the run-length
    // one returns an image filled with index 0.
    if (!dib.has(bitsAt, 0))
        return {};
    const ByteView bits = dib.sub(bitsAt, -1);

    QImage image = (h.compression == BiRle8 || h.compression == BiRle4) ? DecodeRunLength(bits, h, rows)
                                                                        : DecodeUncompressed(bits, h, rows);
    // The table is empty above 8 bits, where the image holds direct colours.
    if (!image.isNull() && !table.empty())
        image.setColorTable(QList<QRgb>(table.begin(), table.end()));
    return image;
}

} // namespace pictorn::wmf
