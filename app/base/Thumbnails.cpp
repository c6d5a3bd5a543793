#include "base/Thumbnails.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <QFile>
#include <QFileInfo>

#include "base/ExifThumbnail.h"
#include "base/GridGeometry.h"
#include "base/ImageFile.h"
#include "base/SharedThumbnails.h"
#include "platform/RegularFile.h"

namespace pictorn {
namespace {

QSize OnDevice(QSize logical, qreal ratio)
{
    return { static_cast<int>(std::lround(logical.width() * ratio)),
        static_cast<int>(std::lround(logical.height() * ratio)) };
}

// The camera's own preview, upright, when it is at least as large as needed.
QImage EmbeddedPreview(const QString& path, QSize needed)
{
    const std::unique_ptr<QFile> file = OpenRegularFile(path);
    if (!file)
        return {};
    const ExifPreview preview = ReadExifPreview(file->read(ExifHeadBytes));
    if (preview.thumbnail.isEmpty())
        return {};
    QImage thumbnail;
    if (!thumbnail.loadFromData(preview.thumbnail, "JPEG"))
        return {};
    thumbnail = Upright(thumbnail, preview.orientation);
    if (thumbnail.width() < needed.width() || thumbnail.height() < needed.height())
        return {};
    return thumbnail;
}

// The image as the grid draws it, at the canvas's pixel ratio. A picture with
// transparent parts keeps them: the grid lays it over the cell's background
// when it draws it, so a change of that colour shows without decoding again.
Thumbnail Finished(Thumbnail thumbnail, qreal pixelRatio)
{
    if (!thumbnail.image.isNull()) {
        thumbnail.image = thumbnail.image.convertToFormat(
            thumbnail.image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        thumbnail.image.setDevicePixelRatio(pixelRatio);
    }
    return thumbnail;
}

} // namespace

Thumbnail MakeThumbnail(const ThumbnailRequest& request)
{
    namespace shared = sharedthumbnails;
    Thumbnail result;
    const Qt::TransformationMode mode = request.fast ? Qt::FastTransformation : Qt::SmoothTransformation;
    // The shared cache is asked for the file as it is before decoding starts,
    // and only for a regular file the user can read outside the cache itself;
    // what is made is kept there only if the file has not changed meanwhile.
    const std::optional<shared::SourceFile> source = shared::SourceFile::Read(request.path);
    const int longest = static_cast<int>(std::lround(request.size * request.pixelRatio));
    const shared::Bucket* bucket = source ? shared::BucketFor(longest) : nullptr;
    if (bucket && !request.reread) {
        if (const std::optional<shared::Cached> cached = shared::Find(source->path, source->modifiedSeconds(),
                longest)) {
            result.drawn = ThumbnailSize(cached->original.isEmpty() ? cached->image.size() : cached->original,
                request.size);
            if (!result.drawn.isEmpty())
                result.image = cached->image.scaled(OnDevice(result.drawn, request.pixelRatio), Qt::IgnoreAspectRatio,
                    mode);
            return Finished(std::move(result), request.pixelRatio);
        }
        if (shared::IsKnownFailure(source->path, source->modifiedSeconds()))
            return result;
    }

    const auto file = ImageFile::Open(request.path);
    if (!file) {
        if (bucket)
            shared::StoreFailure(*source);
        return result;
    }
    result.drawn = ThumbnailSize(file->naturalSize(), request.size);
    if (result.drawn.isEmpty())
        return result;

    const QSize device = OnDevice(result.drawn, request.pixelRatio);
    if (request.fast && file->isJpeg()) {
        const QImage preview = EmbeddedPreview(request.path, device);
        if (!preview.isNull())
            result.image = preview.scaled(device, Qt::IgnoreAspectRatio, mode);
    }
    if (result.image.isNull() && bucket) {
        // Decoded at the shared cache's size (the whole picture when it is
        // smaller), kept there for every program, then scaled for the grid.
        const QSize natural = file->naturalSize();
        const QSize kept = std::max(natural.width(), natural.height()) <= bucket->size
            ? natural
            : ThumbnailSize(natural, bucket->size);
        const QImage decoded = file->decodeExact(kept, Qt::SmoothTransformation);
        if (decoded.isNull()) {
            shared::StoreFailure(*source);
        } else {
            shared::Store(*source, decoded, natural);
            result.image = decoded.scaled(device, Qt::IgnoreAspectRatio, mode);
        }
    } else if (result.image.isNull()) {
        result.image = file->decodeExact(device, mode);
    }
    return Finished(std::move(result), request.pixelRatio);
}

ThumbnailCache::ThumbnailCache(qint64 maxBytes)
    : cache_(static_cast<int>(maxBytes / 1024))
{
}

FileStamp FileStamp::Of(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return { info.lastModified().toMSecsSinceEpoch(), info.size() };
}

QString ThumbnailCache::keyOf(const ThumbnailRequest& request, const FileStamp& stamp)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(request.path)
        .arg(request.size)
        .arg(request.fast ? 1 : 0)
        .arg(request.pixelRatio)
        .arg(stamp.modified)
        .arg(stamp.size);
}

const Thumbnail* ThumbnailCache::find(const ThumbnailRequest& request, const FileStamp& stamp) const
{
    return cache_.object(keyOf(request, stamp));
}

void ThumbnailCache::insert(const ThumbnailRequest& request, const FileStamp& stamp, const Thumbnail& thumbnail)
{
    if (thumbnail.image.isNull())
        return; // a file that cannot be decoded now may be fixed before the next paint
    const qint64 kilobytes = thumbnail.image.sizeInBytes() / 1024 + 1;
    cache_.insert(keyOf(request, stamp), new Thumbnail(thumbnail), static_cast<int>(kilobytes));
}

} // namespace pictorn
