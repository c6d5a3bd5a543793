#include "browser/PictureCanvas.h"

#include <QApplication>

#include <QMouseEvent>
#include <QPainter>

namespace pictorn {

PictureCanvas::PictureCanvas(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StaticContents);
}

void PictureCanvas::clearCanvas()
{
    // A page is drawn at the screen's pixel ratio of now: the window may have
    // moved to another screen, or the desktop's scale changed, since the last.
    ensureCanvasCovers(size());
    canvas_.fill(backgroundColour());
    update();
}

void PictureCanvas::drawThumbnail(const QRect& target, const QImage& image)
{
    QPainter painter(&canvas_);
    painter.fillRect(target, backgroundColour());
    painter.drawImage(target, image);
    painter.end();
    update(target);
}

void PictureCanvas::ensureCanvasCovers(const QSize& size)
{
    const qreal ratio = devicePixelRatioF();
    if (!canvas_.isNull() && canvas_.devicePixelRatio() == ratio
        && canvas_.deviceIndependentSize().toSize().width() >= size.width()
        && canvas_.deviceIndependentSize().toSize().height() >= size.height())
        return;

    const qreal ratioBefore = canvas_.isNull() ? 0.0 : canvas_.devicePixelRatio();
    // Growing keeps what is drawn: the grid stays as painted until the next paint.
    const QSize logical = size.expandedTo(canvas_.deviceIndependentSize().toSize());
    QImage grown(logical * ratio, QImage::Format_RGB32);
    grown.setDevicePixelRatio(ratio);
    grown.fill(backgroundColour());
    if (!canvas_.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(QPoint(0, 0), canvas_);
    }
    canvas_ = std::move(grown);
    if (canvas_.devicePixelRatio() != ratioBefore)
        emit areaChanged(this->size(), ratio);
}

void PictureCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.drawImage(dirty, canvas_,
        QRectF(QPointF(dirty.topLeft()) * canvas_.devicePixelRatio(),
            QSizeF(dirty.size()) * canvas_.devicePixelRatio()));
}

void PictureCanvas::resizeEvent(QResizeEvent* event)
{
    ensureCanvasCovers(size());
    QWidget::resizeEvent(event);
    emit areaChanged(size(), canvas_.devicePixelRatio());
}

void PictureCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressedAt_ = event->position().toPoint();
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void PictureCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    pressedAt_.reset();
    emit dragRequested();
}

void PictureCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressedAt_.reset();
}

} // namespace pictorn
