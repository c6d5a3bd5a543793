#pragma once

// The thumbnail browser without its window: the folder shown and its listing
// with the selection, the page of thumbnails (first and last number, cells per
// page), the thumbnail size and the 高速 / 自動 choices, the painting of a page
// and the request to stop it, and the start-up phase. The main window is a view
// of it: its controls show the model and turn input into calls on it, and it
// draws what the model's signals ask for.
//
// The page-start box and the size box are edited as text: the model holds
// their text as typed, so a command reads a number the user has typed but not
// yet confirmed, and each box's correction on leaving compares with the text
// it held when entered.

#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

#include "base/FolderListing.h"
#include "base/GridGeometry.h"
#include "base/PagePainter.h"

namespace pictorn {

struct AppSettings;

// Where start-up stands. The window opens maximised, records that size, is
// restored to its normal size when it was stored so, and then lists its
// folder and paints the first page; until then no page is painted.
enum class StartupPhase {
    MeasureMaximised,   // the maximised size is recorded next; the window stays maximised
    MeasureThenRestore, // as above, and then the window is restored to its normal size
    Restore,            // the window is restored next
    Finish,             // the folder is listed and painted next
    Done,
};

// What the window does at its next paint during start-up.
enum class StartupStep { None, RecordMaximisedSize, RestoreWindow, Finish };

class BrowserModel final : public QObject {
    Q_OBJECT
public:
    // The settings record gives the caption height and is what commands change.
    explicit BrowserModel(AppSettings& settings, QObject* parent = nullptr);
    // A stand-in decoder for the pages (tests); the real one by default.
    BrowserModel(AppSettings& settings, PagePainter::Decoder decode, QObject* parent = nullptr);

    AppSettings& settings() const { return settings_; }

    // -- The folder and its listing --------------------------------------

    const QString& folder() const { return folder_; }
    // The folder's listing. While the folder is read it is the listing shown
    // before (or, once known, the first page alone): commands wait for
    // listingComplete (waitForListing) before they act on it.
    const FolderListing& listing() const { return listing_; }
    bool listingComplete() const { return listingState_ == ListingState::Complete; }
    const QString& filePattern() const { return pattern_; }
    // The pattern the next reading of the folder uses.
    void setFilePattern(const QString& pattern) { pattern_ = pattern; }
    // Starts reading the folder with the pattern on a worker thread, without
    // painting; the listing and the selection are replaced when it is
    // complete. A listing still running is given up. During start-up the
    // reading begins at the next turn of the event loop, so that a folder
    // replaced before then (a folder given on the command line) is never read.
    void listFolder(const QString& folder);
    // listFolder and waitForListing: false for a folder that cannot be read
    // (empty listing) or a wait cut short.
    bool readFolder(const QString& folder);
    // Runs the event loop until the listing is complete, so that the window
    // answers meanwhile. False when the wait was cut short (the program ends,
    // the listing was given up).
    bool waitForListing();
    // Runs the call once the listing is complete (at once when it is).
    void whenListed(std::function<void()> call);
    // Gives up the listing being read (the program ends): nothing of it is shown.
    void abandonListing();
    // The folder shown has changed (or is listed again): the page shown goes
    // at once, the folder is read on a worker, and its first page is painted
    // as soon as it is known (with 自動 ticked, once the whole folder is).
    void folderChanged(const QString& folder);
    void listAgain() { folderChanged(folder_); }
    // F5: the drive and folder lists re-read (the window's part, asked by
    // treesReloadRequested), the folder read again (a listing running is
    // given up), kept thumbnails forgotten and the shared cache passed over
    // once, painted from the first thumbnail.
    void refresh();

    // -- Selection ---------------------------------------------------------

    // A click on an entry of the file list: the entry becomes the current one
    // and its flag is toggled; then the click is answered (page or frame).
    void listEntryClicked(int index);
    // The program sets one entry's flag (grid click, start files, drag).
    void setSelected(int index, bool selected);
    // Selects (true) or clears every entry; redraws the frames of the page.
    void selectAll(bool selected);
    bool listClickArmed() const { return listClickArmed_; }

    // -- The page ------------------------------------------------------------

    // The page-start box's text as typed, and its number.
    const QString& startText() const { return startText_; }
    int first() const;
    // The number of the page's last thumbnail (0 for an empty folder).
    int last() const { return last_; }
    void setStartText(const QString& text);
    // The page-start box (0) or the last-number box (1) got or lost the focus.
    void startBoxEntered();
    void startBoxLeft(int box);
    // Next (true) or previous page.
    void turnPage(bool forward);
    // Whether the page buttons are shown: not when the folder fits one page.
    bool pageButtonsShown() const { return pageButtonsShown_; }

    // -- Size, 高速, 自動 -----------------------------------------------------

    const QString& sizeText() const { return sizeText_; }
    int size() const;
    void setSizeText(const QString& text);
    void sizeBoxEntered() { rememberedSize_ = sizeText_; }
    void sizeBoxLeft();
    // The bigger (true) or smaller size button.
    void stepSize(bool bigger);
    bool fast() const { return fast_; }
    void setFast(bool fast);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    // Whether the display can stretch pixels quickly (the fast path's other half).
    void setStretchCapable(bool capable) { stretchCapable_ = capable; }
    bool stretchCapable() const { return stretchCapable_; }

    // -- The picture area and painting -----------------------------------

    // The picture area's size in logical pixels and its device pixel ratio.
    void setPictureArea(QSize pixels, qreal pixelRatio);
    QSize pictureArea() const { return area_; }
    // Cells that fit the picture area at the current size.
    int countCells() const;
    // Chooses the size from the number of files and asks for the focus on
    // the right-click action list.
    void fitSizeToCount();
    GridMetrics metrics() const;
    // The values of the last paint.
    int paintedWidthTwips() const { return paintedWidth_; }
    int cellsPerPage() const { return cellsPerPage_; }
    int shownCount() const { return shownCount_; }
    // Where the entry's thumbnail lies on the grid as painted, or nothing
    // when it is not on the page.
    std::optional<QPoint> cellOrigin(int index) const;
    // The entry a click at the point hits on the grid as painted.
    std::optional<int> entryAt(QPoint point) const;

    // Paints the current page (cells arrive one per event-loop turn); while
    // the folder is read, once the listing is complete.
    void paintPage();
    // A page is painted, or will be as soon as the folder being read is listed.
    bool painting() const;
    // Whether the refresh command can run (再表示 enabled). While a page is
    // painted it cannot; making it available then stops the page.
    bool refreshAvailable() const { return refreshAvailable_; }
    // Pause: stops the page being painted.
    void stopPainting();
    // Makes the refresh command available again when no page is painted (an
    // empty folder leaves it unavailable).
    void releaseRefresh();
    // Shift held stops the painting until it is released.
    void setShiftHeld(bool held) { shiftHeld_ = held; }
    bool shiftHeld() const { return shiftHeld_; }

    // -- Start-up and the largest window ---------------------------------

    // Begins start-up; restoreWindow when the window was stored not maximised.
    void beginStartup(bool restoreWindow);
    StartupPhase startupPhase() const { return phase_; }
    // What the next start-up paint does, given whether the window is maximised.
    StartupStep nextStartupStep(bool windowMaximised) const;
    // The window has done that step; finishing lists and paints the folder.
    void completeStartupStep(StartupStep step);
    // The largest window a picture may open in, in twips.
    QSize largestWindowTwips() const { return largestWindow_; }
    void setLargestWindowTwips(QSize twips) { largestWindow_ = twips; }

    // The settings record was changed and stored: emits settingsChanged.
    void settingsStored() { emit settingsChanged(); }

signals:
    // A folder is being read (the one shown, or another one).
    void folderReading(const QString& folder);
    // The folder was read anew (listing replaced, selection cleared).
    void folderListed(const QString& folder);
    // The listing was replaced: emptied as a new folder is read, its first
    // page, or the whole listing.
    void listingChanged();
    // The listing is complete, or was given up: waits end.
    void listingSettled();
    // One entry's flag (its index) or every flag (-1) changed.
    void selectionChanged(int index);
    // The page numbers, the page buttons or the file count changed.
    void pageChanged();
    // A paint shows the folder's file count; -1 while the folder is read.
    void fileCountShown(int count);
    // The size text changed.
    void sizeChanged();
    void fastChanged(bool fast);
    void autoSizeChanged(bool autoSize);
    void refreshAvailableChanged(bool available);
    // A page began (true) or ended (false) painting: the wait pointer.
    void paintingChanged(bool painting);
    // The page ended, complete or stopped.
    void pagePainted(bool complete);
    void startupPhaseChanged(StartupPhase phase);
    void settingsChanged();

    // What the view draws or does.
    void pageCleared();
    void thumbnailReady(QPoint origin, const Thumbnail& thumbnail);
    // Draw the entry's frame in the colour of its flag, with its caption.
    void frameChanged(int index);
    // Not even one cell fits at this size; the previous size comes back.
    void noCellFits();
    // The automatic size asks for the focus on the right-click action list.
    void actionListFocusRequested();
    // F5 asks the drive and folder lists to re-read.
    void treesReloadRequested();

private:
    enum class ListingState {
        Complete,  // the listing is the folder's, whole
        Queued,    // reading begins at the next turn of the event loop
        Running,   // being read; the listing is the one shown before, or empty
        FirstPage, // being read; the listing holds the first page alone
        Dropped,   // given up; nothing follows
    };
    // What the end of a reading does besides replacing the listing.
    enum class AfterListing { Nothing, FirstPage, Refresh };

    void beginListing(const QString& folder, AfterListing after);
    void launchListing();
    int firstPageWanted() const;
    void firstPageKnown(std::vector<QString> names);
    void listingFinished(bool read, std::vector<QString> names);
    void paint(bool wholeListing);
    void setLast(int last);
    void setRefreshAvailable(bool available);
    void setPageButtonsShown(bool shown);
    void answerListClick(int index);
    void drawCell(int cell, const Thumbnail& thumbnail);
    void pageFinished(bool complete);
    void setWaiting(bool waiting);
    void setPhase(StartupPhase phase);
    void connectPainter();

    AppSettings& settings_;
    QString folder_;
    QString pattern_;
    FolderListing listing_;
    FolderReader reader_;
    ListingState listingState_ = ListingState::Complete;
    AfterListing afterListing_ = AfterListing::Nothing;
    bool launchQueued_ = false;
    bool paintWhenListed_ = false; // a paint asked for while the folder was read
    bool firstPageShown_ = false;  // the first page was painted before the listing was whole
    QString listedFolder_;         // what the listing running (or the last) reads
    QString listedPattern_;
    bool lastReadOk_ = true;
    bool listingFar_ = false; // each look at the folder's files is a round trip
    std::vector<std::function<void()>> whenListed_;
    bool listClickArmed_ = true;

    QString startText_ = QStringLiteral("0");
    QString rememberedStart_; // the page-start text when the box was entered
    int last_ = 0;
    bool pageButtonsShown_ = true;

    QString sizeText_ = QStringLiteral("50");
    QString rememberedSize_; // when the box was entered, and after each paint
    bool fast_ = false;
    bool autoSize_ = false;
    bool stretchCapable_ = false;

    QSize area_;
    qreal pixelRatio_ = 1.0;
    int paintedWidth_ = 0; // twips, measured at the start of the last paint
    int cellsPerPage_ = 0;
    int shownCount_ = 0;
    int pageStart_ = 1; // the first number of the page being painted
    GridMetrics pageMetrics_;
    bool refreshAvailable_ = true;
    bool shiftHeld_ = false;
    bool waiting_ = false;
    bool rereadNextPage_ = false;

    StartupPhase phase_ = StartupPhase::MeasureMaximised;
    QSize largestWindow_;
    PagePainter painter_;
};

} // namespace pictorn
