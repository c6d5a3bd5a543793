#pragma once

// Decodes the picture the viewer will most likely show next on a worker
// thread while the current one is looked at, so that stepping to it only
// has to draw it. One picture is decoded ahead at a time; asking for
// another discards the earlier one, and a decode under way is never
// interrupted but its result is dropped.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include <QImage>
#include <QSize>
#include <QString>

#include "base/ImageFile.h"

class QThread;

namespace pictorn {

struct DecodedPicture {
    std::optional<ImageFile> file; // none when the file is no picture
    QImage pixels;                 // null when decoding failed
    bool ok() const { return file && !pixels.isNull(); }
};

// The picture as the viewer shows it in an area of this many device pixels:
// at natural size when it fits, else decoded straight to its fitted size.
DecodedPicture DecodeToShow(const QString& path, QSize area);

class PicturePrefetch {
public:
    PicturePrefetch();
    // Waits for a decode under way (one picture at most).
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // Starts decoding this file for this area, in place of anything asked before.
    void request(const QString& path, QSize area);
    // The picture decoded ahead for this file, waiting for it if its decode
    // is under way; nothing when it was not asked for or has not started
    // (the caller decodes it at once rather than queue behind another).
    std::optional<DecodedPicture> take(const QString& path);

private:
    struct Job {
        QString path;
        QSize area;
    };
    void work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Job> queued_; // asked for, not yet started
    std::optional<Job> wanted_; // the one being decoded, unless discarded since
    bool busy_ = false;         // a decode is under way
    std::optional<std::pair<QString, DecodedPicture>> done_;
    bool stopping_ = false;
    std::unique_ptr<QThread> thread_;
};

} // namespace pictorn
