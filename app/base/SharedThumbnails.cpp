#include "base/SharedThumbnails.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>

#include <QColorSpace>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QSet>

#include "base/Version.h"
#include "platform/FileSnapshot.h"
#include "platform/PrivateFolder.h"

namespace pictorn::sharedthumbnails {
namespace {

const QString UriKey = QStringLiteral("Thumb::URI");
const QString MTimeKey = QStringLiteral("Thumb::MTime");
const QString WidthKey = QStringLiteral("Thumb::Image::Width");
const QString HeightKey = QStringLiteral("Thumb::Image::Height");
constexpr const char* FailFolder = "fail";
constexpr const char* OwnFailFolder = PictornVersionedName;
// A file changed this recently may still be being written.
constexpr qint64 SettleNanoseconds = 2 * NanosecondsPerSecond;

QByteArray NameOf(const QByteArray& uri)
{
    return QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png";
}

// Caches found unsafe: each stays unused for the rest of the run.
QMutex RefusedLock;
QSet<QString> RefusedRoots;

bool IsRefused(const QString& root)
{
    const QMutexLocker lock(&RefusedLock);
    return RefusedRoots.contains(root);
}

void Checked(const QString& root, const PrivateFolder& folder)
{
    if (folder.refused()) {
        const QMutexLocker lock(&RefusedLock);
        RefusedRoots.insert(root);
    }
}

// Walks from the cache's home down the given folders, each checked: the home
// ($XDG_CACHE_HOME or ~/.cache) may be reached through the user's own
// symlinks, but must be the user's folder; the cache's folders are the
// user's, private, and never symlinks.
PrivateFolder OpenLevels(const QString& root, std::initializer_list<const char*> levels, bool create)
{
    if (IsRefused(root))
        return {};
    PrivateFolder folder = PrivateFolder::Open(QFileInfo(root).absolutePath(), create);
    for (const char* level : levels) {
        if (!folder.isOpen())
            break;
        folder = folder.openFolder(level, create);
    }
    Checked(root, folder);
    return folder;
}

// The largest PNG a thumbnail of this bucket can take: eight bytes a pixel
// (16-bit RGBA, not compressed at all) and room for its text.
qint64 LargestEntryBytes(int bucketSize)
{
    return 8LL * bucketSize * bucketSize + 1024 * 1024;
}

// True when every chunk of the PNG lies within the file and its compressed
// text and colour profile are small. The PNG library takes a chunk's length
// as given and allocates it, or what it inflates to, before it reads: a few
// hundred planted bytes could otherwise cost gigabytes.
bool ChunksFit(QFile& file)
{
    static constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
    constexpr qint64 LargestCompressedText = 16 * 1024; // all such chunks together
    constexpr int MostChunks = 4096;                    // a thumbnail has a few dozen
    if (file.read(8) != QByteArray(Signature, 8))
        return false;
    const qint64 size = file.size();
    qint64 compressed = 0;
    int chunks = 0;
    for (qint64 at = 8; at < size;) {
        if (++chunks > MostChunks)
            return false;
        uchar header[8];
        if (!file.seek(at) || file.read(reinterpret_cast<char*>(header), 8) != 8)
            return false;
        const qint64 length = (qint64(header[0]) << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
        const QByteArray type(reinterpret_cast<const char*>(header + 4), 4);
        if (length > size - at - 12)
            return false;
        if (type == "zTXt" || type == "iTXt" || type == "iCCP") {
            compressed += length;
            if (compressed > LargestCompressedText)
                return false;
        }
        if (type == "IEND")
            break;
        at += 12 + length;
    }
    return file.seek(0);
}

// True when the picture's size recorded in the entry has the entry's own
// shape, to within the rounding of any program that scaled it.
bool AgreesWith(QSize original, QSize entry)
{
    if (original.width() <= 0 || original.height() <= 0)
        return false;
    const qint64 crossed = qint64(entry.height()) * original.width() - qint64(entry.width()) * original.height();
    return std::abs(crossed) <= qint64(original.width()) + original.height();
}

// The entry if it is a PNG for this URI and modification time no larger than
// its bucket, and wanted (asked of its size before its pixels are decoded).
template <typename Wanted>
std::optional<QImage> ReadValid(const PrivateFolder& folder, const QByteArray& uri, qint64 modified, int bucketSize,
    Wanted wanted)
{
    // Only a regular file no larger than a thumbnail can be, never through a
    // symlink nor waiting on a FIFO or device.
    const std::unique_ptr<QFile> file = folder.openFile(NameOf(uri), LargestEntryBytes(bucketSize));
    if (!file)
        return std::nullopt;
    if (!ChunksFit(*file))
        return std::nullopt;
    QImageReader reader(file.get(), "png");
    if (!reader.canRead())
        return std::nullopt;
    const QSize size = reader.size();
    if (size.isEmpty() || size.width() > bucketSize || size.height() > bucketSize || !wanted(size))
        return std::nullopt;
    // Text before the pixels is seen without decoding them; text after them
    // (which the standard allows) only once they are read.
    const QString expectedUri = QString::fromLatin1(uri);
    const QString textUri = reader.text(UriKey);
    if (!textUri.isEmpty() && textUri != expectedUri)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull() || image.size() != size || image.text(UriKey) != expectedUri
        || image.text(MTimeKey) != QString::number(modified))
        return std::nullopt;
    // Another program may keep a 1-bit or 4-bit palette entry, which Qt's
    // smooth scaling turns into noise: the grid scales 32-bit pictures only.
    if (image.depth() < 8)
        image = image.convertToFormat(QImage::Format_ARGB32);
    return image;
}

// Writes the entry under a temporary name made readable by the user alone
// from its creation, then renames it into place.
bool WriteEntry(const PrivateFolder& folder, const QByteArray& uri, QImage image, qint64 modified, QSize original)
{
    image.setText(UriKey, QString::fromLatin1(uri));
    image.setText(MTimeKey, QString::number(modified));
    if (original.isValid() && !original.isEmpty()) {
        image.setText(WidthKey, QString::number(original.width()));
        image.setText(HeightKey, QString::number(original.height()));
    }
    image.setText(QStringLiteral("Software"), QString::fromLatin1(PictornNameAndVersion));
    // The entry holds the pixels the grid shows, without the photo's colour
    // profile, as other thumbnailers write theirs: a profile copied from a
    // photo made libpng warn each time the entry was read.
    image.setColorSpace(QColorSpace());
    return folder.writeFile(NameOf(uri), [&image](QIODevice& file) { return image.save(&file, "PNG"); });
}

// Whether a reader for the file's type is installed: a file whose type has
// none is not broken, and must not be recorded as such.
bool ReaderInstalledFor(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix == "wmf")
        return true; // the program's own player
    return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}

bool IsUnder(const QString& path, const QString& root)
{
    return !path.isEmpty() && !root.isEmpty() && path.startsWith(root + u'/');
}

} // namespace

QString CacheRoot()
{
    // Relative or empty values are to be ignored, as the XDG base directory
    // rules say: the cache never depends on the working folder.
    const QString configured = QFile::decodeName(qgetenv("XDG_CACHE_HOME"));
    const QString home = QDir::isAbsolutePath(configured) ? QDir::cleanPath(configured)
                                                          : QDir::homePath() + QStringLiteral("/.cache");
    return home + QStringLiteral("/thumbnails");
}

QByteArray UriOf(const QByteArray& nativePath)
{
    // Beside the unreserved bytes Qt keeps, g_filename_to_uri leaves these
    // as they are in a path; every other byte becomes an upper-case %XX.
    return "file://" + nativePath.toPercentEncoding("!$&'()*+,/:=@");
}

QString UriOf(const QString& absolutePath)
{
    return QString::fromLatin1(UriOf(QFile::encodeName(QDir::cleanPath(absolutePath))));
}

const Bucket* BucketFor(int longestSide)
{
    for (const Bucket& bucket : Buckets) {
        if (bucket.size >= longestSide)
            return &bucket;
    }
    return nullptr;
}

std::optional<SourceFile> SourceFile::Read(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const std::optional<FileSnapshot> snapshot = SnapshotReadableFile(absolute);
    if (!snapshot || IsInsideCache(absolute))
        return std::nullopt;
    return SourceFile { absolute, snapshot->size, snapshot->modifiedNs };
}

qint64 SourceFile::modifiedSeconds() const
{
    const qint64 seconds = modifiedNs / NanosecondsPerSecond;
    return modifiedNs % NanosecondsPerSecond < 0 ? seconds - 1 : seconds;
}

bool SourceFile::settled() const
{
    const std::optional<SourceFile> now = Read(path);
    return now && now->size == size && now->modifiedNs == modifiedNs
        && NowNanoseconds() - modifiedNs > SettleNanoseconds;
}

std::optional<Cached> Find(const QString& absolutePath, qint64 modified, int longestSide)
{
    const QByteArray uri = UriOf(QFile::encodeName(QDir::cleanPath(absolutePath)));
    const QString root = CacheRoot();
    const PrivateFolder thumbnails = OpenLevels(root, { "thumbnails" }, false);
    if (!thumbnails.isOpen())
        return std::nullopt;
    for (const Bucket& bucket : Buckets) {
        const PrivateFolder folder = thumbnails.openFolder(bucket.folder, false);
        Checked(root, folder);
        if (folder.refused())
            return std::nullopt;
        if (!folder.isOpen())
            continue;
        // A thumbnail smaller than its bucket is the whole picture, which
        // serves any cell; otherwise the bucket must be large enough.
        const auto serves = [&](QSize size) {
            return bucket.size >= longestSide || std::max(size.width(), size.height()) < bucket.size;
        };
        const std::optional<QImage> image = ReadValid(folder, uri, modified, bucket.size, serves);
        if (!image)
            continue;
        Cached cached { *image, QSize(image->text(WidthKey).toInt(), image->text(HeightKey).toInt()) };
        if (!AgreesWith(cached.original, cached.image.size()))
            cached.original = QSize();
        return cached;
    }
    return std::nullopt;
}

bool Store(const SourceFile& source, const QImage& thumbnail, QSize original)
{
    const Bucket* bucket = BucketFor(std::max(thumbnail.width(), thumbnail.height()));
    if (!bucket || thumbnail.isNull() || IsInsideCache(source.path) || !source.settled())
        return false;
    const PrivateFolder folder = OpenLevels(CacheRoot(), { "thumbnails", bucket->folder }, true);
    if (!folder.isOpen())
        return false;
    QImage image = thumbnail;
    image.setDevicePixelRatio(1.0);
    return WriteEntry(folder, UriOf(QFile::encodeName(source.path)), image, source.modifiedSeconds(), original);
}

bool StoreFailure(const SourceFile& source)
{
    if (IsInsideCache(source.path) || !ReaderInstalledFor(source.path) || !source.settled())
        return false;
    const PrivateFolder folder = OpenLevels(CacheRoot(), { "thumbnails", FailFolder, OwnFailFolder }, true);
    if (!folder.isOpen())
        return false;
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    return WriteEntry(folder, UriOf(QFile::encodeName(source.path)), mark, source.modifiedSeconds(), {});
}

bool IsKnownFailure(const QString& absolutePath, qint64 modified)
{
    const QByteArray uri = UriOf(QFile::encodeName(QDir::cleanPath(absolutePath)));
    const PrivateFolder folder = OpenLevels(CacheRoot(), { "thumbnails", FailFolder, OwnFailFolder }, false);
    return folder.isOpen() && ReadValid(folder, uri, modified, Buckets[0].size, [](QSize) { return true; }).has_value();
}

bool IsInsideCache(const QString& absolutePath)
{
    const QString root = QDir::cleanPath(CacheRoot());
    const QString path = QDir::cleanPath(absolutePath);
    if (IsUnder(path, root))
        return true;
    // Reached through a symlink: the real locations decide.
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    const QString realPath = QFileInfo(path).canonicalFilePath();
    return IsUnder(realPath, realRoot.isEmpty() ? root : realRoot);
}

} // namespace pictorn::sharedthumbnails
