#pragma once

// The thumbnail cache that desktop programs share (the freedesktop.org
// Thumbnail Managing Standard): PNG files under $XDG_CACHE_HOME/thumbnails,
// one folder per size, each named by the MD5 of its file's URI and carrying
// that URI and the file's modification time, so that a thumbnail made by
// Pictorn serves the file manager and the other way round.
//
// The cache is used only while every folder of it is a real folder owned by
// the user; anything else (a symlink, another account's folder) means no
// shared cache for the rest of the run, and thumbnails are made and shown all
// the same. Entries
// are opened without following symlinks or waiting on anything but a regular
// file of a thumbnail's size.

#include <optional>

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace pictorn::sharedthumbnails {

// The folders of the cache and the longest side of the thumbnails in each.
struct Bucket {
    const char* folder;
    int size;
};
inline constexpr Bucket Buckets[] = { { "normal", 128 }, { "large", 256 }, { "x-large", 512 }, { "xx-large", 1024 } };

// $XDG_CACHE_HOME/thumbnails when that variable is an absolute path, else
// ~/.cache/thumbnails.
QString CacheRoot();
// The file's URI as the cache names it, byte for byte what GLib's
// g_filename_to_uri gives: file:// and the path, every byte but the letters,
// digits, / and !$&'()*+,-.:=@_~ written as %XX.
QByteArray UriOf(const QByteArray& nativePath);
QString UriOf(const QString& absolutePath);
// The smallest bucket whose thumbnails are at least this large; nullptr when
// none is.
const Bucket* BucketFor(int longestSide);

// A picture file as the cache knows it, read once before its decode.
struct SourceFile {
    QString path; // absolute
    qint64 size = 0;
    qint64 modifiedNs = 0; // nanoseconds since the epoch

    // The file when it is a regular file (symlinks followed) that the user
    // can read, outside the cache; std::nullopt otherwise. The cache neither
    // looks up nor keeps anything for any other.
    static std::optional<SourceFile> Read(const QString& path);
    qint64 modifiedSeconds() const;
    // Still the same size and modification time, and last changed more than
    // two seconds ago: a file being written is never kept in the cache, since
    // the cache knows a file by its modification second alone.
    bool settled() const;
};

struct Cached {
    QImage image;   // upright, longest side at most the bucket's size
    QSize original; // the picture's own size when the entry says so, else empty
};

// The smallest valid thumbnail at least longestSide large (or the whole
// picture, when it is smaller): valid when it is a PNG no larger than its
// bucket that names this file and the modification time (seconds since the
// epoch) the file has now.
std::optional<Cached> Find(const QString& absolutePath, qint64 modified, int longestSide);

// Writes a thumbnail made from the file into the bucket that fits it,
// atomically, readable by the user alone, when the file has settled. False
// when nothing was written; nothing half-written is left.
bool Store(const SourceFile& source, const QImage& thumbnail, QSize original);

// Pictorn's own record that the file, as it is, cannot be made into a
// thumbnail (fail/pictorn-<version>/); kept only for a settled file whose type
// has a reader installed, so that installing one is not undone by the record.
bool StoreFailure(const SourceFile& source);
bool IsKnownFailure(const QString& absolutePath, qint64 modified);

// Files whose real location is inside the cache (symlinks resolved) are never
// given thumbnails of their own.
bool IsInsideCache(const QString& absolutePath);

} // namespace pictorn::sharedthumbnails
