#include "viewer/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

#include "base/ImageFile.h"

namespace pictorn {

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StaticContents);
}

PictureBox::~PictureBox() = default;

bool PictureBox::loadPicture(const QString& path)
{
    const auto file = ImageFile::Open(path);
    if (!file)
        return false;
    QImage decoded = file->decode();
    if (decoded.isNull())
        return false;
    picture_ = std::move(decoded);
    file_ = std::make_shared<const ImageFile>(*file);
    if (autoSize_)
        fitToPicture();
    return true;
}

void PictureBox::drawScaled(QPainter& painter, const QRect& target) const
{
    if (file_ && file_->isMetafile()) {
        file_->draw(painter, target);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}

void PictureBox::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on && !picture_.isNull())
        fitToPicture();
}

QSize PictureBox::innerSize() const
{
    return { std::max(0, width() - 2 * Border), std::max(0, height() - 2 * Border) };
}

void PictureBox::clearSurface()
{
    matchSurfaceToSize();
    surface_.fill(palette().color(QPalette::Window));
    update();
}

void PictureBox::clearSurface(const QRect& area)
{
    QPainter painter(&surface());
    painter.fillRect(area, palette().color(QPalette::Window));
}

void PictureBox::fitToPicture()
{
    const QSize wanted = picture_.size() + QSize(2 * Border, 2 * Border);
    // The first picture always counts as a change of size: a picture whose
    // box happens to match the widget's starting size must still be laid out.
    if (wanted == size() && fittedOnce_)
        return;
    fittedOnce_ = true;
    resize(wanted);
    emit pictureResized();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    matchSurfaceToSize();
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.drawImage(QPoint(Border, Border), surface_);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QImage& PictureBox::surface()
{
    matchSurfaceToSize();
    return surface_;
}

void PictureBox::matchSurfaceToSize()
{
    // The surface grows with the box and keeps what was drawn on it.
    const QSize inner = innerSize();
    if (surface_.size() == inner)
        return;
    QImage grown(inner, QImage::Format_RGB32);
    grown.fill(palette().color(QPalette::Window));
    QPainter painter(&grown);
    painter.drawImage(QPoint(0, 0), surface_);
    painter.end();
    surface_ = std::move(grown);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QWidget::mousePressEvent(event);
}

} // namespace pictorn
