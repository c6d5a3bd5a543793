/*
 * Draws a picture onto a container's surface, either fitted whole or at a scale with scroll bars.
 * The setters collect the container, picture and two bars, and painting waits until
 * testReadiness() has found them all with a file name and a known mode. Showing, zooming and
 * panning record their wishes and go through repaint(), which picks paintFitted() or
 * paintScaled(). Those leave the drawn offset, origin and scale behind, from which zoomTo() and
 * panBy() calculate the next position.
 */
#include "viewer/CPicBox.h"

#include <algorithm>

#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include "base/Form2Layout.h"
#include "base/Numbers.h"
#include "platform/Prompt.h"
#include "viewer/PictureBox.h"

namespace pictorn {
namespace {

// Null for a null object, another class or the wrong orientation, so a vertical bar is refused as
// the horizontal one.
QScrollBar* ScrollBarOf(QObject* object, Qt::Orientation orientation)
{
    auto* bar = qobject_cast<QScrollBar*>(object);
    return bar && bar->orientation() == orientation ? bar : nullptr;
}

} // namespace

// Turns a bar position into the first picture pixel shown: a length of 1000 in 600 hides 400, so
// position 50 of 100 gives 200. A bar without a range gives 0 rather than a division by zero.
int ScrollSourceOffset(int pictureLength, int containerLength, int position, int maximum)
{
    if (maximum <= 0)
        return 0;
    const double hidden = static_cast<double>(pictureLength) - containerLength;
    return static_cast<int>(RoundHalfEven(hidden * position / maximum));
}

CPicBox::CPicBox(QWidget* owner)
    : owner_(owner)
{
}

// The callers return right after this, so the control set earlier stays in use. A null object is
// reported without a name.
void CPicBox::refuse(QObject* object, const QString& text, const QString& caption) const
{
    const QString name = object ? object->objectName() : QString();
    CurrentPrompt().message(owner_, name + text, QMessageBox::Ok, QMessageBox::NoButton, caption);
}

void CPicBox::setContainer(QObject* object)
{
    auto* box = qobject_cast<PictureBox*>(object);
    if (!box) {
        refuse(object, QStringLiteral(" is not a PictureBox. Cannot make it a new container. Ignored."),
            QStringLiteral("CPicBoxClass Error"));
        return;
    }
    container_ = box;
    containerSize_ = box->innerPixels();
    testReadiness();
}

void CPicBox::setPicture(QObject* object)
{
    auto* box = qobject_cast<PictureBox*>(object);
    if (!box) {
        refuse(object, QStringLiteral(" Is not a PictureBox Cannot male it a new viewable picture Ignored."),
            QStringLiteral("CPicBox Class Error"));
        return;
    }
    picture_ = box;
    box->setAutoSize(true);
    pictureSize_ = box->innerPixels();
    testReadiness();
}

void CPicBox::setHScroll(QObject* object)
{
    QScrollBar* bar = ScrollBarOf(object, Qt::Horizontal);
    if (!bar) {
        refuse(object, QStringLiteral(" Is notan HScrollBar Ignored"), QStringLiteral("CPicBox Class Error"));
        return;
    }
    hScroll_ = bar;
    testReadiness();
}

void CPicBox::setVScroll(QObject* object)
{
    QScrollBar* bar = ScrollBarOf(object, Qt::Vertical);
    if (!bar) {
        refuse(object, QStringLiteral(" is not a VScrollBar Ignored."), QStringLiteral("CPicBox Class Error"));
        return;
    }
    vScroll_ = bar;
    testReadiness();
}

bool CPicBox::setPicFileName(const QString& fileName)
{
    // An empty name withdraws readiness, so later repaints do nothing until a file is loaded.
    if (fileName.isEmpty()) {
        fileName_.clear();
        ready_ = false;
        return true;
    }
    if (!picture_ || !picture_->loadPicture(fileName)) {
        CurrentPrompt().message(owner_, QStringLiteral("ファイルが見つかりません！！"), QMessageBox::Ok,
            QMessageBox::NoButton, QStringLiteral("Corvane BitMap Viewer Error"));
        // The result is true even though loading failed, and the earlier file name is kept. False
        // comes only from repaint(), for an empty picture in fitted mode.
        return true;
    }
    // Must precede testReadiness(), which demands a file name.
    fileName_ = fileName;
    pictureSize_ = picture_->innerPixels();
    testReadiness();
    clearContainer();
    return repaint();
}

bool CPicBox::setViewMode(int mode)
{
    viewMode_ = mode;
    zoom_ = 1;
    // Without pins the scroll bars' own positions decide which part is shown, unlike in
    // showFile(), which pins the top left corner.
    pinnedX_.reset();
    pinnedY_.reset();
    testReadiness();
    clearContainer();
    return repaint();
}

bool CPicBox::showFile(const QString& fileName, int mode)
{
    viewMode_ = mode;
    zoom_ = 1;
    pinnedX_ = 0;
    pinnedY_ = 0;
    for (QScrollBar* bar : { hScroll_.data(), vScroll_.data() }) {
        // Offset 0 moves the bar to its minimum whatever the hidden length; 1 merely keeps the
        // division valid.
        if (bar)
            followWithBar(*bar, 0, 1);
    }
    return setPicFileName(fileName);
}

bool CPicBox::zoomTo(double scale, QPoint anchor)
{
    if (!ready_ || !container_ || !picture_ || scale <= 0)
        return true;
    const QSize natural = picture_->innerPixels();
    const QSize container = container_->innerPixels();
    const QSize scaled(static_cast<int>(RoundHalfEven(natural.width() * scale)),
        static_cast<int>(RoundHalfEven(natural.height() * scale)));
    // Source minus origin is where the container's left edge lies in the scaled picture. A 200
    // wide picture centred in 600 has origin 200 and source 0, giving -200, so an anchor at 250 is
    // over its pixel 50. This must be worked out before repaint() replaces the old offset and
    // scale.
    pinnedX_ = ZoomedSourceOffset(paint_.sourceX - origin_.x(), anchor.x(), shownScale_, scale, scaled.width(),
        container.width());
    pinnedY_ = ZoomedSourceOffset(paint_.sourceY - origin_.y(), anchor.y(), shownScale_, scale, scaled.height(),
        container.height());
    // Zooming leaves fitted mode, continuing from the scale the fitted picture was shown at.
    viewMode_ = 0;
    zoom_ = scale;
    clearContainer();
    return repaint();
}

bool CPicBox::panBy(QPoint delta)
{
    if (!ready_ || viewMode_ == 1)
        return true;
    // Starts from the offset last drawn, which is already clamped, so dragging past an edge does
    // not add up. With 400 hidden, 390 plus 30 is drawn at 400, and moving back 10 gives 390 at
    // once.
    pinnedX_ = paint_.sourceX + delta.x();
    pinnedY_ = paint_.sourceY + delta.y();
    return repaint();
}

void CPicBox::testReadiness()
{
    // This only turns readiness on; a mode changed later is not checked again.
    if (ready_)
        return;
    if (container_ && picture_ && hScroll_ && vScroll_ && (viewMode_ == 0 || viewMode_ == 1) && !fileName_.isEmpty())
        ready_ = true;
}

void CPicBox::clearContainer()
{
    if (container_)
        container_->clearSurface();
}

bool CPicBox::repaint()
{
    if (!ready_ || !container_ || !picture_ || !hScroll_ || !vScroll_)
        return true;
    // Both sizes are read afresh, so a container resized since the last call is painted at its
    // present size.
    pictureSize_ = picture_->innerPixels();
    containerSize_ = container_->innerPixels();
    if (viewMode_ == 1) {
        if (pictureSize_.isEmpty())
            return false;
        paintFitted();
    } else {
        paintScaled();
    }
    // Comes after painting because spanOf() shows a bar whenever its direction overflows.
    if (!barsShown_) {
        hScroll_->hide();
        vScroll_->hide();
    }
    container_->refresh();
    return true;
}

void CPicBox::paintFitted()
{
    const QSize size = FittedPictureSize(pictureSize_, containerSize_);
    const int width = size.width();
    const int height = size.height();
    shownScale_ = pictureSize_.width() > 0 ? static_cast<double>(width) / pictureSize_.width() : 1;
    // A fitted 800 by 400 picture in an 800 by 600 container starts at (0, 100).
    origin_ = centred_
        ? QPoint(std::max(0, (containerSize_.width() - width) / 2), std::max(0, (containerSize_.height() - height) / 2))
        : QPoint();
    paint_ = { width, height, 0, 0, width, height };
    picture_->ensureDecoded(size);
    const QRect target(origin_, size);
    container_->clearSurface(target);
    QPainter painter(&container_->surface());
    PictureBox::UseDevicePixels(painter);
    picture_->drawScaled(painter, target);
    hScroll_->hide();
    vScroll_->hide();
}

QSize CPicBox::scaledSize() const
{
    // At scale 1 the size is passed on exactly. Otherwise each side is at least one pixel: 3
    // pixels at 0.1 would round to 0, by which paintScaled() would divide.
    if (zoom_ == 1)
        return pictureSize_;
    return { std::max(1, static_cast<int>(RoundHalfEven(pictureSize_.width() * zoom_))),
        std::max(1, static_cast<int>(RoundHalfEven(pictureSize_.height() * zoom_))) };
}

void CPicBox::followWithBar(QScrollBar& bar, int offset, int hidden)
{
    // With signals blocked, moving the bar here does not announce a value change. On a bar from 0
    // to 100, offset 100 of 400 hidden gives 25.
    const QSignalBlocker quiet(bar);
    bar.setValue(bar.minimum()
        + static_cast<int>(RoundHalfEven(static_cast<double>(offset) * (bar.maximum() - bar.minimum()) / hidden)));
}

// Handles one direction at a time. A pin takes precedence over the bar, which may be coarser: 100
// steps over 400 hidden pixels move 4 pixels each.
CPicBox::Span CPicBox::spanOf(int scaledLength, int containerLength, QScrollBar& bar, const std::optional<int>& pinned)
{
    Span span;
    if (containerLength < scaledLength) {
        span.drawn = containerLength;
        const int hidden = scaledLength - containerLength;
        if (pinned) {
            // With 400 hidden, a pin of 450 becomes 400, so no empty strip appears beyond the
            // picture's end.
            span.source = std::clamp(*pinned, 0, hidden);
            followWithBar(bar, span.source, hidden);
        } else {
            span.source = ScrollSourceOffset(scaledLength, containerLength, bar.value(), bar.maximum());
        }
        bar.show();
    } else {
        span.drawn = scaledLength;
        if (centred_)
            span.origin = (containerLength - scaledLength) / 2;
        bar.hide();
    }
    return span;
}

void CPicBox::paintScaled()
{
    const QSize scaled = scaledSize();
    shownScale_ = zoom_;
    const Span across = spanOf(scaled.width(), containerSize_.width(), *hScroll_, pinnedX_);
    const Span down = spanOf(scaled.height(), containerSize_.height(), *vScroll_, pinnedY_);
    PicPaintRect rect;
    rect.drawnWidth = rect.destWidth = across.drawn;
    rect.drawnHeight = rect.destHeight = down.drawn;
    rect.sourceX = across.source;
    rect.sourceY = down.source;
    paint_ = rect;
    origin_ = QPoint(across.origin, down.origin);

    picture_->ensureDecoded(scaled, true);
    const QImage& pixels = picture_->picture();
    const QRect target(origin_, QSize(rect.destWidth, rect.destHeight));
    container_->clearSurface(target);
    QPainter painter(&container_->surface());
    PictureBox::UseDevicePixels(painter);
    // Equal sizes allow a plain copy of the visible part without resampling.
    if (pixels.size() == scaled) {
        painter.drawImage(origin_, pixels, QRect(rect.sourceX, rect.sourceY, rect.drawnWidth, rect.drawnHeight));
        return;
    }
    // The pixels held are not those of the scale shown: map the part shown
    // onto them.
    const double xFactor = static_cast<double>(pixels.width()) / scaled.width();
    // With 500 pixels held for a scaled length of 2000 the factor is 0.25, so 600 pixels shown
    // from 400 are taken from 150 starting at 100. The rectangle keeps fractions, which whole
    // numbers would lose at high zoom.
    const double yFactor = static_cast<double>(pixels.height()) / scaled.height();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(target), pixels,
        QRectF(rect.sourceX * xFactor, rect.sourceY * yFactor, rect.drawnWidth * xFactor, rect.drawnHeight * yFactor));
}

} // namespace pictorn
