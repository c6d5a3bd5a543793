#pragma once

// Paints one page of thumbnails as a job driven by the event loop: pictures
// are looked at and decoded ahead on worker threads (the painter's thread
// never touches a file), while cells are drawn in file order,
// one per turn of the event loop, so the window stays responsive and the
// user can stop the painting between any two cells.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <QObject>
#include <QThreadPool>

#include "base/Thumbnails.h"

namespace pictorn {

class PagePainter final : public QObject {
    Q_OBJECT
public:
    // Makes one thumbnail; called on the worker threads, never on the painter's.
    using Decoder = std::function<Thumbnail(const ThumbnailRequest&)>;

    explicit PagePainter(QObject* parent = nullptr);
    explicit PagePainter(Decoder decode, QObject* parent = nullptr);
    // Drops the page; waits for the decodes already running, draws nothing more.
    ~PagePainter() override;

    struct Page {
        std::vector<QString> paths; // the files of the page's cells, in order
        int size = 100;
        bool fast = false;
        qreal pixelRatio = 1.0;
        bool reread = false; // past the shared thumbnail cache, which goes by time alone
        // The files lie where each look costs a round trip (a NAS): many are
        // opened at once, as the waiting, not the decoding, is what is long.
        bool far = false;
    };

    // Asked before every cell; true stops the page.
    std::function<bool()> shouldStop;
    // Draws one cell (its position on the page and its thumbnail, which may be null).
    std::function<void(int cell, const Thumbnail& thumbnail)> drawCell;

    // Starts a page. A page still being painted is dropped without a word:
    // nothing of it is drawn any more.
    void start(Page page);
    // Drops the page being painted without reporting it. Its decodes that
    // have not begun never run.
    void abandon();
    bool painting() const { return painting_; }

    // Cells past the one to be drawn next whose pictures may be decoding or
    // waiting, at most; keeps memory flat on pages of huge photos.
    int lookahead() const;

    // Forgets the kept thumbnails.
    void clearCache();

signals:
    // The page ended: all cells drawn (true), or stopped by shouldStop (false).
    void finished(bool complete);

private:
    void requestAhead();
    void scheduleStep();
    void step();
    void accept(quint64 generation, int cell, const ThumbnailRequest& request, const FileStamp& stamp,
        const Thumbnail& thumbnail, bool decoded);
    ThumbnailRequest requestFor(int cell) const;

    Decoder decode_;
    QThreadPool pool_;
    std::mutex cacheMutex_; // the workers look up the kept thumbnails too
    ThumbnailCache cache_;
    Page page_;
    quint64 generation_ = 0;
    // Set when the page is dropped; each of its decodes looks before it begins.
    std::shared_ptr<std::atomic<bool>> dropped_ = std::make_shared<std::atomic<bool>>(false);
    bool painting_ = false;
    bool stepQueued_ = false;
    int next_ = 0;      // the next cell to draw
    int requested_ = 0; // cells handed to the workers so far
    std::map<int, Thumbnail> ready_;
};

} // namespace pictorn
