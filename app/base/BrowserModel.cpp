/*
 * Keeps the state behind the browser view: folder, listing, selection, page, thumbnail size and
 * start-up steps. A request to read goes through beginListing to the reader, which reports a first
 * page and then the whole list; paint works out the page and gives its paths to the painter, whose
 * cells leave as signals. The listing state, the start-up phase and the pending action decide
 * together whether a page is painted now or later. Requests for a page therefore go through
 * paintPage; only the early first page calls paint directly.
 */
#include "base/BrowserModel.h"

#include <utility>

#include <QEventLoop>

#include "base/AppSettings.h"
#include "base/Numbers.h"
#include "base/Paging.h"
#include "platform/Screen.h"

namespace pictorn {

BrowserModel::BrowserModel(AppSettings& settings, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , painter_()
{
    connectPainter();
}

BrowserModel::BrowserModel(AppSettings& settings, PagePainter::Decoder decode, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , painter_(std::move(decode))
{
    connectPainter();
}

void BrowserModel::connectPainter()
{
    // Read by the painter while it works, which is why paint switches refreshAvailable_ off before
    // it starts a page.
    painter_.shouldStop = [this] { return shiftHeld_ || refreshAvailable_; };
    painter_.drawCell = [this](int cell, const Thumbnail& thumbnail) { drawCell(cell, thumbnail); };
    connect(&painter_, &PagePainter::finished, this, &BrowserModel::pageFinished);
    reader_.firstKnown = [this](std::vector<QString> names) { firstPageKnown(std::move(names)); };
    reader_.finished = [this](bool read, std::vector<QString> names) { listingFinished(read, std::move(names)); };
}

// -- The folder and its listing ----------------------------------------------

void BrowserModel::listFolder(const QString& folder)
{
    beginListing(folder, AfterListing::Nothing);
}

bool BrowserModel::readFolder(const QString& folder)
{
    listFolder(folder);
    // A listing can be complete although the folder could not be read, so the outcome of the
    // reading is asked for as well.
    return waitForListing() && lastReadOk_;
}

// Returns at once when the listing is settled. Otherwise it runs a nested event loop, so other
// commands, even a new reading, can be handled before it returns. A dropped reading also ends the
// wait, hence the second look at the state.
bool BrowserModel::waitForListing()
{
    if (listingState_ == ListingState::Complete)
        return true;
    if (listingState_ == ListingState::Dropped)
        return false;
    QEventLoop loop;
    connect(this, &BrowserModel::listingSettled, &loop, &QEventLoop::quit);
    loop.exec();
    return listingState_ == ListingState::Complete;
}

// A complete listing runs the call at once, a pending one keeps it for listingFinished, and after
// a drop it is discarded without being run.
void BrowserModel::whenListed(std::function<void()> call)
{
    if (listingState_ == ListingState::Complete)
        call();
    else if (listingState_ != ListingState::Dropped)
        whenListed_.push_back(std::move(call));
}

void BrowserModel::abandonListing()
{
    if (listingState_ == ListingState::Complete || listingState_ == ListingState::Dropped)
        return;
    reader_.abandon();
    // Set before the signal, because waitForListing reads the state as soon as its loop wakes.
    listingState_ = ListingState::Dropped;
    whenListed_.clear();
    emit listingSettled();
}

void BrowserModel::folderChanged(const QString& folder)
{
    beginListing(folder, AfterListing::FirstPage);
}

void BrowserModel::refresh()
{
    emit treesReloadRequested();
    // A file replaced by one of the same time and size is shown as it is now:
    // the kept thumbnails are forgotten, and the shared cache, which goes by
    // the time alone, is passed over for the next page.
    painter_.clearCache();
    rereadNextPage_ = true;
    // A shift still marked as held would make shouldStop end the new page.
    shiftHeld_ = false;
    beginListing(folder_, AfterListing::Refresh);
}

void BrowserModel::beginListing(const QString& folder, AfterListing after)
{
    // A reading without a paint of its own keeps the paint a reading it
    // replaces was to end with.
    if (after == AfterListing::Nothing && listingState_ != ListingState::Complete)
        after = afterListing_;
    folder_ = folder;
    // Noted as they were when asked for, so the end of start-up can tell whether this reading
    // still matches the folder and pattern wanted.
    listedFolder_ = folder;
    listedPattern_ = pattern_;
    afterListing_ = after;
    firstPageShown_ = false;
    reader_.abandon();
    // A reading that ends in no paint leaves the old page and listing standing until the new list
    // arrives.
    if (after != AfterListing::Nothing && phase_ == StartupPhase::Done) {
        // The page of the folder shown before goes at once, and with it the
        // listing it was drawn from, so nothing of it can be clicked or acted on.
        painter_.abandon();
        setWaiting(false);
        setRefreshAvailable(true);
        listing_.assign(folder, pattern_, {});
        emit listingChanged();
        emit pageCleared();
        setStartText(QStringLiteral("0"));
        setLast(0);
    }
    emit folderReading(folder);
    emit fileCountShown(-1);
    listingState_ = ListingState::Queued;
    if (phase_ == StartupPhase::Done) {
        launchListing();
    } else if (!launchQueued_) {
        // During start-up the launch waits for the event loop, so several requests made in a row
        // lead to one reading, of the folder asked for last. The state is tested again there
        // because the reading may have been dropped or launched in the meantime.
        launchQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                launchQueued_ = false;
                if (listingState_ == ListingState::Queued)
                    launchListing();
            },
            Qt::QueuedConnection);
    }
}

void BrowserModel::launchListing()
{
    listingState_ = ListingState::Running;
    reader_.start(listedFolder_, listedPattern_, firstPageWanted());
}

// Tells the reader how many names to report early; 0 asks for no early page.
int BrowserModel::firstPageWanted() const
{
    // With 自動 the size, and so the page, depends on the whole count.
    if (afterListing_ == AfterListing::Nothing || phase_ != StartupPhase::Done || autoSize_)
        return 0;
    // The same test as in paint: a cell wider than the area means a collapsed area, where no page
    // would be drawn.
    if (size() > PixelsToTwips(area_.width()))
        return 0;
    return countCells();
}

void BrowserModel::firstPageKnown(std::vector<QString> names)
{
    // The number is worked out anew, since the size or the area may have changed after the reader
    // was told it. Names that no longer make exactly one page wait for the full listing.
    if (listingState_ != ListingState::Running || firstPageWanted() <= 0)
        return;
    // Only a whole first page is shown early; a smaller folder is whole soon.
    if (static_cast<int>(names.size()) != countCells())
        return;
    listingState_ = ListingState::FirstPage;
    listingFar_ = reader_.folderIsFar();
    listing_.assign(listedFolder_, listedPattern_, std::move(names));
    emit listingChanged();
    firstPageShown_ = true;
    setStartText(QStringLiteral("1"));
    paint(false);
}

void BrowserModel::listingFinished(bool read, std::vector<QString> names)
{
    const bool firstPageShown = listingState_ == ListingState::FirstPage && firstPageShown_;
    FolderListing whole;
    whole.assign(listedFolder_, listedPattern_, std::move(names));
    if (listingState_ == ListingState::FirstPage) {
        // The first page is the same files in the same order: what was
        // selected on it stays selected.
        for (int i = 0; i < listing_.count() && i < whole.count(); ++i)
            whole.setSelected(i, listing_.selected(i));
        // The current entry is kept unless the full list is too short to hold it; then none is
        // current.
        whole.setCurrentIndex(listing_.currentIndex() < whole.count() ? listing_.currentIndex() : -1);
    }
    listing_ = std::move(whole);
    listingState_ = ListingState::Complete;
    listingFar_ = reader_.folderIsFar();
    lastReadOk_ = read;
    emit listingChanged();
    emit folderListed(folder_);

    // Both requests are cleared as they are read, so each serves one reading only.
    const AfterListing after = std::exchange(afterListing_, AfterListing::Nothing);
    const bool paintAsked = std::exchange(paintWhenListed_, false);
    if (phase_ == StartupPhase::Done) {
        // The early page stays unless paintPage was called in the meantime, for instance after a
        // change of size; then the page is painted again from the whole listing.
        if (firstPageShown && !paintAsked) {
            // The page is already there; what needs the whole count follows.
            const int count = listing_.count();
            emit fileCountShown(count);
            setPageButtonsShown(!(first() == 1 && last_ == count));
        } else if (firstPageShown || after == AfterListing::Nothing) {
            if (paintAsked)
                paintPage();
        } else {
            if (after == AfterListing::Refresh)
                setStartText(QStringLiteral("1"));
            else
                setStartText(listing_.count() > 0 ? QStringLiteral("1") : QStringLiteral("0"));
            paintPage();
        }
    }
    emit listingSettled();
    // The calls are moved out first, so one that registers another call or starts a new reading
    // does not change the list being walked.
    for (auto& call : std::exchange(whenListed_, {}))
        call();
}

// -- Selection ---------------------------------------------------------------

void BrowserModel::listEntryClicked(int index)
{
    if (index < 0 || index >= listing_.count())
        return;
    listing_.setCurrentIndex(index);
    listing_.setSelected(index, !listing_.selected(index));
    emit selectionChanged(index);
    answerListClick(index);
}

void BrowserModel::setSelected(int index, bool selected)
{
    if (index < 0 || index >= listing_.count())
        return;
    // A flag set by the program is not a click in the list: the answer to
    // the list's click only arms it again.
    listClickArmed_ = false;
    listing_.setSelected(index, selected);
    emit selectionChanged(index);
    answerListClick(listing_.currentIndex());
}

// Brings the entry into view: one outside the page turns to the page that holds it, one inside
// only has its frame redrawn. While disarmed it does nothing but arm the click again.
void BrowserModel::answerListClick(int index)
{
    if (listClickArmed_) {
        if (index + 1 < first() || index + 1 > last_) {
            const int perPage = countCells();
            if (perPage > 0) {
                // Pages are counted from the first entry: with 12 cells, index 30 gives 30 / 12 *
                // 12 + 1 = 25, so the page starts at entry 25.
                setStartText(QString::number(index / perPage * perPage + 1));
                paintPage();
            }
        } else {
            emit frameChanged(index);
        }
    }
    listClickArmed_ = true;
}

void BrowserModel::selectAll(bool selected)
{
    listing_.setAllSelected(selected);
    // An index of -1 tells listeners that the change is not about a single entry.
    emit selectionChanged(-1);
    if (listing_.count() == 0)
        return;
    // Only the frames of the page shown are redrawn. Page numbers count from 1 and listing indexes
    // from 0, hence the - 1 at both ends.
    for (int i = first() - 1; i <= last_ - 1; ++i)
        emit frameChanged(i);
}

// -- The page ----------------------------------------------------------------

int BrowserModel::first() const
{
    // The start is kept as the text of its box and converted on each use, so there is no second
    // number to keep in step.
    return BoxNumber(startText_);
}

void BrowserModel::setStartText(const QString& text)
{
    // Without this test a listener that writes the same text back would set off the signal again.
    if (text == startText_)
        return;
    startText_ = text;
    emit pageChanged();
}

void BrowserModel::setLast(int last)
{
    if (last == last_)
        return;
    last_ = last;
    emit pageChanged();
}

void BrowserModel::startBoxEntered()
{
    // Either box remembers the page-start text; the last-number box never
    // holds one of its own, so leaving it always paints.
    rememberedStart_ = startText_;
}

void BrowserModel::startBoxLeft(int box)
{
    const int count = listing_.count();
    if (box == 0) {
        setStartText(CorrectedStartText(startText_, count));
        if (startText_ != rememberedStart_)
            paintPage();
    } else {
        // Once the page is painted, paint sets the last number anew from the start and the cells
        // that fit.
        setLast(BoxNumber(CorrectedStartText(QString::number(last_), count)));
        paintPage();
    }
}

void BrowserModel::turnPage(bool forward)
{
    // Forward goes on from the last entry shown; backward steps from the first by the number of
    // cells that fit now. Without a value the page stays as it is.
    const auto start = forward ? NextPageStart(last_, listing_.count()) : PreviousPageStart(first(), countCells());
    if (!start)
        return;
    setStartText(QString::number(*start));
    paintPage();
}

void BrowserModel::setPageButtonsShown(bool shown)
{
    if (shown == pageButtonsShown_)
        return;
    pageButtonsShown_ = shown;
    emit pageChanged();
}

// -- Size, 高速, 自動 -----------------------------------------------------------

int BrowserModel::size() const
{
    return BoxNumber(sizeText_);
}

void BrowserModel::setSizeText(const QString& text)
{
    if (text == sizeText_)
        return;
    sizeText_ = text;
    emit sizeChanged();
}

void BrowserModel::sizeBoxLeft()
{
    setSizeText(CorrectedSizeText(sizeText_));
    // rememberedSize_ is the size the last page was painted with, so leaving the box without a
    // change paints nothing.
    if (sizeText_ != rememberedSize_)
        paintPage();
}

void BrowserModel::stepSize(bool bigger)
{
    const auto stepped = SteppedSize(NumericValue(sizeText_), bigger);
    if (!stepped)
        return;
    setSizeText(QString::number(*stepped));
    // Switched off before painting, because the automatic size would otherwise replace the size
    // just chosen.
    setAutoSize(false);
    paintPage();
}

// Only records the choice and signals it; the next paint reads it.
void BrowserModel::setFast(bool fast)
{
    if (fast == fast_)
        return;
    fast_ = fast;
    emit fastChanged(fast);
}

void BrowserModel::setAutoSize(bool autoSize)
{
    if (autoSize == autoSize_)
        return;
    autoSize_ = autoSize;
    emit autoSizeChanged(autoSize);
}

// -- The picture area and painting ---------------------------------------------

void BrowserModel::setPictureArea(QSize pixels, qreal pixelRatio)
{
    // Nothing is repainted from here; the next paint takes up the new area.
    area_ = pixels;
    pixelRatio_ = pixelRatio;
}

GridMetrics BrowserModel::metrics() const
{
    return { size(), settings_.CaptionHeight };
}

int BrowserModel::countCells() const
{
    return metrics().cellCount(area_);
}

void BrowserModel::fitSizeToCount()
{
    const int count = listing_.count();
    if (count > 0)
        setSizeText(QString::number(FitSizeToCount(count, area_, settings_.CaptionHeight)));
    emit actionListFocusRequested();
}

std::optional<QPoint> BrowserModel::cellOrigin(int index) const
{
    if (index < 0 || index >= listing_.count())
        return std::nullopt;
    const GridMetrics grid = metrics();
    // The place within the page, counted from 0: on a page starting at 25, index 26 gives 26 - 25
    // + 1 = 2, the third cell.
    const int position = index - first() + 1;
    // The columns follow from the width at the last paint, not the present area, so a resize since
    // then does not move the cells.
    const int columns = grid.columns(TwipsToPixels(paintedWidth_));
    if (position < 0 || columns <= 0)
        return std::nullopt;
    return grid.cellOrigin(position, columns);
}

std::optional<int> BrowserModel::entryAt(QPoint point) const
{
    const GridMetrics grid = metrics();
    return HitTest(point, grid, grid.columns(TwipsToPixels(paintedWidth_)), first(), last_, listing_.count());
}

// Also true while a reading is under way that will end in a page, so the time from the request to
// the finished page counts as one busy stretch.
bool BrowserModel::painting() const
{
    if (painter_.painting())
        return true;
    const bool reading = listingState_ != ListingState::Complete && listingState_ != ListingState::Dropped;
    return reading && phase_ == StartupPhase::Done && (afterListing_ != AfterListing::Nothing || paintWhenListed_);
}

void BrowserModel::paintPage()
{
    // Requests made during start-up are dropped, not kept: completing its last step brings up the
    // first page.
    if (phase_ != StartupPhase::Done)
        return;
    if (listingState_ != ListingState::Complete) {
        // The page, its range and the automatic size need the whole listing.
        if (listingState_ != ListingState::Dropped)
            paintWhenListed_ = true;
        return;
    }
    paint(true);
}

// wholeListing is false for the early first page, when the listing holds only that page's files.
// The file total, the automatic size and the page buttons need the full count and are left for
// listingFinished.
void BrowserModel::paint(bool wholeListing)
{
    const int count = listing_.count();
    if (wholeListing)
        emit fileCountShown(count);
    if (autoSize_ && wholeListing)
        fitSizeToCount();

    paintedWidth_ = PixelsToTwips(area_.width());
    if (size() > paintedWidth_)
        return; // the area is collapsed: leave it and the page numbers as they are

    // The old page is abandoned before the flag goes off, since that flag may be what was telling
    // the painter to stop.
    painter_.abandon();
    setRefreshAvailable(false);
    emit pageCleared();
    if (count == 0) {
        setStartText(QStringLiteral("0"));
        setLast(0);
        setWaiting(false);
        return;
    }

    cellsPerPage_ = countCells();
    if (cellsPerPage_ == 0) {
        emit noCellFits();
        // Falls back to the size of the previous page, which is still held here because
        // rememberedSize_ is not updated until after this step.
        setSizeText(rememberedSize_);
        cellsPerPage_ = countCells();
    }
    rememberedSize_ = sizeText_;

    pageStart_ = first();
    shownCount_ = ShownCount(pageStart_, cellsPerPage_, count);
    // Both ends are included: a start of 25 with 12 cells shown gives 25 + 12 - 1 = 36.
    setLast(pageStart_ + shownCount_ - 1);
    if (wholeListing)
        setPageButtonsShown(!(first() == 1 && last_ == count));

    setWaiting(true);
    // Kept for drawCell, which the painter calls later, when the size may already be a different
    // one.
    pageMetrics_ = metrics();
    PagePainter::Page page;
    page.size = pageMetrics_.size;
    page.fast = fast_ && stretchCapable_;
    page.pixelRatio = pixelRatio_;
    // Cleared as it is read, so the fresh read asked for by refresh applies to one page only.
    page.reread = std::exchange(rereadNextPage_, false);
    page.far = listingFar_;
    for (int i = 0; i < shownCount_; ++i) {
        const int index = pageStart_ + i - 1;
        // A start of 0 gives index -1, which ends the loop with no paths.
        if (index < 0 || index >= count)
            break;
        page.paths.push_back(listing_.pathOf(index));
    }
    painter_.start(std::move(page));
}

void BrowserModel::drawCell(int cell, const Thumbnail& thumbnail)
{
    const int columns = pageMetrics_.columns(TwipsToPixels(paintedWidth_));
    emit thumbnailReady(pageMetrics_.cellOrigin(cell, columns), thumbnail);
    // The frame signal carries a listing index, not a cell: on a page starting at 25, cell 2 is
    // index 25 + 2 - 1 = 26.
    emit frameChanged(pageStart_ + cell - 1);
}

void BrowserModel::pageFinished(bool complete)
{
    setWaiting(false);
    setRefreshAvailable(true);
    emit pagePainted(complete);
}

void BrowserModel::setWaiting(bool waiting)
{
    if (waiting == waiting_)
        return;
    waiting_ = waiting;
    emit paintingChanged(waiting);
}

void BrowserModel::setRefreshAvailable(bool available)
{
    if (available == refreshAvailable_)
        return;
    refreshAvailable_ = available;
    emit refreshAvailableChanged(available);
}

// Does not touch the painter: making the refresh available is the stop request, which shouldStop
// passes on. With an empty listing there is no page to stop.
void BrowserModel::stopPainting()
{
    if (!refreshAvailable_ && listing_.count() > 0)
        setRefreshAvailable(true);
}

void BrowserModel::releaseRefresh()
{
    // While a page paints, an available refresh would be its stop request;
    // the page makes it available itself when it is done.
    if (!painter_.painting())
        setRefreshAvailable(true);
}

// -- Start-up ----------------------------------------------------------------

void BrowserModel::beginStartup(bool restoreWindow)
{
    // With a restore the phases run from measuring through Restore and Finish to Done; without
    // one, Restore is left out.
    setPhase(restoreWindow ? StartupPhase::MeasureThenRestore : StartupPhase::MeasureMaximised);
}

// Only names the step that is due. The phase moves on in completeStartupStep, so a step must be
// reported there before the next one is offered.
StartupStep BrowserModel::nextStartupStep(bool windowMaximised) const
{
    switch (phase_) {
    case StartupPhase::MeasureMaximised:
    case StartupPhase::MeasureThenRestore:
        // A window that never reports maximised finishes start-up as it is.
        return windowMaximised ? StartupStep::RecordMaximisedSize : StartupStep::Finish;
    case StartupPhase::Restore: return StartupStep::RestoreWindow;
    case StartupPhase::Finish: return StartupStep::Finish;
    case StartupPhase::Done: break;
    }
    return StartupStep::None;
}

void BrowserModel::completeStartupStep(StartupStep step)
{
    switch (step) {
    case StartupStep::RecordMaximisedSize:
        setPhase(phase_ == StartupPhase::MeasureThenRestore ? StartupPhase::Restore : StartupPhase::Finish);
        break;
    case StartupStep::RestoreWindow: setPhase(StartupPhase::Finish); break;
    case StartupStep::Finish:
        // Set before a page is asked for, because paintPage and firstPageWanted both hold back
        // until the phase is Done.
        setPhase(StartupPhase::Done);
        // The folder is read once: the reading begun while the window was
        // loaded is the one shown, when it is of this folder and pattern.
        if (listedFolder_ == folder_ && listedPattern_ == pattern_ && listingState_ != ListingState::Dropped) {
            if (listingState_ == ListingState::Complete) {
                setStartText(listing_.count() > 0 ? QStringLiteral("1") : QStringLiteral("0"));
                paintPage();
            } else {
                // The reading under way is now to end in a page. A running reader is told the
                // early page's length here; a queued one gets it when launchListing starts it.
                afterListing_ = AfterListing::FirstPage;
                if (listingState_ == ListingState::Running)
                    reader_.askFirst(firstPageWanted());
            }
        } else {
            // The folder or pattern changed after the reading began, or the reading was dropped,
            // so the folder is read anew.
            folderChanged(folder_);
        }
        break;
    case StartupStep::None: break;
    }
}

void BrowserModel::setPhase(StartupPhase phase)
{
    if (phase == phase_)
        return;
    phase_ = phase;
    emit startupPhaseChanged(phase);
}

} // namespace pictorn
