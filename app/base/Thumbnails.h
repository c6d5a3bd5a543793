#pragma once

// Making one thumbnail, on any thread, and keeping made ones for paging back.

#include <QCache>
#include <QDateTime>
#include <QImage>
#include <QString>

namespace pictorn {

struct ThumbnailRequest {
    QString path;
    int size = 100;         // W
    bool fast = false;      // unsmoothed scaling, and the EXIF thumbnail when big enough
    qreal pixelRatio = 1.0; // the canvas's device pixel ratio
    bool reread = false;    // decode even when the shared cache holds a thumbnail
};

struct Thumbnail {
    QImage image; // at the drawn size times the pixel ratio; null when undecodable
    QSize drawn;  // logical size on the grid
};

// Opens, decodes and scales one picture for the grid. Safe on any thread.
Thumbnail MakeThumbnail(const ThumbnailRequest& request);

// A file's modification time and size, read once. A thumbnail is kept under
// the stamp read before its decode began, so a file that changes while it is
// decoded is decoded again the next time.
struct FileStamp {
    qint64 modified = 0; // milliseconds since the epoch
    qint64 size = -1;    // -1: the file was not there

    static FileStamp Of(const QString& path);
    bool operator==(const FileStamp&) const = default;
};

// Made thumbnails by path, size, mode and file stamp, bounded in memory.
class ThumbnailCache {
public:
    explicit ThumbnailCache(qint64 maxBytes = 96LL * 1024 * 1024);

    // A kept thumbnail for the file with that stamp, or nullptr.
    const Thumbnail* find(const ThumbnailRequest& request, const FileStamp& stamp) const;
    // Keeps a thumbnail under the stamp its file had before the decode began.
    void insert(const ThumbnailRequest& request, const FileStamp& stamp, const Thumbnail& thumbnail);
    void clear() { cache_.clear(); }

private:
    static QString keyOf(const ThumbnailRequest& request, const FileStamp& stamp);

    QCache<QString, Thumbnail> cache_; // cost in kilobytes
};

} // namespace pictorn
