#pragma once

// STD
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// Qt
#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>

namespace pictorn::wmf {

// A rectangle as the file gives it: edges, not normalised, right and bottom
// included as stated.
struct Edges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A colour as stored in the file: red in the low byte; the top byte says
// whether the low word is a palette index instead.
using ColorRef = std::uint32_t;

struct Pen {
    int style = 0; // PS_* with end cap and join bits
    int width = 0; // logical units, 0 = one device pixel
    ColorRef color = 0;
};

enum class BrushStyle { Solid, Null, Hatched, Pattern };

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    ColorRef color = 0;
    int hatch = 0;
    QImage pattern; // set for pattern brushes
    // A one-bit pattern that takes the text colour for 0 and the background
    // colour for 1 wherever it is used, instead of colours of its own.
    bool usesTextColors = false;
};

struct Font {
    int height = 0;
    int width = 0;
    int escapement = 0; // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    int pitchAndFamily = 0;
    QByteArray faceName; // in the font's own character set
};

struct Palette {
    std::vector<ColorRef> colors;
};

// A region as rectangles in logical units.
struct Region {
    std::vector<QRect> rects;
};

// An object slot whose creation failed still takes its place in the table.
struct NoObject {};

using Object = std::variant<NoObject, Pen, Brush, Font, Palette, Region>;

// One line per record: the list reads as a table.
// clang-format off
namespace cmd {
struct SetMapMode { int mode; };
struct SetWindowOrg { QPoint p; };
struct SetWindowExt { QPoint p; };
struct SetViewportOrg { QPoint p; };
struct SetViewportExt { QPoint p; };
struct OffsetWindowOrg { QPoint p; };
struct OffsetViewportOrg { QPoint p; };
struct ScaleWindowExt { int xNum, xDenom, yNum, yDenom; };
struct ScaleViewportExt { int xNum, xDenom, yNum, yDenom; };
struct SaveDc {};
struct RestoreDc { int which; };
struct SetBkMode { int mode; };
struct SetBkColor { ColorRef color; };
struct SetTextColor { ColorRef color; };
struct SetTextAlign { int align; };
struct SetPolyFillMode { int mode; };
struct SetRop2 { int rop; };
struct SetTextCharExtra { int extra; };
// Objects are referred to by their index in WmfDocument::objects.
struct SelectObject { int object; };
struct SelectPalette { int object; };
struct SelectClipRegion { int object; }; // -1 removes the clip
struct IntersectClipRect { Edges r; };
struct ExcludeClipRect { Edges r; };
struct OffsetClipRegion { QPoint p; };
struct MoveTo { QPoint p; };
struct LineTo { QPoint p; };
struct Polyline { QPolygon points; };
struct Polygon { QPolygon points; };
struct PolyPolygon { std::vector<QPolygon> polygons; };
struct Rectangle { Edges r; };
struct RoundRect { Edges r; int cornerWidth, cornerHeight; };
struct Ellipse { Edges r; };
enum class ArcKind { Arc, Pie, Chord };
struct Arc { ArcKind kind; Edges r; QPoint start, end; };
struct Text {
    QPoint p;
    QByteArray bytes;
    int options = 0;
    std::optional<Edges> rect;
    std::vector<int> dx;
};
struct SetPixel { QPoint p; ColorRef color; };
struct PatBlt { Edges r; std::uint32_t rop; };
// Source rectangle in the bitmap's own pixels, top-down.
struct Bitmap { Edges dest; QRectF source; std::uint32_t rop; QImage image; };
struct FillRegion { int region; int brush; };
struct FrameRegion { int region; int brush; int width, height; };
struct InvertRegion { int region; };
} // namespace cmd
// clang-format on

using Command = std::variant<cmd::SetMapMode, cmd::SetWindowOrg, cmd::SetWindowExt, cmd::SetViewportOrg,
    cmd::SetViewportExt, cmd::OffsetWindowOrg, cmd::OffsetViewportOrg, cmd::ScaleWindowExt, cmd::ScaleViewportExt,
    cmd::SaveDc, cmd::RestoreDc, cmd::SetBkMode, cmd::SetBkColor, cmd::SetTextColor, cmd::SetTextAlign,
    cmd::SetPolyFillMode, cmd::SetRop2, cmd::SetTextCharExtra, cmd::SelectObject, cmd::SelectPalette,
    cmd::SelectClipRegion, cmd::IntersectClipRect, cmd::ExcludeClipRect, cmd::OffsetClipRegion, cmd::MoveTo,
    cmd::LineTo, cmd::Polyline, cmd::Polygon, cmd::PolyPolygon, cmd::Rectangle, cmd::RoundRect, cmd::Ellipse, cmd::Arc,
    cmd::Text, cmd::SetPixel, cmd::PatBlt, cmd::Bitmap, cmd::FillRegion, cmd::FrameRegion, cmd::InvertRegion>;

struct Placeable {
    Edges bounds;
    int unitsPerInch = 0;
};

// What a parse of a metafile yields: validated drawing commands whose object
// references all point into `objects`.
struct WmfDocument {
    std::optional<Placeable> placeable;
    std::vector<Object> objects;
    std::vector<Command> commands;
    // First window and map mode the file sets, for files without a placeable
    // header.
    std::optional<QPoint> firstWindowOrg;
    std::optional<QPoint> firstWindowExt;
    std::optional<int> firstMapMode;
    // Logical bounds of everything drawn, the last resort for the frame.
    std::optional<Edges> contentBounds;
    bool sawEof = false;
    bool truncated = false; // a record ran past the end or had an impossible size
};

} // namespace pictorn::wmf
