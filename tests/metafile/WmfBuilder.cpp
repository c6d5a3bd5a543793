// Self
#include "WmfBuilder.h"

namespace pictorn::wmf::testing {
namespace {

// Low byte first. A negative value keeps its low 16 bits, so -2 is stored as FE FF.
void PutU16(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void PutU32(QByteArray& out, std::uint32_t v)
{
    PutU16(out, int(v & 0xFFFF));
    PutU16(out, int(v >> 16));
}

// Splits a colour into its low and high word for use as record parameters. 0x00332211 gives 0x2211
// and 0x0033, stored as 11 22 33 00, so red is the lowest byte.
std::vector<int> Color(std::uint32_t c)
{
    return { int(c & 0xFFFF), int(c >> 16) };
}

} // namespace

// Builds the 22-byte header that precedes a placeable metafile. It is kept apart from the records,
// so this may be called at any point, and a second call replaces the first.
WmfBuilder& WmfBuilder::placeable(int left, int top, int right, int bottom, int unitsPerInch)
{
    QByteArray h;
    PutU32(h, PlaceableKey);
    PutU16(h, 0);
    for (int v : { left, top, right, bottom, unitsPerInch })
        PutU16(h, v);
    PutU32(h, 0);
    // The checksum is the XOR of the ten 16-bit words before it, so it must come after all other
    // fields.
    int checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= (uchar(h[i]) | (uchar(h[i + 1]) << 8));
    PutU16(h, checksum);
    placeable_ = h;
    return *this;
}

WmfBuilder& WmfBuilder::record(Function function, std::initializer_list<int> words)
{
    // The explicit vector selects the other overload; passing words on as it is would call this
    // function again without end.
    return record(function, std::vector<int>(words));
}

WmfBuilder& WmfBuilder::record(Function function, const std::vector<int>& words)
{
    // The size counts 16-bit words and includes its own two and the function word: no parameters
    // give 3, a rectangle with four gives 7.
    PutU32(records_, std::uint32_t(3 + words.size()));
    PutU16(records_, int(function));
    for (int w : words)
        PutU16(records_, w);
    return *this;
}

// Nothing is checked or counted here, so tests can append malformed records. An even number of
// bytes keeps later records on word boundaries.
WmfBuilder& WmfBuilder::raw(const QByteArray& bytes)
{
    records_.append(bytes);
    return *this;
}

WmfBuilder& WmfBuilder::pen(int style, int width, std::uint32_t color)
{
    const auto c = Color(color);
    // The width is a point in the file format: its x part holds the width and its y part is
    // written as 0.
    return record(Function::CreatePenIndirect, { style, width, 0, c[0], c[1] });
}

WmfBuilder& WmfBuilder::brush(int style, std::uint32_t color, int hatch)
{
    const auto c = Color(color);
    return record(Function::CreateBrushIndirect, { style, c[0], c[1], hatch });
}

WmfBuilder& WmfBuilder::font(int height, int escapement, const char* face, int charset)
{
    // 18 bytes of fixed fields and 32 for the face name, which makes 25 parameter words. Fields
    // not set below stay zero.
    QByteArray bytes(50, '\0');
    auto put = [&](int at, int v) {
        bytes[at] = char(v & 0xFF);
        bytes[at + 1] = char((v >> 8) & 0xFF);
    };
    put(0, height);
    put(4, escapement);
    put(8, 400);
    bytes[13] = char(charset);
    const QByteArray name(face);
    // Stopping at 31 characters leaves at least one zero byte to end the name.
    for (int i = 0; i < name.size() && i < 31; ++i)
        bytes[18 + i] = name[i];
    std::vector<int> words;
    for (int i = 0; i < bytes.size(); i += 2)
        words.push_back(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8));
    return record(Function::CreateFontIndirect, words);
}

WmfBuilder& WmfBuilder::rectangle(int left, int top, int right, int bottom)
{
    // Metafile records store these parameters in reverse, so rectangle(1, 2, 3, 4) writes 4, 3, 2,
    // 1. The ellipse and clip records do the same.
    return record(Function::Rectangle, { bottom, right, top, left });
}

WmfBuilder& WmfBuilder::ellipse(int left, int top, int right, int bottom)
{
    return record(Function::Ellipse, { bottom, right, top, left });
}

WmfBuilder& WmfBuilder::polygon(const std::vector<int>& xy)
{
    // The count is in points, not numbers: six values make 3 points. xy must hold complete pairs.
    std::vector<int> words { int(xy.size() / 2) };
    words.insert(words.end(), xy.begin(), xy.end());
    return record(Function::Polygon, words);
}

WmfBuilder& WmfBuilder::textColor(std::uint32_t color)
{
    const auto c = Color(color);
    return record(Function::SetTextColor, { c[0], c[1] });
}

WmfBuilder& WmfBuilder::textOut(int x, int y, const QByteArray& text)
{
    QByteArray padded = text;
    if (padded.size() % 2)
        padded.append('\0');
    // The count leaves out the padding byte. "abc" gives 3, then 0x6261 and 0x0063, then y before
    // x.
    std::vector<int> words { int(text.size()) };
    for (int i = 0; i < padded.size(); i += 2)
        words.push_back(uchar(padded[i]) | (uchar(padded[i + 1]) << 8));
    words.push_back(y);
    words.push_back(x);
    return record(Function::TextOut, words);
}

WmfBuilder& WmfBuilder::intersectClip(int left, int top, int right, int bottom)
{
    return record(Function::IntersectClipRect, { bottom, right, top, left });
}

WmfBuilder& WmfBuilder::excludeClip(int left, int top, int right, int bottom)
{
    return record(Function::ExcludeClipRect, { bottom, right, top, left });
}

WmfBuilder& WmfBuilder::stretchDib(int x, int y, int width, int height, int dibWidth, int dibHeight,
    const QByteArray& dib, std::uint32_t rop)
{
    // The order is the raster operation with its low word first, colour usage, source height and
    // width, source y and x, then destination height, width, y and x. The source offset is fixed
    // at 0, 0.
    std::vector<int> words { int(rop & 0xFFFF), int(rop >> 16), 0, dibHeight, dibWidth, 0, 0, height, width, y, x };
    for (int i = 0; i + 1 < dib.size(); i += 2)
        words.push_back(uchar(dib[i]) | (uchar(dib[i + 1]) << 8));
    return record(Function::StretchDib, words);
}

QByteArray WmfBuilder::bytes(bool withEof) const
{
    // Works on a copy, so the builder can go on taking records and be asked for bytes again.
    // Without withEof the data simply stops after the last record.
    QByteArray body = records_;
    if (withEof) {
        PutU32(body, 3);
        PutU16(body, 0);
    }
    QByteArray header;
    PutU16(header, 1);
    PutU16(header, 9);
    PutU16(header, 0x0300);
    // The size is in words and covers this 18-byte header and the body but not the placeable
    // header. One rectangle (14 bytes) and the end record (6) give (18 + 20) / 2 = 19.
    PutU32(header, std::uint32_t((18 + body.size()) / 2));
    PutU16(header, 16);
    PutU32(header, 0);
    PutU16(header, 0);
    return placeable_ + header + body;
}

// rows lists the picture from top to bottom with pixels as 0xRRGGBB, unlike the colours of pens
// and brushes. All rows need the length of the first, which alone sets the width.
QByteArray Dib24(const std::vector<std::vector<std::uint32_t>>& rows, bool topDown)
{
    const int height = int(rows.size());
    const int width = height ? int(rows[0].size()) : 0;
    // Each row is padded to a multiple of 4 bytes: 3 pixels take 9 bytes and occupy 12.
    const int stride = (width * 3 + 3) / 4 * 4;
    QByteArray dib;
    PutU32(dib, 40);
    PutU32(dib, std::uint32_t(width));
    // A negative height marks a picture whose top row comes first; otherwise the bottom row must
    // be stored first, as the loop below does.
    PutU32(dib, std::uint32_t(topDown ? -height : height));
    PutU16(dib, 1);
    PutU16(dib, 24);
    for (int i = 0; i < 6; ++i)
        PutU32(dib, 0);
    for (int r = 0; r < height; ++r) {
        const auto& row = rows[std::size_t(topDown ? r : height - 1 - r)];
        QByteArray line;
        for (std::uint32_t px : row) {
            // Pixels are stored as blue, green, red, so 0x112233 becomes 33 22 11.
            line.append(char(px & 0xFF));
            line.append(char((px >> 8) & 0xFF));
            line.append(char((px >> 16) & 0xFF));
        }
        line.append(QByteArray(stride - line.size(), '\0'));
        dib.append(line);
    }
    return dib;
}

} // namespace pictorn::wmf::testing
