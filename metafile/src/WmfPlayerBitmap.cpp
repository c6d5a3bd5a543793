// Bitmap and pattern blits of the metafile player.

// Qt
#include <QPainter>

// Local
#include "WmfPlayerState.h"

namespace pictorn::wmf {
namespace {

// Extra raster operations that mix a bitmap with what is drawn already.
constexpr std::uint32_t MergePaint = 0x00BB0226;  // ~S | D
constexpr std::uint32_t SrcErase = 0x00440328;    // S & ~D
constexpr std::uint32_t NotSrcErase = 0x001100A6; // ~(S | D)

// A ternary raster operation ignores the source when its result does not
// change with the source bit.
bool UsesSource(std::uint32_t rop)
{
    return (((rop >> 2) ^ rop) & 0x00330000u) != 0;
}

std::optional<QPainter::CompositionMode> RasterMode(std::uint32_t rop)
{
    switch (rop) {
    case rop::SrcAnd: return QPainter::RasterOp_SourceAndDestination;
    case rop::SrcPaint: return QPainter::RasterOp_SourceOrDestination;
    case rop::SrcInvert: return QPainter::RasterOp_SourceXorDestination;
    case MergePaint: return QPainter::RasterOp_NotSourceOrDestination;
    case SrcErase: return QPainter::RasterOp_SourceAndNotDestination;
    case NotSrcErase: return QPainter::RasterOp_NotSourceAndNotDestination;
    default: return std::nullopt;
    }
}

// Where the device cannot mix, a mask-and-paint pair still looks right when
// the colour that leaves the background alone is made transparent.
QImage WithTransparent(const QImage& image, QRgb key)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] & 0x00FFFFFFu) == (key & 0x00FFFFFFu))
                line[x] = 0;
        }
    }
    return out;
}

} // namespace

void Player::operator()(const cmd::PatBlt& c)
{
    if (!transformValid_)
        return;
    paintRect(mapRect(c.r), c.rop);
}

void Player::paintRect(const QRectF& rect, std::uint32_t rop)
{
    switch (rop) {
    case rop::Nop: return;
    case rop::Blackness: painter_.fillRect(rect, Qt::black); return;
    case rop::Whiteness: painter_.fillRect(rect, Qt::white); return;
    case rop::DstInvert:
    case rop::PatInvert:
        if (rasterOps()) {
            painter_.setCompositionMode(
                rop == rop::DstInvert ? QPainter::RasterOp_NotDestination : QPainter::RasterOp_SourceXorDestination);
            painter_.fillRect(rect, rop == rop::DstInvert ? QBrush(Qt::white) : makeBrush(state_.brush));
            finish();
        }
        return;
    default: {
        QPainterPath path;
        path.addRect(rect);
        fillPath(path, makeBrush(state_.brush));
        return;
    }
    }
}

void Player::operator()(const cmd::Bitmap& c)
{
    if (!transformValid_)
        return;
    if (!UsesSource(c.rop)) {
        paintRect(mapRect(c.dest), c.rop);
        return;
    }
    const QRectF& source = c.source;
    const QPointF d1 = map(QPointF(c.dest.left, c.dest.top));
    const QPointF d2 = map(QPointF(c.dest.right, c.dest.bottom));
    if (source.width() == 0 || source.height() == 0 || d1.x() == d2.x() || d1.y() == d2.y())
        return;
    // Maps bitmap pixels onto the destination; opposite signs mirror the picture.
    const double sx = (d2.x() - d1.x()) / source.width();
    const double sy = (d2.y() - d1.y()) / source.height();
    const QTransform toTarget(sx, 0, 0, sy, d1.x() - source.x() * sx, d1.y() - source.y() * sy);
    const QRectF visible = source.normalized().intersected(QRectF(c.image.rect()));
    if (visible.isEmpty())
        return;

    QImage image = c.image;
    std::optional<QPainter::CompositionMode> mode;
    if (c.rop == rop::NotSrcCopy) {
        image = image.convertToFormat(QImage::Format_RGB32);
        image.invertPixels();
    } else if (const auto raster = RasterMode(c.rop)) {
        if (rasterOps())
            mode = raster;
        else if (c.rop == rop::SrcAnd)
            image = WithTransparent(image, qRgb(255, 255, 255));
        else if (c.rop == rop::SrcPaint || c.rop == rop::SrcInvert)
            image = WithTransparent(image, qRgb(0, 0, 0));
        else
            return;
    }

    painter_.save();
    // Bands of one picture must meet without a seam, so their edges stay sharp.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setTransform(toTarget, true);
    if (mode)
        painter_.setCompositionMode(*mode);
    painter_.drawImage(visible.topLeft(), image, visible);
    painter_.restore();
}

} // namespace pictorn::wmf
