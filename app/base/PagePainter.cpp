#include "base/PagePainter.h"

#include <optional>

#include <QThread>

namespace pictorn {
namespace {

constexpr int FarFilesInFlight = 16;

} // namespace

PagePainter::PagePainter(QObject* parent)
    : PagePainter(MakeThumbnail, parent)
{
}

PagePainter::PagePainter(Decoder decode, QObject* parent)
    : QObject(parent)
    , decode_(std::move(decode))
{
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

PagePainter::~PagePainter()
{
    abandon();
    // The decodes still running answer through queued calls, which are
    // discarded with this object.
    pool_.waitForDone();
}

int PagePainter::lookahead() const
{
    return 2 * pool_.maxThreadCount() + 1;
}

ThumbnailRequest PagePainter::requestFor(int cell) const
{
    return { page_.paths[static_cast<size_t>(cell)], page_.size, page_.fast, page_.pixelRatio, page_.reread };
}

void PagePainter::start(Page page)
{
    abandon();
    page_ = std::move(page);
    pool_.setMaxThreadCount(
        page_.far ? std::max(FarFilesInFlight, QThread::idealThreadCount()) : std::max(1, QThread::idealThreadCount()));
    painting_ = true;
    requestAhead();
    scheduleStep();
}

void PagePainter::abandon()
{
    ++generation_;
    dropped_->store(true);
    dropped_ = std::make_shared<std::atomic<bool>>(false);
    pool_.clear();
    painting_ = false;
    ready_.clear();
    next_ = 0;
    requested_ = 0;
}

void PagePainter::requestAhead()
{
    const int cells = static_cast<int>(page_.paths.size());
    const int limit = std::min(cells, next_ + lookahead());
    for (; requested_ < limit; ++requested_) {
        const int cell = requested_;
        const ThumbnailRequest request = requestFor(cell);
        const quint64 generation = generation_;
        // Everything that touches the file runs on the worker, also the look
        // at its time and size for the kept thumbnails: on a slow disk each
        // is a round trip the window must not wait for.
        pool_.start([this, dropped = dropped_, generation, cell, request] {
            if (dropped->load())
                return;
            // Read before the decode: a file written meanwhile is not kept as it is now.
            const FileStamp stamp = FileStamp::Of(request.path);
            std::optional<Thumbnail> kept;
            {
                const std::lock_guard lock(cacheMutex_);
                if (const Thumbnail* found = cache_.find(request, stamp))
                    kept = *found;
            }
            const bool decoded = !kept;
            Thumbnail thumbnail = kept ? std::move(*kept) : decode_(request);
            QMetaObject::invokeMethod(
                this,
                [this, generation, cell, request, stamp, thumbnail, decoded] {
                    accept(generation, cell, request, stamp, thumbnail, decoded);
                },
                Qt::QueuedConnection);
        });
    }
}

void PagePainter::clearCache()
{
    const std::lock_guard lock(cacheMutex_);
    cache_.clear();
}

void PagePainter::accept(quint64 generation, int cell, const ThumbnailRequest& request, const FileStamp& stamp,
    const Thumbnail& thumbnail, bool decoded)
{
    if (generation != generation_ || !painting_)
        return; // a page that was dropped: never drawn into another
    if (decoded) {
        const std::lock_guard lock(cacheMutex_);
        cache_.insert(request, stamp, thumbnail);
    }
    ready_[cell] = thumbnail;
    if (cell == next_)
        scheduleStep();
}

void PagePainter::scheduleStep()
{
    if (stepQueued_)
        return;
    stepQueued_ = true;
    // The step works on whatever page is current when it runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            stepQueued_ = false;
            step();
        },
        Qt::QueuedConnection);
}

void PagePainter::step()
{
    if (!painting_)
        return;
    if (next_ >= static_cast<int>(page_.paths.size())) {
        painting_ = false;
        emit finished(true);
        return;
    }
    if (shouldStop && shouldStop()) {
        abandon();
        emit finished(false);
        return;
    }
    const auto found = ready_.find(next_);
    if (found == ready_.end())
        return; // its decode is on the way and schedules the next step

    const quint64 generation = generation_;
    const Thumbnail thumbnail = std::move(found->second);
    ready_.erase(found);
    const int cell = next_++;
    if (drawCell)
        drawCell(cell, thumbnail);
    if (generation != generation_)
        return; // drawing the cell started another page
    requestAhead();
    scheduleStep();
}

} // namespace pictorn
