#pragma once

// STD
#include <cstdint>
#include <initializer_list>
#include <vector>

// Qt
#include <QByteArray>

// Local
#include "WmfFormat.h"

namespace pictorn::wmf::testing {

// A colour as the format stores it.
constexpr std::uint32_t Rgb(int r, int g, int b)
{
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

// Writes small metafiles for tests. Helpers take their arguments in reading
// order (left, top, ...) and store them the way the format does.
class WmfBuilder {
public:
    // A placeable header with this bounding box and units per inch.
    WmfBuilder& placeable(int left, int top, int right, int bottom, int unitsPerInch);
    // A record with these 16-bit parameter words, stored as given.
    WmfBuilder& record(Function function, std::initializer_list<int> words);
    WmfBuilder& record(Function function, const std::vector<int>& words);
    // Raw bytes appended after the records written so far.
    WmfBuilder& raw(const QByteArray& bytes);

    WmfBuilder& mapMode(MapMode mode) { return record(Function::SetMapMode, { int(mode) }); }
    WmfBuilder& windowOrg(int x, int y) { return record(Function::SetWindowOrg, { y, x }); }
    WmfBuilder& windowExt(int x, int y) { return record(Function::SetWindowExt, { y, x }); }
    WmfBuilder& viewportOrg(int x, int y) { return record(Function::SetViewportOrg, { y, x }); }
    WmfBuilder& viewportExt(int x, int y) { return record(Function::SetViewportExt, { y, x }); }
    WmfBuilder& pen(int style, int width, std::uint32_t color);
    WmfBuilder& brush(int style, std::uint32_t color, int hatch = 0);
    WmfBuilder& font(int height, int escapement, const char* face, int charset = 0);
    WmfBuilder& select(int slot) { return record(Function::SelectObject, { slot }); }
    WmfBuilder& deleteObject(int slot) { return record(Function::DeleteObject, { slot }); }
    WmfBuilder& rectangle(int left, int top, int right, int bottom);
    WmfBuilder& ellipse(int left, int top, int right, int bottom);
    WmfBuilder& polygon(const std::vector<int>& xy);
    WmfBuilder& textColor(std::uint32_t color);
    WmfBuilder& bkMode(int mode) { return record(Function::SetBkMode, { mode }); }
    WmfBuilder& textAlign(int align) { return record(Function::SetTextAlign, { align }); }
    WmfBuilder& textOut(int x, int y, const QByteArray& text);
    WmfBuilder& intersectClip(int left, int top, int right, int bottom);
    WmfBuilder& excludeClip(int left, int top, int right, int bottom);
    WmfBuilder& saveDc() { return record(Function::SaveDc, {}); }
    WmfBuilder& restoreDc(int which) { return record(Function::RestoreDc, { which }); }
    // StretchDIBits of `dib` onto the destination, copying the whole bitmap.
    WmfBuilder& stretchDib(int x, int y, int width, int height, int dibWidth, int dibHeight, const QByteArray& dib,
        std::uint32_t rop = rop::SrcCopy);

    // The metafile, closed with an end record unless `withEof` is false.
    QByteArray bytes(bool withEof = true) const;

private:
    QByteArray placeable_;
    QByteArray records_;
};

// A 24-bit DIB (info header and bottom-up bits) of the given rows, top row
// first, each pixel 0xRRGGBB; a negative height in `topDown` stores it top-down.
QByteArray Dib24(const std::vector<std::vector<std::uint32_t>>& rows, bool topDown = false);

} // namespace pictorn::wmf::testing
