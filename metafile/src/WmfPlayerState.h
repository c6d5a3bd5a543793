#pragma once

// STD
#include <optional>
#include <vector>

// Qt
#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QTransform>

// Local
#include "WmfDocument.h"
#include "WmfFormat.h"
#include "WmfParser.h"

class QPainter;

namespace pictorn::wmf {

// Save levels beyond this are not kept; their restores are matched up anyway.
constexpr int MaxSaveDepth = 1024;

// The clipping area in target coordinates. Rectangles stay rectangles as long
// as they can, because most files only ever intersect rectangles.
class Clip {
public:
    bool active() const { return kind_ != Kind::None; }
    void reset() { kind_ = Kind::None; }
    void setPath(const QPainterPath& path);
    void intersect(const QRectF& rect);
    void exclude(const QRectF& rect, const QRectF& everything);
    void offset(QPointF delta);
    void applyTo(QPainter& painter) const;

private:
    // Clips more complex than this stop narrowing: a file of thousands of
    // exclusions would otherwise cost quadratic time.
    static constexpr int MaxElements = 4000;
    enum class Kind { None, Rect, Path };
    Kind kind_ = Kind::None;
    QRectF rect_;
    QPainterPath path_;
};

struct DcState {
    int mapMode = int(MapMode::Anisotropic);
    QPointF windowOrg;
    QPointF windowExt { 1, 1 };
    QPointF viewportOrg;
    QPointF viewportExt { 1, 1 };
    Pen pen;
    Brush brush { BrushStyle::Solid, 0xFFFFFF, 0, {} };
    std::optional<Font> font;
    int palette = -1;
    ColorRef textColor = 0;
    ColorRef bkColor = 0xFFFFFF;
    int bkMode = 2;
    int textAlign = 0;
    int polyFillMode = PolyFillAlternate;
    int rop2 = int(Rop2::CopyPen);
    int charExtra = 0;
    QPointF position; // current position, logical
    Clip clip;
};

class Player {
public:
    Player(const WmfDocument& document, const Frame& frame, QPainter& painter, const QRectF& target);
    void play();

    // Visitor entry points, one per command type.
    void operator()(const cmd::SetMapMode& c);
    void operator()(const cmd::SetWindowOrg& c);
    void operator()(const cmd::SetWindowExt& c);
    void operator()(const cmd::SetViewportOrg& c);
    void operator()(const cmd::SetViewportExt& c);
    void operator()(const cmd::OffsetWindowOrg& c);
    void operator()(const cmd::OffsetViewportOrg& c);
    void operator()(const cmd::ScaleWindowExt& c);
    void operator()(const cmd::ScaleViewportExt& c);
    void operator()(const cmd::SaveDc& c);
    void operator()(const cmd::RestoreDc& c);
    void operator()(const cmd::SetBkMode& c) { state_.bkMode = c.mode; }
    void operator()(const cmd::SetBkColor& c) { state_.bkColor = c.color; }
    void operator()(const cmd::SetTextColor& c) { state_.textColor = c.color; }
    void operator()(const cmd::SetTextAlign& c) { state_.textAlign = c.align; }
    void operator()(const cmd::SetPolyFillMode& c) { state_.polyFillMode = c.mode; }
    void operator()(const cmd::SetRop2& c) { state_.rop2 = c.rop; }
    void operator()(const cmd::SetTextCharExtra& c) { state_.charExtra = c.extra; }
    void operator()(const cmd::SelectObject& c);
    void operator()(const cmd::SelectPalette& c) { state_.palette = c.object; }
    void operator()(const cmd::SelectClipRegion& c);
    void operator()(const cmd::IntersectClipRect& c);
    void operator()(const cmd::ExcludeClipRect& c);
    void operator()(const cmd::OffsetClipRegion& c);
    void operator()(const cmd::MoveTo& c) { state_.position = c.p; }
    void operator()(const cmd::LineTo& c);
    void operator()(const cmd::Polyline& c);
    void operator()(const cmd::Polygon& c);
    void operator()(const cmd::PolyPolygon& c);
    void operator()(const cmd::Rectangle& c);
    void operator()(const cmd::RoundRect& c);
    void operator()(const cmd::Ellipse& c);
    void operator()(const cmd::Arc& c);
    void operator()(const cmd::Text& c);
    void operator()(const cmd::SetPixel& c);
    void operator()(const cmd::PatBlt& c);
    void operator()(const cmd::Bitmap& c);
    void operator()(const cmd::FillRegion& c);
    void operator()(const cmd::FrameRegion& c);
    void operator()(const cmd::InvertRegion& c);

private:
    void updateTransform();
    QPointF map(QPointF logical) const { return transform_.map(logical); }
    QRectF mapRect(const Edges& e) const;
    QPolygonF mapPolygon(const QPolygon& polygon) const;
    QPainterPath regionPath(int object) const;
    QColor color(ColorRef ref) const;

    // Sets pen, brush and mix mode for a shape; false when nothing is to be drawn.
    bool prepare(bool withPen, bool withBrush);
    void finish();
    QPen makePen() const;
    QBrush makeBrush(const Brush& brush) const;
    void fillPath(const QPainterPath& path, const QBrush& brush);
    void drawShape(const QPainterPath& path, bool filled);

    void drawTextRun(const cmd::Text& c, const Font& font, QPointF at);
    bool rasterOps() const;
    void paintRect(const QRectF& rect, std::uint32_t rop);

    const WmfDocument& document_;
    QPainter& painter_;
    QRectF target_;
    QPointF scaleToTarget_; // target units per pixel of the frame's extent
    double linePixel_ = 1;  // thinnest line and pattern pixel, in target units
    double devicePixel_ = 1;
    QTransform transform_; // logical to target
    bool transformValid_ = true;
    DcState state_;
    std::vector<DcState> saved_;
    int unsavedLevels_ = 0;
    bool clipDirty_ = true;
};

} // namespace pictorn::wmf
