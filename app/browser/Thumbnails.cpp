/*
 * Turns a picture request into a scaled image and keeps finished images in a cache with a bounded
 * total cost. The request's size fixes the drawn size first, and the pixel ratio then gives the
 * device size that both image sources are scaled to. Fast JPEG requests try the camera's embedded
 * preview, and a full decode follows whenever that gives nothing. The cache is separate from the
 * making: its caller looks up before and inserts after.
 */
#include "browser/Thumbnails.h"

#include <cmath>

#include <QFile>
#include <QFileInfo>

#include "base/ExifThumbnail.h"
#include "base/GridGeometry.h"
#include "base/ImageFile.h"

namespace pictorn {
namespace {

// Rounds each side to the nearest pixel: 75 x 100 at ratio 1.25 gives 94 x 125.
QSize OnDevice(QSize logical, qreal ratio)
{
    return { static_cast<int>(std::lround(logical.width() * ratio)),
        static_cast<int>(std::lround(logical.height() * ratio)) };
}

// The camera's own preview, upright, when it is at least as large as needed.
QImage EmbeddedPreview(const QString& path, QSize needed)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const ExifPreview preview = ReadExifPreview(file.read(ExifHeadBytes));
    if (preview.thumbnail.isEmpty())
        return {};
    QImage thumbnail;
    if (!thumbnail.loadFromData(preview.thumbnail, "JPEG"))
        return {};
    // Turned before the size test because needed is measured upright: a 160 x 120 preview with a
    // quarter turn counts as 120 x 160.
    thumbnail = Upright(thumbnail, preview.orientation);
    if (thumbnail.width() < needed.width() || thumbnail.height() < needed.height())
        return {};
    return thumbnail;
}

} // namespace

Thumbnail MakeThumbnail(const ThumbnailRequest& request)
{
    Thumbnail result;
    const auto file = ImageFile::Open(request.path);
    if (!file)
        return result;
    // Set before decoding, so a picture whose decode fails still reports its grid size beside a
    // null image.
    result.drawn = ThumbnailSize(file->naturalSize(), request.size);
    if (result.drawn.isEmpty())
        return result;

    const QSize device = OnDevice(result.drawn, request.pixelRatio);
    const Qt::TransformationMode mode = request.fast ? Qt::FastTransformation : Qt::SmoothTransformation;
    if (request.fast && file->isJpeg()) {
        const QImage preview = EmbeddedPreview(request.path, device);
        if (!preview.isNull())
            result.image = preview.scaled(device, Qt::IgnoreAspectRatio, mode);
    }
    if (result.image.isNull())
        result.image = file->decodeExact(device, mode);
    if (!result.image.isNull()) {
        result.image = result.image.convertToFormat(QImage::Format_RGB32);
        result.image.setDevicePixelRatio(request.pixelRatio);
    }
    return result;
}

ThumbnailCache::ThumbnailCache(qint64 maxBytes)
    : cache_(static_cast<int>(maxBytes / 1024))
{
}

QString ThumbnailCache::keyOf(const ThumbnailRequest& request)
{
    // The file's time and length are read at each lookup, so an edited file misses and its old
    // entry simply ages out.
    const QFileInfo info(request.path);
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(request.path)
        .arg(request.size)
        .arg(request.fast ? 1 : 0)
        .arg(request.pixelRatio)
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(info.size());
}

const Thumbnail* ThumbnailCache::find(const ThumbnailRequest& request) const
{
    // The cache owns the result and a later insert may evict it, so copy it before inserting.
    return cache_.object(keyOf(request));
}

void ThumbnailCache::insert(const ThumbnailRequest& request, const Thumbnail& thumbnail)
{
    if (thumbnail.image.isNull())
        return; // a file that cannot be decoded now may be fixed before the next paint
    // Adding one keeps tiny images from costing nothing: 30000 bytes count as 30.
    const qint64 kilobytes = thumbnail.image.sizeInBytes() / 1024 + 1;
    cache_.insert(keyOf(request), new Thumbnail(thumbnail), static_cast<int>(kilobytes));
}

} // namespace pictorn
