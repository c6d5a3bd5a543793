/*
 * Reads a picture's dimensions on opening and decodes its pixels only on request. An object holds
 * the path and sizes but no pixels, so each decode reads the file again and gives a null image if
 * that fails. Drawing goes through decode at the size the painter's device needs.
 */
#include "core/ImageFile.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>


namespace pictorn {
namespace {

// The quarter-turn flag is also part of the 270 degree value, so both turns, mirrored or not,
// match; a half turn does not.
bool SwapsAxes(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

} // namespace

std::optional<ImageFile> ImageFile::Open(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;

    ImageFile image;
    image.path_ = path;

    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!reader.canRead() || !stored.isValid() || stored.isEmpty())
        return std::nullopt;
    image.storedSize_ = stored;
    image.turned_ = SwapsAxes(reader.transformation());
    image.naturalSize_ = image.turned_ ? stored.transposed() : stored;
    return image;
}

ImageFile::ImageFile(const ImageFile&) = default;
ImageFile& ImageFile::operator=(const ImageFile&) = default;
ImageFile::ImageFile(ImageFile&&) noexcept = default;
ImageFile& ImageFile::operator=(ImageFile&&) noexcept = default;
ImageFile::~ImageFile() = default;

QImage ImageFile::decode(const QSize& size) const
{
    // An empty size means full size. The lower bound keeps thin pictures visible: 4000 x 10 fitted
    // into 100 x 100 would be 100 x 0 and becomes 100 x 1.
    const QSize wanted = size.isEmpty() ? naturalSize_
                                        : naturalSize_.scaled(size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));

    QImageReader reader(path_);
    reader.setAutoTransform(true);
    if (wanted != naturalSize_) {
        // The reader scales before it turns the picture upright.
        reader.setScaledSize(turned_ ? wanted.transposed() : wanted);
    }
    QImage decoded = reader.read();
    return decoded;
}

void ImageFile::draw(QPainter& painter, const QRectF& target, Qt::TransformationMode mode) const
{
    const QSize onDevice = painter.deviceTransform().mapRect(target).size().toSize();
    // Never decodes above the natural size; drawImage does any enlarging. The one-pixel minimum
    // matters because decode takes an empty size as a request for the full picture.
    const QImage picture = decode(onDevice.boundedTo(naturalSize_).expandedTo(QSize(1, 1)));
    if (picture.isNull())
        return;
    const QPainter::RenderHints hints = painter.renderHints();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, mode == Qt::SmoothTransformation);
    painter.drawImage(target, picture);
    painter.setRenderHints(hints);
}

} // namespace pictorn
