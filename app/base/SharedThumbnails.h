#pragma once

// The thumbnail cache that desktop programs share (the freedesktop.org
// Thumbnail Managing Standard): PNG files under $XDG_CACHE_HOME/thumbnails,
// one folder per size, each named by the MD5 of its file's URI and carrying
// that URI and the file's modification time, so that a thumbnail made by
// Pictorn serves the file manager and the other way round.

#include <optional>

#include <QImage>
#include <QSize>
#include <QString>

namespace pictorn::sharedthumbnails {

// The folders of the cache and the longest side of the thumbnails in each.
struct Bucket {
    const char* folder;
    int size;
};
inline constexpr Bucket Buckets[] = { { "normal", 128 }, { "large", 256 }, { "x-large", 512 },
    { "xx-large", 1024 } };

// $XDG_CACHE_HOME/thumbnails, or ~/.cache/thumbnails.
QString CacheRoot();
// The file's URI as the cache names it: file:// and the percent-encoded path.
QString UriOf(const QString& absolutePath);
// The smallest bucket whose thumbnails are at least this large; nullptr when
// none is.
const Bucket* BucketFor(int longestSide);

struct Cached {
    QImage image;  // upright, longest side at most the bucket's size
    QSize original; // the picture's own size when the entry says so, else empty
};

// The smallest valid thumbnail at least longestSide large (or the whole
// picture, when it is smaller): valid when it names this file and the
// modification time (seconds since the epoch) the file has now.
std::optional<Cached> Find(const QString& absolutePath, qint64 modified, int longestSide);

// Writes a thumbnail (made from the file as it was at `modified`) into the
// bucket that fits it, atomically, readable by the user alone. False when
// the cache cannot be written; nothing half-written is left.
bool Store(const QString& absolutePath, qint64 modified, const QImage& thumbnail, QSize original);

// Pictorn's own record that the file, as it was at `modified`, cannot be
// made into a thumbnail (fail/pictorn-<version>/).
bool StoreFailure(const QString& absolutePath, qint64 modified);
bool IsKnownFailure(const QString& absolutePath, qint64 modified);

// Files inside the cache itself are never given thumbnails.
bool IsInsideCache(const QString& absolutePath);

} // namespace pictorn::sharedthumbnails
