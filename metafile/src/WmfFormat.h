#pragma once

// STD
#include <cstdint>

namespace pictorn::wmf {

// Record function numbers. The high byte of most of them is the number of
// parameter words of the record's shortest form, which the bitmap records use
// to tell their "no bitmap" form apart.
enum class Function : std::uint16_t {
    Eof = 0x0000,
    SaveDc = 0x001E,
    RealizePalette = 0x0035,
    CreatePalette = 0x00F7,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetRop2 = 0x0104,
    SetPolyFillMode = 0x0106,
    SetTextCharExtra = 0x0108,
    RestoreDc = 0x0127,
    InvertRegion = 0x012A,
    PaintRegion = 0x012B,
    SelectClipRegion = 0x012C,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    OffsetViewportOrg = 0x0211,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    OffsetClipRegion = 0x0220,
    FillRegion = 0x0228,
    SelectPalette = 0x0234,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    ScaleViewportExt = 0x0412,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    FrameRegion = 0x0429,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    Escape = 0x0626,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    DibStretchBlt = 0x0B41,
    SetDibToDev = 0x0D33,
    StretchDib = 0x0F43,
};

enum class MapMode : int {
    Text = 1,
    LoMetric = 2,
    HiMetric = 3,
    LoEnglish = 4,
    HiEnglish = 5,
    Twips = 6,
    Isotropic = 7,
    Anisotropic = 8,
};

// The 22-byte header some metafiles carry in front of the records.
constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7u;
constexpr int PlaceableHeaderBytes = 22;
constexpr int MetaHeaderBytes = 18;

// Pixels per inch of the screen that the natural size is measured on.
constexpr double ScreenDpi = 96.0;

// Logical units per inch of the fixed map modes; the others count in pixels
// of a 96-dpi screen.
constexpr double UnitsPerInch(int mapMode)
{
    switch (MapMode(mapMode)) {
    case MapMode::LoMetric: return 254.0;
    case MapMode::HiMetric: return 2540.0;
    case MapMode::LoEnglish: return 100.0;
    case MapMode::HiEnglish: return 1000.0;
    case MapMode::Twips: return 1440.0;
    default: return ScreenDpi;
    }
}

// The fixed metric and English map modes count y upwards.
constexpr bool IsMetric(int mapMode)
{
    return mapMode >= int(MapMode::LoMetric) && mapMode <= int(MapMode::Twips);
}

// Text alignment bits.
constexpr int TaUpdateCp = 0x0001;
constexpr int TaRight = 0x0002;
constexpr int TaCenter = 0x0006;
constexpr int TaBottom = 0x0008;
constexpr int TaBaseline = 0x0018;

// ExtTextOut options.
constexpr int EtoOpaque = 0x0002;
constexpr int EtoClipped = 0x0004;

constexpr int BkTransparent = 1;
constexpr int PolyFillAlternate = 1;

// Binary raster operations (SetROP2).
enum class Rop2 : int {
    Black = 1,
    NotCopyPen = 4,
    Not = 6,
    XorPen = 7,
    MaskPen = 9,
    Nop = 11,
    CopyPen = 13,
    MergePen = 15,
    White = 16,
};

// Ternary raster operations used by the bitmap and pattern records.
namespace rop {
constexpr std::uint32_t SrcCopy = 0x00CC0020;
constexpr std::uint32_t SrcPaint = 0x00EE0086;
constexpr std::uint32_t SrcAnd = 0x008800C6;
constexpr std::uint32_t SrcInvert = 0x00660046;
constexpr std::uint32_t NotSrcCopy = 0x00330008;
constexpr std::uint32_t PatCopy = 0x00F00021;
constexpr std::uint32_t PatInvert = 0x005A0049;
constexpr std::uint32_t DstInvert = 0x00550009;
constexpr std::uint32_t Blackness = 0x00000042;
constexpr std::uint32_t Whiteness = 0x00FF0062;
constexpr std::uint32_t Nop = 0x00AA0029;
} // namespace rop

// A little-endian view of a byte range that answers 0 for anything outside it,
// so a record that is shorter than its type needs never reads past its end.
class ByteView {
public:
    ByteView() = default;
    ByteView(const unsigned char* data, std::int64_t size)
        : data_(data)
        , size_(size < 0 ? 0 : size)
    {
    }

    std::int64_t size() const { return size_; }
    const unsigned char* data() const { return data_; }
    bool has(std::int64_t offset, std::int64_t count) const
    {
        return offset >= 0 && count >= 0 && offset <= size_ && count <= size_ - offset;
    }
    std::uint8_t u8(std::int64_t offset) const { return has(offset, 1) ? data_[offset] : 0; }
    std::uint16_t u16(std::int64_t offset) const
    {
        return has(offset, 2) ? std::uint16_t(data_[offset] | (data_[offset + 1] << 8)) : 0;
    }
    std::int16_t i16(std::int64_t offset) const { return std::int16_t(u16(offset)); }
    std::uint32_t u32(std::int64_t offset) const
    {
        return std::uint32_t(u16(offset)) | (std::uint32_t(u16(offset + 2)) << 16);
    }
    std::int32_t i32(std::int64_t offset) const { return std::int32_t(u32(offset)); }
    ByteView sub(std::int64_t offset, std::int64_t count) const
    {
        if (offset < 0 || offset > size_)
            return {};
        const std::int64_t left = size_ - offset;
        return ByteView(data_ + offset, count < 0 || count > left ? left : count);
    }

private:
    const unsigned char* data_ = nullptr;
    std::int64_t size_ = 0;
};

} // namespace pictorn::wmf
