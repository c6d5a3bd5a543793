#include "browser/PictureCanvas.h"

#include <QApplication>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "browser/GridAccessible.h"

namespace pictorn {

PictureCanvas::PictureCanvas(QWidget* parent)
    : QWidget(parent)
{
    InstallGridAccessibility();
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
    // The cursor lies over the retained drawing, never in it, so moving it
    // leaves every frame and thumbnail as drawn.
    const QRect cursor = cursorRect();
    if (cursor.isValid() && cursor.intersects(dirty)) {
        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
        painter.drawRect(cursor.adjusted(0, 0, -1, -1));
    }
}

void PictureCanvas::setCells(const GridCells* cells)
{
    cells_ = cells;
    cellsChanged();
}

QRect PictureCanvas::cursorRect() const
{
    if (!cells_ || !hasFocus())
        return {};
    const auto cell = cells_->cursorCell();
    if (!cell)
        return {};
    const QRect square = cells_->cellRect(*cell);
    return square.isValid() ? CursorRect(square) : QRect();
}

void PictureCanvas::cellsChanged()
{
    const QRect cursor = cursorRect();
    if (cursor != drawnCursor_) {
        update(drawnCursor_);
        update(cursor);
        drawnCursor_ = cursor;
    }
    if (!hasFocus() || !cells_)
        return;
    const auto cell = cells_->cursorCell();
    const auto now = cell ? std::optional(std::pair(*cell, cells_->cellName(*cell))) : std::nullopt;
    if (now == announced_)
        return;
    announced_ = now;
    if (now)
        AnnounceCursorCell(*this, now->first);
}

void PictureCanvas::cellSelectionChanged(int cell)
{
    AnnounceCellSelection(*this, cell);
}

void PictureCanvas::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Qt tells assistive technology of the grid's own focus after this
    // handler; the cursor's cell is told after that.
    QMetaObject::invokeMethod(
        this,
        [this] {
            announced_.reset();
            cellsChanged();
        },
        Qt::QueuedConnection);
    cellsChanged();
}

void PictureCanvas::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    announced_.reset();
    cellsChanged();
}

void PictureCanvas::keyPressEvent(QKeyEvent* event)
{
    const auto key = static_cast<Qt::Key>(event->key());
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            emit cursorKeyPressed(key);
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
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

void PictureCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press is a click of its own, as it always was: two clicks
    // toggle a selection twice.
    mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // What the double-click opens may take the button's release.
    pressedAt_.reset();
    emit doubleClicked(event->position().toPoint());
}

} // namespace pictorn
