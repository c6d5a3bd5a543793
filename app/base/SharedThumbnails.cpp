#include "base/SharedThumbnails.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace pictorn::sharedthumbnails {
namespace {

const QString UriKey = QStringLiteral("Thumb::URI");
const QString MTimeKey = QStringLiteral("Thumb::MTime");
const QString WidthKey = QStringLiteral("Thumb::Image::Width");
const QString HeightKey = QStringLiteral("Thumb::Image::Height");
const QString FailFolder = QStringLiteral("fail/pictorn-2.502");

QString NameOf(const QString& uri)
{
    return QString::fromLatin1(QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex())
        + QStringLiteral(".png");
}

// Makes the folder and any missing parent readable by the user alone, as the
// cache and the XDG base folders must be.
bool MakePrivateFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists() || !MakePrivateFolder(info.absolutePath()))
        return false;
    return QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) || QFileInfo(path).isDir();
}

// The entry if it is a PNG for this URI and modification time.
std::optional<QImage> ReadValid(const QString& file, const QString& uri, qint64 modified)
{
    QImageReader reader(file, "png");
    if (!reader.canRead())
        return std::nullopt;
    // Text before the pixels is seen without decoding them; text after them
    // (which the standard allows) only once they are read.
    if (!reader.text(UriKey).isEmpty() && reader.text(UriKey) != uri)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull() || image.text(UriKey) != uri || image.text(MTimeKey) != QString::number(modified))
        return std::nullopt;
    return image;
}

bool WriteEntry(const QString& folder, const QString& uri, QImage image, qint64 modified, QSize original)
{
    if (!MakePrivateFolder(folder))
        return false;
    image.setText(UriKey, uri);
    image.setText(MTimeKey, QString::number(modified));
    if (original.isValid() && !original.isEmpty()) {
        image.setText(WidthKey, QString::number(original.width()));
        image.setText(HeightKey, QString::number(original.height()));
    }
    image.setText(QStringLiteral("Software"), QStringLiteral("Pictorn 2.502"));
    const QString path = QDir(folder).filePath(NameOf(uri));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG"))
        return false;
    if (!file.commit())
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

QString CacheRoot()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("thumbnails"));
}

QString UriOf(const QString& absolutePath)
{
    return QString::fromLatin1(QUrl::fromLocalFile(QDir::cleanPath(absolutePath)).toEncoded());
}

const Bucket* BucketFor(int longestSide)
{
    for (const Bucket& bucket : Buckets) {
        if (bucket.size >= longestSide)
            return &bucket;
    }
    return nullptr;
}

std::optional<Cached> Find(const QString& absolutePath, qint64 modified, int longestSide)
{
    const QString uri = UriOf(absolutePath);
    const QDir root(CacheRoot());
    for (const Bucket& bucket : Buckets) {
        const std::optional<QImage> image
            = ReadValid(root.filePath(QLatin1String(bucket.folder) + u'/' + NameOf(uri)), uri, modified);
        if (!image)
            continue;
        Cached cached { *image, QSize(image->text(WidthKey).toInt(), image->text(HeightKey).toInt()) };
        // Smaller than the bucket means the whole picture is smaller still.
        const bool whole = std::max(image->width(), image->height()) < bucket.size;
        if (bucket.size >= longestSide || whole)
            return cached;
    }
    return std::nullopt;
}

bool Store(const QString& absolutePath, qint64 modified, const QImage& thumbnail, QSize original)
{
    const Bucket* bucket = BucketFor(std::max(thumbnail.width(), thumbnail.height()));
    if (!bucket || thumbnail.isNull() || IsInsideCache(absolutePath))
        return false;
    QImage image = thumbnail;
    image.setDevicePixelRatio(1.0);
    return WriteEntry(QDir(CacheRoot()).filePath(QLatin1String(bucket->folder)), UriOf(absolutePath), image,
        modified, original);
}

bool StoreFailure(const QString& absolutePath, qint64 modified)
{
    if (IsInsideCache(absolutePath))
        return false;
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    return WriteEntry(QDir(CacheRoot()).filePath(FailFolder), UriOf(absolutePath), mark, modified, {});
}

bool IsKnownFailure(const QString& absolutePath, qint64 modified)
{
    const QString uri = UriOf(absolutePath);
    return ReadValid(QDir(CacheRoot()).filePath(FailFolder + u'/' + NameOf(uri)), uri, modified).has_value();
}

bool IsInsideCache(const QString& absolutePath)
{
    const QString root = QDir::cleanPath(CacheRoot()) + u'/';
    return QDir::cleanPath(absolutePath).startsWith(root);
}

} // namespace pictorn::sharedthumbnails
