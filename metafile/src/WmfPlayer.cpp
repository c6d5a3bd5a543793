// Self
#include "WmfPlayer.h"

// STD
#include <algorithm>
#include <cmath>
#include <numbers>

// Qt
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>

// Local
#include "WmfPlayerState.h"

namespace pictorn::wmf {
namespace {

// A window extent of zero makes the scale infinite or undefined, and a zero scale would flatten
// everything to a line. The shear terms need no test, since updateTransform() always sets them to
// 0.
bool Finite(const QTransform& t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy())
        && t.m11() != 0 && t.m22() != 0;
}

QPainterPath RectPath(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

// An unknown hatch number falls back to a solid fill.
Qt::BrushStyle HatchStyle(int hatch)
{
    switch (hatch) {
    case 0: return Qt::HorPattern;
    case 1: return Qt::VerPattern;
    case 2: return Qt::FDiagPattern;
    case 3: return Qt::BDiagPattern;
    case 4: return Qt::CrossPattern;
    case 5: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

// Angle of a point seen from the centre of an ellipse, in the ellipse's own
// parameter, so that the arc ends on the line from the centre to the point.
double EllipseAngle(const QRectF& r, QPointF p)
{
    // Dividing by the half axes turns the ellipse into a unit circle, and the minus sign makes
    // angles grow counter-clockwise as in QPainterPath. In a 200 by 100 box at the origin, (200,
    // 50) gives 0 and (100, 0) gives 90 degrees. Both sides must be non-zero.
    const QPointF c = r.center();
    return std::atan2(-(p.y() - c.y()) / (r.height() / 2), (p.x() - c.x()) / (r.width() / 2)) * 180.0
        / std::numbers::pi;
}

} // namespace

void Clip::setPath(const QPainterPath& path)
{
    kind_ = Kind::Path;
    path_ = path;
}

// A rectangle stays a rectangle as long as possible, since cutting paths is costly. A path with
// more than MaxElements elements is left as it is, so the clip may then be wider than the file
// asked for.
void Clip::intersect(const QRectF& rect)
{
    switch (kind_) {
    case Kind::None:
        kind_ = Kind::Rect;
        rect_ = rect.normalized();
        break;
    case Kind::Rect: rect_ = rect_.intersected(rect.normalized()); break;
    case Kind::Path:
        if (path_.elementCount() <= MaxElements)
            path_ = path_.intersected(RectPath(rect.normalized()));
        break;
    }
}

void Clip::exclude(const QRectF& rect, const QRectF& everything)
{
    if (kind_ == Kind::Path && path_.elementCount() > MaxElements)
        return;
    // Something has to be there to cut from: with no clip set, the hole is cut into the area given
    // as everything.
    const QPainterPath base = kind_ == Kind::Path ? path_ : RectPath(kind_ == Kind::Rect ? rect_ : everything);
    path_ = base.subtracted(RectPath(rect.normalized()));
    kind_ = Kind::Path;
}

void Clip::offset(QPointF delta)
{
    // Only the member named by kind_ is in use; moving both saves a case and does no harm, because
    // the other is overwritten before it is used.
    rect_.translate(delta);
    path_.translate(delta);
}

// Narrows the clip already set on the painter, so the caller has to set the outer limits first.
// With no clip of its own it changes nothing.
void Clip::applyTo(QPainter& painter) const
{
    if (kind_ == Kind::Rect)
        painter.setClipRect(rect_, Qt::IntersectClip);
    else if (kind_ == Kind::Path)
        painter.setClipPath(path_, Qt::IntersectClip);
}

Player::Player(const WmfDocument& document, const Frame& frame, QPainter& painter, const QRectF& target)
    : document_(document)
    , painter_(painter)
    , target_(target.normalized())
{
    // Painter units per natural pixel: a frame of 200 by 100 pixels on a 400 by 300 target gives 2
    // and 3. Play() has already ruled out an empty extent, which would divide by zero here.
    scaleToTarget_ = QPointF(target_.width() / frame.pixelExtent.width(),
        target_.height() / frame.pixelExtent.height());
    const QTransform device = painter.deviceTransform();
    const double det = std::abs(device.determinant());
    // The size of a device pixel in painter units: a painter scaled by 2 has determinant 4 and
    // gives 0.5. The limit keeps a degenerate transform from dividing by almost nothing.
    devicePixel_ = det > 1e-12 ? 1.0 / std::sqrt(det) : 1.0;
    // Hairlines and pattern pixels are one pixel of the picture at its natural
    // size, but never thinner than a pixel of the device.
    linePixel_ = std::max(devicePixel_, std::min(scaleToTarget_.x(), scaleToTarget_.y()));

    // The host sets the frame as window and the whole target as viewport; the
    // file's own window records then replace the window.
    state_.mapMode = int(MapMode::Anisotropic);
    state_.windowOrg = frame.windowOrg;
    state_.windowExt = frame.windowExt;
    state_.viewportOrg = QPointF(0, 0);
    state_.viewportExt = QPointF(frame.pixelExtent.width(), frame.pixelExtent.height());
    updateTransform();
}

// Replays the commands in order through the overloaded call operators. State commands only alter
// state_ and mark the clip as dirty; the painter's clip is rebuilt before the next command. The
// caller's painter state is saved first and restored at the end.
void Player::play()
{
    // Read before anything is changed, as the loop has to set this clip again each time it
    // rebuilds.
    const bool hadClip = painter_.hasClipping();
    const QPainterPath callerClip = hadClip ? painter_.clipPath() : QPainterPath();
    painter_.save();
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // Ties patterns to the picture, so they do not shift when the target moves.
    painter_.setBrushOrigin(target_.topLeft());
    for (const Command& command : document_.commands) {
        if (clipDirty_) {
            // Drawing stays inside the target and inside the caller's own clip.
            if (hadClip)
                painter_.setClipPath(callerClip);
            // Starts afresh instead of narrowing what is there: an intersected clip cannot grow
            // again when the file drops or widens its own.
            painter_.setClipRect(target_, hadClip ? Qt::IntersectClip : Qt::ReplaceClip);
            state_.clip.applyTo(painter_);
            clipDirty_ = false;
        }
        std::visit(*this, command);
    }
    painter_.restore();
}

void Player::updateTransform()
{
    double sx = 1;
    double sy = 1;
    const auto mode = MapMode(state_.mapMode);
    if (mode == MapMode::Isotropic || mode == MapMode::Anisotropic) {
        sx = state_.viewportExt.x() / state_.windowExt.x();
        sy = state_.viewportExt.y() / state_.windowExt.y();
        if (mode == MapMode::Isotropic) {
            // Both axes take the smaller scale so shapes keep their proportions, while each keeps
            // its own direction.
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
    } else if (mode != MapMode::Text) {
        sx = ScreenDpi / UnitsPerInch(state_.mapMode);
        // In the modes with fixed physical units y points up, hence the opposite sign.
        sy = -sx;
    }
    const double fx = scaleToTarget_.x();
    const double fy = scaleToTarget_.y();
    const double dx = (state_.viewportOrg.x() - state_.windowOrg.x() * sx) * fx + target_.left();
    const double dy = (state_.viewportOrg.y() - state_.windowOrg.y() * sy) * fy + target_.top();
    transform_ = QTransform(sx * fx, 0, 0, sy * fy, dx, dy);
    transformValid_ = Finite(transform_);
}

void Player::operator()(const cmd::SetMapMode& c)
{
    // Unknown modes are ignored and the current one stays.
    if (c.mode < int(MapMode::Text) || c.mode > int(MapMode::Anisotropic))
        return;
    state_.mapMode = c.mode;
    updateTransform();
}

void Player::operator()(const cmd::SetWindowOrg& c)
{
    state_.windowOrg = c.p;
    updateTransform();
}

void Player::operator()(const cmd::SetWindowExt& c)
{
    state_.windowExt = c.p;
    updateTransform();
}

void Player::operator()(const cmd::SetViewportOrg& c)
{
    state_.viewportOrg = c.p;
    updateTransform();
}

void Player::operator()(const cmd::SetViewportExt& c)
{
    state_.viewportExt = c.p;
    updateTransform();
}

void Player::operator()(const cmd::OffsetWindowOrg& c)
{
    state_.windowOrg += c.p;
    updateTransform();
}

void Player::operator()(const cmd::OffsetViewportOrg& c)
{
    state_.viewportOrg += c.p;
    updateTransform();
}

void Player::operator()(const cmd::ScaleWindowExt& c)
{
    // The parser has dropped records with a zero in any factor, so the division holds. An extent
    // of 1000 scaled by 3 / 4 becomes 750, without rounding between steps.
    state_.windowExt = QPointF(state_.windowExt.x() * c.xNum / c.xDenom, state_.windowExt.y() * c.yNum / c.yDenom);
    updateTransform();
}

void Player::operator()(const cmd::ScaleViewportExt& c)
{
    state_.viewportExt = QPointF(state_.viewportExt.x() * c.xNum / c.xDenom,
        state_.viewportExt.y() * c.yNum / c.yDenom);
    updateTransform();
}

void Player::operator()(const cmd::SaveDc&)
{
    // Beyond the depth limit saves are only counted, so that each later restore still pairs with
    // its own save. Once counting has begun it goes on until the count is used up.
    if (saved_.size() >= std::size_t(MaxSaveDepth) || unsavedLevels_ > 0) {
        ++unsavedLevels_;
        return;
    }
    saved_.push_back(state_);
}

void Player::operator()(const cmd::RestoreDc& c)
{
    // Negative: that many levels back; positive: the n-th saved state.
    std::int64_t keep;
    if (c.which < 0) {
        std::int64_t levels = -std::int64_t(c.which);
        // The newest levels are the ones only counted, so they are used up first. With two
        // counted, restoring -3 uses both and then takes one real level.
        const std::int64_t fromUnsaved = std::min<std::int64_t>(levels, unsavedLevels_);
        unsavedLevels_ -= int(fromUnsaved);
        levels -= fromUnsaved;
        if (levels == 0)
            return;
        if (levels > std::int64_t(saved_.size()))
            return;
        // With three saved states, -1 keeps 2 and restores the newest, while -3 keeps 0 and
        // restores the oldest.
        keep = std::int64_t(saved_.size()) - levels;
    } else if (c.which > 0 && c.which <= std::int64_t(saved_.size())) {
        keep = c.which - 1;
        unsavedLevels_ = 0;
    } else {
        return;
    }
    // Copied before the resize, which destroys that entry along with all newer ones. The mapping
    // and the clip are part of the state, so both must then be brought up to date.
    state_ = saved_[std::size_t(keep)];
    saved_.resize(std::size_t(keep));
    updateTransform();
    clipDirty_ = true;
}

void Player::operator()(const cmd::SelectObject& c)
{
    // The index comes from the parser, which emits only existing ones. The object is copied into
    // the state, so saving and restoring bring back the selection too.
    const Object& object = document_.objects[std::size_t(c.object)];
    if (const auto* pen = std::get_if<Pen>(&object))
        state_.pen = *pen;
    else if (const auto* brush = std::get_if<Brush>(&object))
        state_.brush = *brush;
    else if (const auto* font = std::get_if<Font>(&object))
        state_.font = *font;
}

QRectF Player::mapRect(const Edges& e) const
{
    // A flipped axis swaps the mapped corners, so the result is normalized.
    return QRectF(map(QPointF(e.left, e.top)), map(QPointF(e.right, e.bottom))).normalized();
}

QPolygonF Player::mapPolygon(const QPolygon& polygon) const
{
    QPolygonF mapped(polygon.size());
    for (int i = 0; i < polygon.size(); ++i)
        mapped[i] = map(QPointF(polygon[i]));
    return mapped;
}

// Maps the region with the transform of this moment; a clip made from it does not follow later
// mapping changes. An object that is no region gives an empty path.
QPainterPath Player::regionPath(int object) const
{
    QPainterPath path;
    // Overlapping rectangles add up under this rule; with the odd-even default they would leave
    // holes.
    path.setFillRule(Qt::WindingFill);
    if (const auto* region = std::get_if<Region>(&document_.objects[std::size_t(object)])) {
        for (const QRect& r : region->rects)
            path.addRect(QRectF(map(QPointF(r.topLeft())), map(QPointF(r.right() + 1, r.bottom() + 1))).normalized());
    }
    return path;
}

void Player::operator()(const cmd::SelectClipRegion& c)
{
    if (c.object < 0)
        state_.clip.reset();
    else
        state_.clip.setPath(regionPath(c.object));
    clipDirty_ = true;
}

void Player::operator()(const cmd::IntersectClipRect& c)
{
    if (!transformValid_)
        return;
    state_.clip.intersect(mapRect(c.r));
    clipDirty_ = true;
}

void Player::operator()(const cmd::ExcludeClipRect& c)
{
    if (!transformValid_)
        return;
    // One unit wider than the target on each side, so the outer edge of the remaining area does
    // not fall on the target's border.
    state_.clip.exclude(mapRect(c.r), target_.adjusted(-1, -1, 1, 1));
    clipDirty_ = true;
}

void Player::operator()(const cmd::OffsetClipRegion& c)
{
    if (!transformValid_)
        return;
    // A distance is only scaled; adding the translation would throw the clip off by the position
    // of the origin.
    state_.clip.offset(QPointF(c.p.x() * transform_.m11(), c.p.y() * transform_.m22()));
    clipDirty_ = true;
}

// Red is in the lowest byte. A top byte of 1 marks a palette index, so 0x01000003 means entry 3;
// with no palette selected or an index past its end the result is black.
QColor Player::color(ColorRef ref) const
{
    if ((ref >> 24) == 1) {
        // An index into the selected palette.
        const std::size_t index = ref & 0xFFFFu;
        if (state_.palette >= 0) {
            const auto* palette = std::get_if<Palette>(&document_.objects[std::size_t(state_.palette)]);
            if (palette && index < palette->colors.size())
                ref = palette->colors[index];
            else
                ref = 0;
        } else {
            ref = 0;
        }
    }
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// The style packs three fields: line style in the low four bits, cap in 0x0F00 and join in 0xF000.
// The width is scaled by the horizontal factor and never drops below linePixel_, so a zero width
// still shows.
QPen Player::makePen() const
{
    const Pen& pen = state_.pen;
    const int style = pen.style & 0x0F;
    if (style == 5)
        return QPen(Qt::NoPen);
    const double scale = std::abs(transform_.m11());
    // Dashes only show on pens no wider than a pixel, as on the system that wrote the file.
    const bool thin = pen.width * scale <= scaleToTarget_.x() * 1.0001;
    QPen qpen(color(pen.color), std::max(pen.width * scale, linePixel_));
    switch (pen.style & 0x0F00) {
    case 0x0100: qpen.setCapStyle(Qt::SquareCap); break;
    case 0x0200: qpen.setCapStyle(Qt::FlatCap); break;
    default: qpen.setCapStyle(Qt::RoundCap); break;
    }
    switch (pen.style & 0xF000) {
    case 0x1000: qpen.setJoinStyle(Qt::BevelJoin); break;
    case 0x2000: qpen.setJoinStyle(Qt::MiterJoin); break;
    default: qpen.setJoinStyle(Qt::RoundJoin); break;
    }
    if (thin && style >= 1 && style <= 4) {
        // Lengths are multiples of the pen width, as Qt counts them, indexed by styles 1 to 4.
        // Flat caps are forced because round ones would extend the dashes into the gaps.
        static const QList<qreal> patterns[] = { { 18, 6 }, { 3, 3 }, { 9, 6, 3, 6 }, { 9, 3, 3, 3, 3, 3 } };
        qpen.setDashPattern(patterns[style - 1]);
        qpen.setCapStyle(Qt::FlatCap);
    }
    return qpen;
}

QBrush Player::makeBrush(const Brush& brush) const
{
    QBrush qbrush;
    switch (brush.style) {
    case BrushStyle::Null: return QBrush(Qt::NoBrush);
    // Plain colours return early, as the scaling at the end matters only for hatches and images.
    case BrushStyle::Solid: return QBrush(color(brush.color));
    case BrushStyle::Hatched: qbrush = QBrush(color(brush.color), HatchStyle(brush.hatch)); break;
    case BrushStyle::Pattern:
        if (brush.usesTextColors) {
            QImage pattern = brush.pattern;
            // Done on a local copy, so the brush in the document can be coloured anew each time:
            // index 0 takes the text colour, index 1 the background colour.
            pattern.setColorTable({ color(state_.textColor).rgb(), color(state_.bkColor).rgb() });
            qbrush = QBrush(pattern.convertToFormat(QImage::Format_RGB32));
        } else {
            qbrush = QBrush(brush.pattern);
        }
        break;
    }
    qbrush.setTransform(QTransform::fromScale(linePixel_, linePixel_));
    return qbrush;
}

bool Player::rasterOps() const
{
    const QPaintEngine* engine = painter_.paintEngine();
    return engine && engine->hasFeature(QPaintEngine::RasterOpModes);
}

// Sets up pen, brush and mixing mode for one shape. False means nothing must be drawn; after true
// the caller has to draw and then call finish(), or a raster operation would leak into the next
// drawing.
bool Player::prepare(bool withPen, bool withBrush)
{
    if (!transformValid_)
        return false;
    const auto rop = Rop2(state_.rop2);
    if (rop == Rop2::Nop)
        return false;
    QPen pen = withPen ? makePen() : QPen(Qt::NoPen);
    QBrush brush = withBrush ? makeBrush(state_.brush) : QBrush(Qt::NoBrush);
    // Black and white replace the colour of whatever is used, so hatches and patterns turn solid,
    // while an absent pen or brush stays absent.
    auto recolor = [&](const QColor& c) {
        if (pen.style() != Qt::NoPen)
            pen.setColor(c);
        if (brush.style() != Qt::NoBrush)
            brush = QBrush(c);
    };
    switch (rop) {
    case Rop2::Black: recolor(Qt::black); break;
    case Rop2::White: recolor(Qt::white); break;
    case Rop2::NotCopyPen: {
        const QColor c = pen.color();
        // Each channel is inverted: red (255, 0, 0) becomes cyan (0, 255, 255).
        pen.setColor(QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()));
        if (brush.style() == Qt::SolidPattern) {
            const QColor b = brush.color();
            brush.setColor(QColor(255 - b.red(), 255 - b.green(), 255 - b.blue()));
        }
        break;
    }
    case Rop2::XorPen:
    case Rop2::Not:
    case Rop2::MaskPen:
    case Rop2::MergePen:
        // Mixing with what is already drawn needs a raster device; elsewhere the pen just paints.
        if (rasterOps()) {
            painter_.setCompositionMode(rop == Rop2::XorPen ? QPainter::RasterOp_SourceXorDestination
                    : rop == Rop2::Not                      ? QPainter::RasterOp_NotDestination
                    : rop == Rop2::MaskPen                  ? QPainter::RasterOp_SourceAndDestination
                                                            : QPainter::RasterOp_SourceOrDestination);
        }
        break;
    default: break;
    }
    painter_.setPen(pen);
    painter_.setBrush(brush);
    painter_.setBackgroundMode(state_.bkMode == BkTransparent ? Qt::TransparentMode : Qt::OpaqueMode);
    painter_.setBackground(color(state_.bkColor));
    return true;
}

void Player::finish()
{
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void Player::drawShape(const QPainterPath& path, bool filled)
{
    if (!prepare(true, filled))
        return;
    // Limited to plain painting, because with a mixing mode the extra line would be combined a
    // second time with the edge pixels.
    if (filled && painter_.pen().style() == Qt::NoPen && painter_.brush().style() == Qt::SolidPattern
        && painter_.compositionMode() == QPainter::CompositionMode_SourceOver) {
        // Shapes that meet edge to edge would show the background through a
        // seam of half-covered pixels; a hairline in the fill colour closes it.
        painter_.setPen(QPen(painter_.brush().color(), 0));
    }
    painter_.drawPath(path);
    finish();
}

// For region fills, which use neither the pen nor the drawing mode and therefore go around
// prepare().
void Player::fillPath(const QPainterPath& path, const QBrush& brush)
{
    if (!transformValid_ || brush.style() == Qt::NoBrush)
        return;
    painter_.setBackgroundMode(state_.bkMode == BkTransparent ? Qt::TransparentMode : Qt::OpaqueMode);
    painter_.setBackground(color(state_.bkColor));
    painter_.fillPath(path, brush);
}

void Player::operator()(const cmd::LineTo& c)
{
    QPainterPath path;
    path.moveTo(map(state_.position));
    path.lineTo(map(QPointF(c.p)));
    // Moves on even if the line itself is not drawn. The position is kept in logical units, so a
    // mapping change before the next line applies to it.
    state_.position = c.p;
    drawShape(path, false);
}

void Player::operator()(const cmd::Polyline& c)
{
    QPainterPath path;
    path.addPolygon(mapPolygon(c.points));
    drawShape(path, false);
}

void Player::operator()(const cmd::Polygon& c)
{
    QPainterPath path;
    path.addPolygon(mapPolygon(c.points));
    path.closeSubpath();
    path.setFillRule(state_.polyFillMode == PolyFillAlternate ? Qt::OddEvenFill : Qt::WindingFill);
    drawShape(path, true);
}

void Player::operator()(const cmd::PolyPolygon& c)
{
    QPainterPath path;
    // All polygons share one path so that they interact: under the alternate rule a ring inside
    // another leaves a hole, which separate shapes would not.
    for (const QPolygon& polygon : c.polygons) {
        path.addPolygon(mapPolygon(polygon));
        path.closeSubpath();
    }
    path.setFillRule(state_.polyFillMode == PolyFillAlternate ? Qt::OddEvenFill : Qt::WindingFill);
    drawShape(path, true);
}

void Player::operator()(const cmd::Rectangle& c)
{
    QPainterPath path;
    path.addRect(mapRect(c.r));
    drawShape(path, true);
}

void Player::operator()(const cmd::RoundRect& c)
{
    const QRectF rect = mapRect(c.r);
    // The record gives the full corner ellipse, so half of it is the radius: 40 units at scale 0.5
    // give 10. It is capped at half the side, where two corners meet.
    const double rx = std::min(std::abs(c.cornerWidth * transform_.m11()) / 2, rect.width() / 2);
    const double ry = std::min(std::abs(c.cornerHeight * transform_.m22()) / 2, rect.height() / 2);
    QPainterPath path;
    path.addRoundedRect(rect, rx, ry);
    drawShape(path, true);
}

void Player::operator()(const cmd::Ellipse& c)
{
    QPainterPath path;
    path.addEllipse(mapRect(c.r));
    drawShape(path, true);
}

void Player::operator()(const cmd::Arc& c)
{
    const QRectF rect = mapRect(c.r);
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // Arcs run counter-clockwise on the device from the start radial to the end radial.
    const double start = EllipseAngle(rect, map(QPointF(c.start)));
    double span = EllipseAngle(rect, map(QPointF(c.end))) - start;
    // From 90 to 0 degrees the difference is -90 and the arc runs 270; equal angles give the whole
    // ellipse.
    if (span <= 0)
        span += 360;
    QPainterPath path;
    // Starting at the centre lets arcTo() add the first radius and closing the path the second. A
    // chord starts on the curve, so closing it draws the straight side.
    if (c.kind == cmd::ArcKind::Pie)
        path.moveTo(rect.center());
    else
        path.arcMoveTo(rect, start);
    path.arcTo(rect, start, span);
    if (c.kind != cmd::ArcKind::Arc)
        path.closeSubpath();
    drawShape(path, c.kind != cmd::ArcKind::Arc);
}

void Player::operator()(const cmd::SetPixel& c)
{
    if (!transformValid_)
        return;
    // One picture pixel in size, since a single device pixel could vanish on an enlarged target.
    painter_.fillRect(QRectF(map(QPointF(c.p)), QSizeF(linePixel_, linePixel_)), color(c.color));
}

void Player::operator()(const cmd::FillRegion& c)
{
    QBrush brush = makeBrush(state_.brush);
    // A negative index keeps the selected brush; an object that is no brush cancels the fill.
    if (c.brush >= 0) {
        const auto* b = std::get_if<Brush>(&document_.objects[std::size_t(c.brush)]);
        if (!b)
            return;
        brush = makeBrush(*b);
    }
    fillPath(regionPath(c.region), brush);
}

void Player::operator()(const cmd::FrameRegion& c)
{
    const auto* b = std::get_if<Brush>(&document_.objects[std::size_t(c.brush)]);
    if (!b || !transformValid_)
        return;
    const QPainterPath region = regionPath(c.region);
    QPainterPathStroker stroker;
    // The stroke lies half outside the outline and the intersection removes that half, hence the
    // factor 2: a frame 3 wide at scale 2 is stroked 12 wide and 6 remain.
    stroker.setWidth(2 * std::max(std::abs(c.width * transform_.m11()), std::abs(c.height * transform_.m22())));
    fillPath(stroker.createStroke(region).intersected(region), makeBrush(*b));
}

void Player::operator()(const cmd::InvertRegion& c)
{
    // Inversion needs the pixels underneath; without raster operations the fill would come out as
    // plain white, so it is left out.
    if (!transformValid_ || !rasterOps())
        return;
    painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter_.fillPath(regionPath(c.region), Qt::white);
    finish();
}

void Play(const WmfDocument& document, const Frame& frame, QPainter& painter, const QRectF& target)
{
    // These tests back the constructor, which divides the target size by the pixel extent.
    if (!painter.isActive() || target.isEmpty() || frame.pixelExtent.isEmpty())
        return;
    Player(document, frame, painter, target).play();
}

} // namespace pictorn::wmf
