#include "base/BrowserModel.h"

#include <utility>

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
    painter_.shouldStop = [this] { return shiftHeld_ || refreshAvailable_; };
    painter_.drawCell = [this](int cell, const Thumbnail& thumbnail) { drawCell(cell, thumbnail); };
    connect(&painter_, &PagePainter::finished, this, &BrowserModel::pageFinished);
}

// -- The folder and its listing ----------------------------------------------

bool BrowserModel::readFolder(const QString& folder)
{
    folder_ = folder;
    const bool read = listing_.read(folder, pattern_);
    emit folderListed(folder);
    return read;
}

void BrowserModel::folderChanged(const QString& folder)
{
    readFolder(folder);
    setStartText(listing_.count() > 0 ? QStringLiteral("1") : QStringLiteral("0"));
    // A page of the old folder being painted stops at its next cell.
    if (!refreshAvailable_)
        setRefreshAvailable(true);
    paintPage();
}

void BrowserModel::refresh()
{
    emit treesReloadRequested();
    readFolder(folder_);
    // A file replaced by one of the same time and size is shown as it is now:
    // the kept thumbnails are forgotten, and the shared cache, which goes by
    // the time alone, is passed over for the next page.
    painter_.clearCache();
    rereadNextPage_ = true;
    setStartText(QStringLiteral("1"));
    shiftHeld_ = false;
    paintPage();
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

void BrowserModel::answerListClick(int index)
{
    if (listClickArmed_) {
        if (index + 1 < first() || index + 1 > last_) {
            const int perPage = countCells();
            if (perPage > 0) {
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
    emit selectionChanged(-1);
    if (listing_.count() == 0)
        return;
    for (int i = first() - 1; i <= last_ - 1; ++i)
        emit frameChanged(i);
}

// -- The page ----------------------------------------------------------------

int BrowserModel::first() const
{
    return BoxNumber(startText_);
}

void BrowserModel::setStartText(const QString& text)
{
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
        setLast(BoxNumber(CorrectedStartText(QString::number(last_), count)));
        paintPage();
    }
}

void BrowserModel::turnPage(bool forward)
{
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
    if (sizeText_ != rememberedSize_)
        paintPage();
}

void BrowserModel::stepSize(bool bigger)
{
    const auto stepped = SteppedSize(NumericValue(sizeText_), bigger);
    if (!stepped)
        return;
    setSizeText(QString::number(*stepped));
    setAutoSize(false);
    paintPage();
}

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
    const int position = index - first() + 1;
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

void BrowserModel::paintPage()
{
    if (phase_ != StartupPhase::Done)
        return;
    const int count = listing_.count();
    emit fileCountShown(count);
    if (autoSize_)
        fitSizeToCount();

    paintedWidth_ = PixelsToTwips(area_.width());
    if (size() > paintedWidth_)
        return; // the area is collapsed: leave it and the page numbers as they are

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
        setSizeText(rememberedSize_);
        cellsPerPage_ = countCells();
    }
    rememberedSize_ = sizeText_;

    pageStart_ = first();
    shownCount_ = ShownCount(pageStart_, cellsPerPage_, count);
    setLast(pageStart_ + shownCount_ - 1);
    setPageButtonsShown(!(first() == 1 && last_ == count));

    setWaiting(true);
    pageMetrics_ = metrics();
    PagePainter::Page page;
    page.size = pageMetrics_.size;
    page.fast = fast_ && stretchCapable_;
    page.pixelRatio = pixelRatio_;
    page.reread = std::exchange(rereadNextPage_, false);
    for (int i = 0; i < shownCount_; ++i) {
        const int index = pageStart_ + i - 1;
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
    setPhase(restoreWindow ? StartupPhase::MeasureThenRestore : StartupPhase::MeasureMaximised);
}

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
        setPhase(StartupPhase::Done);
        folderChanged(folder_);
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
