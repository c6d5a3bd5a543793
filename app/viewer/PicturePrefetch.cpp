/*
 * Runs a single worker thread that decodes one picture ahead of need. request() puts a job in
 * queued_, work() moves it to wanted_ while decoding and then to done_, and take() hands the
 * result over once. The fields between them are guarded by mutex_, and changed_ wakes both the
 * worker and a waiting take().
 */
#include "viewer/PicturePrefetch.h"

#include <utility>

#include <QThread>

#include "base/Form2Layout.h"

namespace pictorn {

DecodedPicture DecodeToShow(const QString& path, QSize area)
{
    DecodedPicture decoded;
    decoded.file = ImageFile::Open(path);
    if (!decoded.file)
        return decoded;
    const QSize natural = decoded.file->naturalSize();
    // expandedTo keeps both sides at least one pixel: a fitted size of 400x0 becomes 400x1. An
    // empty area gives nothing to fit to, so the picture is decoded in full.
    decoded.pixels = LargerThan(natural, area) && !area.isEmpty()
        ? decoded.file->decodeExact(FittedPictureSize(natural, area).expandedTo(QSize(1, 1)))
        : decoded.file->decode();
    return decoded;
}

PicturePrefetch::PicturePrefetch()
    : thread_(QThread::create([this] { work(); }))
{
    thread_->start(QThread::LowPriority);
}

PicturePrefetch::~PicturePrefetch()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queued_.reset();
        wanted_.reset();
    }
    // The worker must have ended before the mutex and the fields it uses are destroyed.
    changed_.notify_all();
    thread_->wait();
}

void PicturePrefetch::request(const QString& path, QSize area)
{
    {
        const std::lock_guard lock(mutex_);
        if (done_ && done_->first == path)
            return;
        if (busy_ && wanted_ && wanted_->path == path && wanted_->area == area)
            return;
        // Clearing wanted_ makes the worker drop the decode it is busy with.
        done_.reset();
        wanted_.reset();
        queued_ = Job { path, area };
    }
    changed_.notify_all();
}

std::optional<DecodedPicture> PicturePrefetch::take(const QString& path)
{
    std::unique_lock lock(mutex_);
    if (queued_ && queued_->path == path) {
        queued_.reset();
        return std::nullopt;
    }
    if (busy_ && wanted_ && wanted_->path == path)
        changed_.wait(lock, [this] { return !busy_; });
    std::optional<DecodedPicture> result;
    if (done_ && done_->first == path)
        result = std::move(done_->second);
    done_.reset();
    return result;
}

void PicturePrefetch::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || queued_.has_value(); });
        if (stopping_)
            return;
        const Job job = *std::exchange(queued_, std::nullopt);
        wanted_ = job;
        busy_ = true;
        // Decoding runs unlocked so that request() and take() need not wait for it.
        lock.unlock();
        DecodedPicture decoded = DecodeToShow(job.path, job.area);
        lock.lock();
        busy_ = false;
        // Asked for something else meanwhile: the result is dropped.
        if (wanted_ && wanted_->path == job.path)
            done_ = std::make_pair(job.path, std::move(decoded));
        wanted_.reset();
        changed_.notify_all();
    }
}

} // namespace pictorn
