#pragma once

// Making one thumbnail, on any thread, and keeping made ones for paging back.

#include <QCache>
#include <QDateTime>
#include <QImage>
#include <QString>

namespace pictorn {

struct ThumbnailRequest {
    QString path;
    int size = 100;          // W
    bool fast = false;       // unsmoothed scaling, and the EXIF thumbnail when big enough
    qreal pixelRatio = 1.0;  // the canvas's device pixel ratio
};

struct Thumbnail {
    QImage image;   // at the drawn size times the pixel ratio; null when undecodable
    QSize drawn;    // logical size on the grid
};

// Opens, decodes and scales one picture for the grid. Safe on any thread.
Thumbnail MakeThumbnail(const ThumbnailRequest& request);

// Made thumbnails by path, size, mode and modification time, bounded in memory.
class ThumbnailCache {
public:
    explicit ThumbnailCache(qint64 maxBytes = 96LL * 1024 * 1024);

    // A kept thumbnail for the file as it is now, or nullptr.
    const Thumbnail* find(const ThumbnailRequest& request) const;
    void insert(const ThumbnailRequest& request, const Thumbnail& thumbnail);
    void clear() { cache_.clear(); }

private:
    static QString keyOf(const ThumbnailRequest& request);

    QCache<QString, Thumbnail> cache_; // cost in kilobytes
};

} // namespace pictorn
