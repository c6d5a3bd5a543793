#include "viewer/PictureBox.h"

#include <cmath>

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include "base/Form2Layout.h"
#include "base/ImageFile.h"

namespace pictorn {
namespace {

// Logical pixels that hold this many device pixels: a part of one still
// needs a whole one. The allowance keeps a ratio that binary fractions cannot
// hold exactly (1.1) from adding a pixel to a length it divides.
int LogicalLength(int devicePixels, qreal ratio)
{
    return static_cast<int>(std::ceil(devicePixels / ratio - 1e-6));
}

QSize DevicePixels(QSize logical, qreal ratio)
{
    return (QSizeF(logical) * ratio).toSize();
}

PictureBox::FileStamp StampOf(const QString& path)
{
    const QFileInfo info(path);
    return { info.size(), info.lastModified().toMSecsSinceEpoch() };
}

QImage DecodeWithin(const ImageFile& file, QSize limit)
{
    if (limit.isEmpty() || !LargerThan(file.naturalSize(), limit))
        return file.decode();
    return file.decodeExact(FittedPictureSize(file.naturalSize(), limit).expandedTo(QSize(1, 1)));
}

} // namespace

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
    // The viewer names the file it has just loaded once more when it lays
    // itself out; decoding a large photo twice would double the wait. A file
    // written since is decoded anew.
    const FileStamp stamp = StampOf(path);
    const bool same = file_ && file_->path() == path && naturalSize_ == file->naturalSize() && stamp == stamp_
        && !picture_.isNull();
    if (!same) {
        QImage decoded = DecodeWithin(*file, decodeLimit_);
        if (decoded.isNull())
            return false;
        picture_ = std::move(decoded);
    }
    adoptFile(*file);
    stamp_ = stamp;
    return true;
}

void PictureBox::adoptPicture(const ImageFile& file, QImage decoded)
{
    picture_ = std::move(decoded);
    adoptFile(file);
    stamp_ = StampOf(file.path());
}

void PictureBox::adoptFile(const ImageFile& file)
{
    file_ = std::make_shared<const ImageFile>(file);
    naturalSize_ = file.naturalSize();
    if (autoSize_)
        fitToPicture();
}

bool PictureBox::ensureDecoded(QSize wanted, bool zooming)
{
    if (!file_)
        return !picture_.isNull();
    wanted = wanted.boundedTo(naturalSize_);
    if (!picture_.isNull() && picture_.width() >= wanted.width() && picture_.height() >= wanted.height())
        return true;
    // Zooming on past half size would decode again at every step: the
    // whole picture is decoded once instead. A file gone since keeps the
    // fewer pixels already held.
    if (zooming && (wanted.width() * 2 > naturalSize_.width() || wanted.height() * 2 > naturalSize_.height()))
        wanted = naturalSize_;
    QImage decoded = file_->decodeExact(wanted.expandedTo(QSize(1, 1)));
    if (!decoded.isNull())
        picture_ = std::move(decoded);
    return !picture_.isNull();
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
    if (on && !naturalSize_.isEmpty())
        fitToPicture();
}

QSize PictureBox::innerSize() const
{
    return { std::max(0, width() - 2 * Border), std::max(0, height() - 2 * Border) };
}

QSize PictureBox::innerPixels() const
{
    if (autoSize_ && !naturalSize_.isEmpty())
        return naturalSize_;
    return DevicePixels(innerSize(), pixelRatio());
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
    UseDevicePixels(painter);
    painter.fillRect(area, palette().color(QPalette::Window));
}

void PictureBox::UseDevicePixels(QPainter& painter)
{
    const qreal ratio = painter.device()->devicePixelRatio();
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
}

void PictureBox::fitToPicture()
{
    const qreal ratio = pixelRatio();
    const QSize wanted(LogicalLength(naturalSize_.width(), ratio) + 2 * Border,
        LogicalLength(naturalSize_.height(), ratio) + 2 * Border);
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
    // The surface follows the box and the screen's ratio and keeps what was
    // drawn on it.
    const qreal ratio = pixelRatio();
    const QSize pixels = DevicePixels(innerSize(), ratio);
    // An empty surface has no ratio of its own to compare.
    if (surface_.size() == pixels && (pixels.isEmpty() || surface_.devicePixelRatio() == ratio))
        return;
    QImage grown(pixels, QImage::Format_RGB32);
    if (!grown.isNull()) {
        grown.setDevicePixelRatio(ratio);
        grown.fill(palette().color(QPalette::Window));
        QPainter painter(&grown);
        painter.drawImage(QPoint(0, 0), surface_);
    }
    surface_ = std::move(grown);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QWidget::mousePressEvent(event);
}

} // namespace pictorn
