#include "browser/PagePainter.h"

#include <QThread>

namespace pictorn {
namespace {

// Decoded pictures waiting to be drawn, at most; keeps memory flat on pages of huge photos.
int Lookahead(int threads)
{
    return 2 * threads + 1;
}

} // namespace

PagePainter::PagePainter(QObject* parent)
    : QObject(parent)
{
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

PagePainter::~PagePainter()
{
    abandon();
    pool_.waitForDone();
}

ThumbnailRequest PagePainter::requestFor(int cell) const
{
    return { page_.paths[static_cast<size_t>(cell)], page_.size, page_.fast, page_.pixelRatio };
}

void PagePainter::start(Page page)
{
    abandon();
    page_ = std::move(page);
    painting_ = true;
    requestAhead();
    scheduleStep();
}

void PagePainter::abandon()
{
    ++generation_;
    pool_.clear();
    painting_ = false;
    ready_.clear();
    next_ = 0;
    requested_ = 0;
}

void PagePainter::requestAhead()
{
    const int cells = static_cast<int>(page_.paths.size());
    const int limit = std::min(cells, next_ + Lookahead(pool_.maxThreadCount()));
    for (; requested_ < limit; ++requested_) {
        const int cell = requested_;
        const ThumbnailRequest request = requestFor(cell);
        if (const Thumbnail* kept = cache_.find(request)) {
            ready_[cell] = *kept;
            continue;
        }
        const quint64 generation = generation_;
        pool_.start([this, generation, cell, request] {
            Thumbnail thumbnail = MakeThumbnail(request);
            QMetaObject::invokeMethod(this, [this, generation, cell, thumbnail] {
                accept(generation, cell, thumbnail);
            }, Qt::QueuedConnection);
        });
    }
}

void PagePainter::accept(quint64 generation, int cell, const Thumbnail& thumbnail)
{
    if (generation != generation_ || !painting_)
        return; // a page that was dropped: never drawn into another
    cache_.insert(requestFor(cell), thumbnail);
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
    QMetaObject::invokeMethod(this, [this] {
        stepQueued_ = false;
        step();
    }, Qt::QueuedConnection);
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
