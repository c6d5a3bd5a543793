#include "base/ImageFile.h"

#include <utility>

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include "WmfPicture.h"
#include "platform/RegularFile.h"

namespace pictorn {
namespace {

bool SwapsAxes(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// Qt's smooth scaling turns a shrunken 1-bit image back into a black-and-white
// bitmap, so a red picture comes out black or as noise: such pictures are
// widened to 32 bits before anything scales them.
QImage WithoutPackedPixels(QImage image)
{
    if (image.isNull() || image.depth() >= 8)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace

std::optional<ImageFile> ImageFile::Open(const QString& path)
{
    std::unique_ptr<QFile> file = OpenRegularFile(path);
    if (!file)
        return std::nullopt;

    ImageFile image;
    image.path_ = path;

    if (WmfPicture::LooksLikeWmf(file->peek(64))) {
        // Read through the player's own reader, which refuses a file too
        // large to be a metafile before taking it into memory.
        auto metafile = WmfPicture::FromDevice(*file);
        if (!metafile)
            return std::nullopt;
        image.naturalSize_ = metafile->naturalSize();
        image.storedSize_ = image.naturalSize_;
        image.metafile_ = std::make_shared<const WmfPicture>(std::move(*metafile));
        return image;
    }

    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    // canRead() first: some readers (ICO) answer it only before anything
    // else has been asked of them.
    if (!reader.canRead())
        return std::nullopt;
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return std::nullopt;
    image.storedSize_ = stored;
    image.turned_ = SwapsAxes(reader.transformation());
    image.jpeg_ = reader.format() == "jpeg";
    image.naturalSize_ = image.turned_ ? stored.transposed() : stored;
    image.kept_.file = std::move(file);
    return image;
}

ImageFile::ImageFile(const ImageFile&) = default;
ImageFile& ImageFile::operator=(const ImageFile&) = default;
ImageFile::ImageFile(ImageFile&&) noexcept = default;
ImageFile& ImageFile::operator=(ImageFile&&) noexcept = default;
ImageFile::~ImageFile() = default;

QImage ImageFile::decode(const QSize& size) const
{
    if (size.isEmpty())
        return decodeExact({});
    return decodeExact(naturalSize_.scaled(size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
}

QImage ImageFile::decodeExact(const QSize& size, Qt::TransformationMode mode) const
{
    const QSize wanted = size.isEmpty() ? naturalSize_ : size;
    if (metafile_)
        return metafile_->toImage(wanted);

    // The file Open read, once; after that opened again the same way, since
    // the name may have been given to a FIFO meanwhile.
    std::unique_ptr<QFile> file = std::move(kept_.file);
    if (!file || !file->seek(0))
        file = OpenRegularFile(path_);
    if (!file)
        return {};
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    if (jpeg_ && wanted != naturalSize_) {
        // libjpeg decodes at 1/2, 1/4 or 1/8 for little more than the cost of
        // reading; take the smallest scale that still covers the wanted size.
        // The reader scales before it turns the picture upright.
        const QSize storedWanted = turned_ ? wanted.transposed() : wanted;
        for (int denominator : { 8, 4, 2 }) {
            const QSize reduced((storedSize_.width() + denominator - 1) / denominator,
                (storedSize_.height() + denominator - 1) / denominator);
            if (reduced.width() >= storedWanted.width() && reduced.height() >= storedWanted.height()) {
                reader.setScaledSize(reduced);
                break;
            }
        }
    }
    QImage decoded = WithoutPackedPixels(reader.read());
    if (decoded.isNull() || decoded.size() == wanted)
        return decoded;
    return decoded.scaled(wanted, Qt::IgnoreAspectRatio, mode);
}

void ImageFile::draw(QPainter& painter, const QRectF& target, Qt::TransformationMode mode) const
{
    if (metafile_) {
        metafile_->render(painter, target); // vectors, sharp at the device's resolution
        return;
    }
    const QSize onDevice = painter.deviceTransform().mapRect(target).size().toSize();
    const QImage picture = decode(onDevice.boundedTo(naturalSize_).expandedTo(QSize(1, 1)));
    if (picture.isNull())
        return;
    const QPainter::RenderHints hints = painter.renderHints();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, mode == Qt::SmoothTransformation);
    painter.drawImage(target, picture);
    painter.setRenderHints(hints);
}

} // namespace pictorn
