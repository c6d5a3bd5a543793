// The thumbnail browser without a window: paging, selection, refresh, the
// 高速 / 自動 choices, stopping and start-up, all on the model alone. The
// pages are "decoded" by a stand-in that remembers what it was asked.

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "FileOpens.h"
#include "TestEnvironment.h"
#include "base/AppSettings.h"
#include "base/BrowserModel.h"

namespace pictorn {
namespace {

constexpr int TimeLimitMs = 20000;
// 500 x 400 pixels at size 100 with names shown: 4 columns, 3 rows.
constexpr int CellsPerPage = 12;

class BrowserModelTest : public testing::AppTest {
protected:
    QString folderWith(int files, const QString& name = QStringLiteral("photos"))
    {
        const QString folder = tempPath(name);
        QDir().mkpath(folder);
        for (int i = 0; i < files; ++i)
            writeFile(QStringLiteral("%1/img%2.jpg").arg(name).arg(i, 3, 10, QLatin1Char('0')), "x");
        return folder;
    }

    // A model on the folder, started as a window that opens maximised would
    // start it, with its first page painted.
    BrowserModel& open(const QString& folder)
    {
        model_ = std::make_unique<BrowserModel>(settings_, [this](const ThumbnailRequest& request) {
            const std::lock_guard lock(mutex_);
            requests_.push_back(request);
            return Thumbnail { {}, QSize(request.size, request.size) };
        });
        BrowserModel& model = *model_;
        model.setFilePattern(QStringLiteral("*.jpg"));
        model.setSizeText(QStringLiteral("100"));
        model.setPictureArea(QSize(500, 400), 1.0);
        model.readFolder(folder);
        model.beginStartup(false);
        model.completeStartupStep(model.nextStartupStep(true));
        model.completeStartupStep(model.nextStartupStep(true));
        EXPECT_EQ(model.startupPhase(), StartupPhase::Done);
        waitForPage();
        return model;
    }

    void waitForPage() { QTRY_VERIFY_WITH_TIMEOUT(!model_->painting(), TimeLimitMs); }

    std::pair<int, int> page() const { return { model_->first(), model_->last() }; }

    std::vector<ThumbnailRequest> takeRequests()
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(requests_, {});
    }

    AppSettings settings_;
    // What the stand-in records outlives the model, whose painter waits for
    // decodes still running on its workers when it goes.
    std::mutex mutex_;
    std::vector<ThumbnailRequest> requests_;
    std::unique_ptr<BrowserModel> model_;
};

TEST_F(BrowserModelTest, PagesForwardFromWhereThePageEndsAndBackByOnePage)
{
    BrowserModel& model = open(folderWith(30));
    EXPECT_EQ(page(), std::pair(1, 12));
    EXPECT_TRUE(model.pageButtonsShown());

    const std::vector<std::pair<bool, std::pair<int, int>>> steps {
        { true, { 13, 24 } }, { true, { 25, 30 } }, { true, { 25, 30 } },  // the last page ends the folder
        { false, { 13, 24 } }, { false, { 1, 12 } }, { false, { 1, 12 } }, // the first does nothing
    };
    for (const auto& [forward, expected] : steps) {
        model.turnPage(forward);
        waitForPage();
        EXPECT_EQ(page(), expected) << (forward ? "next" : "previous");
    }

    // A typed start is not aligned: the next page goes on from its end, the
    // previous steps back one page and stops at 1.
    model.setStartText(QStringLiteral("7"));
    model.turnPage(false);
    waitForPage();
    EXPECT_EQ(page(), std::pair(1, 12));
    model.setStartText(QStringLiteral("7"));
    model.paintPage();
    waitForPage();
    EXPECT_EQ(page(), std::pair(7, 18));
    model.turnPage(true);
    waitForPage();
    EXPECT_EQ(page(), std::pair(19, 30));
}

TEST_F(BrowserModelTest, TheStartBoxIsCorrectedOnLeavingAndPaintsOnlyWhenChanged)
{
    BrowserModel& model = open(folderWith(30));
    QSignalSpy cleared(&model, &BrowserModel::pageCleared);
    const std::vector<std::pair<QString, QString>> cases {
        { QStringLiteral("abc"), QStringLiteral("1") },
        { QStringLiteral("0"), QStringLiteral("1") },
        { QStringLiteral("-5"), QStringLiteral("1") },
        { QStringLiteral("999"), QStringLiteral("30") },
        { QStringLiteral("12"), QStringLiteral("12") },
    };
    for (const auto& [typed, corrected] : cases) {
        model.startBoxEntered();
        model.setStartText(typed);
        model.startBoxLeft(0);
        waitForPage();
        EXPECT_EQ(model.startText(), corrected) << typed.toStdString();
    }
    EXPECT_EQ(page(), std::pair(12, 23));

    // Entering and leaving without a change does not paint.
    const auto paints = cleared.size();
    model.startBoxEntered();
    model.startBoxLeft(0);
    EXPECT_EQ(cleared.size(), paints);
    // The last-number box holds no text of its own: leaving it always paints.
    model.startBoxEntered();
    model.startBoxLeft(1);
    waitForPage();
    EXPECT_EQ(cleared.size(), paints + 1);
}

TEST_F(BrowserModelTest, AListClickOffThePageMovesToItsAlignedPageAndOnThePageRedrawsOneFrame)
{
    BrowserModel& model = open(folderWith(30));
    model.setStartText(QStringLiteral("5"));
    model.paintPage();
    waitForPage();
    QSignalSpy frames(&model, &BrowserModel::frameChanged);

    model.listEntryClicked(7); // on the page 5-16
    EXPECT_TRUE(model.listing().selected(7));
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames.takeFirst()[0].toInt(), 7);
    EXPECT_EQ(page(), std::pair(5, 16));

    model.listEntryClicked(29);
    waitForPage();
    EXPECT_TRUE(model.listing().selected(29));
    EXPECT_EQ(page(), std::pair(25, 30));

    // A flag the program sets moves nothing, and the list is armed again after.
    model.setSelected(2, true);
    EXPECT_TRUE(model.listing().selected(2));
    EXPECT_EQ(page(), std::pair(25, 30));
    EXPECT_TRUE(model.listClickArmed());
}

TEST_F(BrowserModelTest, SelectAllSetsEveryFlagAndRedrawsOnlyThePagesFrames)
{
    BrowserModel& model = open(folderWith(30));
    model.turnPage(true);
    waitForPage();
    QSignalSpy frames(&model, &BrowserModel::frameChanged);
    model.selectAll(true);
    EXPECT_EQ(model.listing().selectedIndexes().size(), 30u);
    ASSERT_EQ(frames.size(), CellsPerPage);
    EXPECT_EQ(frames.first()[0].toInt(), 12);
    EXPECT_EQ(frames.last()[0].toInt(), 23);
    model.selectAll(false);
    EXPECT_TRUE(model.listing().selectedIndexes().empty());
}

TEST_F(BrowserModelTest, RefreshReadsAgainFromTheFirstThumbnailPastTheSharedCache)
{
    const QString folder = folderWith(30);
    BrowserModel& model = open(folder);
    model.listEntryClicked(3);
    model.turnPage(true);
    waitForPage();
    model.setShiftHeld(true);
    QFile::remove(QDir(folder).filePath(QStringLiteral("img000.jpg")));
    QSignalSpy trees(&model, &BrowserModel::treesReloadRequested);
    takeRequests();

    model.refresh();
    waitForPage();
    EXPECT_EQ(trees.size(), 1);
    EXPECT_EQ(model.listing().count(), 29);
    EXPECT_TRUE(model.listing().selectedIndexes().empty());
    EXPECT_EQ(page(), std::pair(1, 12));
    EXPECT_FALSE(model.shiftHeld()); // a missed Shift release cannot keep the page stopped
    const auto requests = takeRequests();
    ASSERT_EQ(requests.size(), static_cast<size_t>(CellsPerPage));
    EXPECT_TRUE(requests.front().reread);

    // Only the page after a refresh passes over the shared cache.
    model.turnPage(true);
    waitForPage();
    const auto later = takeRequests();
    ASSERT_FALSE(later.empty());
    EXPECT_FALSE(later.front().reread);
}

TEST_F(BrowserModelTest, AnEmptyFolderShowsNoughtsAndKeepsRefreshUnavailableUntilTheNextFolder)
{
    const QString empty = folderWith(0, QStringLiteral("empty"));
    BrowserModel& model = open(empty);
    EXPECT_EQ(model.startText(), QStringLiteral("0"));
    EXPECT_EQ(model.last(), 0);
    EXPECT_FALSE(model.refreshAvailable());
    model.stopPainting(); // Pause in an empty folder changes nothing
    EXPECT_FALSE(model.refreshAvailable());
    model.releaseRefresh(); // as after a download into it
    EXPECT_TRUE(model.refreshAvailable());

    model.folderChanged(folderWith(3));
    waitForPage();
    EXPECT_TRUE(model.refreshAvailable());
    EXPECT_EQ(page(), std::pair(1, 3));
    EXPECT_FALSE(model.pageButtonsShown());
}

TEST_F(BrowserModelTest, SizeButtonsUntickAutomaticAndStopAtTheirLimits)
{
    BrowserModel& model = open(folderWith(3));
    model.setAutoSize(true);
    QSignalSpy cleared(&model, &BrowserModel::pageCleared);

    // The limit is tested before the step: 55 shrinks to 45, then no further.
    model.setSizeText(QStringLiteral("55"));
    model.stepSize(false);
    EXPECT_EQ(model.sizeText(), QStringLiteral("45"));
    EXPECT_FALSE(model.autoSize());
    waitForPage();
    const auto paints = cleared.size();
    EXPECT_EQ(paints, 1);

    model.setAutoSize(true);
    model.stepSize(false); // at the limit: nothing at all, not even the tick
    EXPECT_EQ(model.sizeText(), QStringLiteral("45"));
    EXPECT_TRUE(model.autoSize());
    EXPECT_EQ(cleared.size(), paints);
}

TEST_F(BrowserModelTest, ASizeThatFitsNoCellGivesWayToTheLastPaintedOne)
{
    BrowserModel& model = open(folderWith(3));
    QSignalSpy refused(&model, &BrowserModel::noCellFits);
    model.sizeBoxEntered();
    model.setSizeText(QStringLiteral("600")); // taller than the 400-pixel area
    model.sizeBoxLeft();
    waitForPage();
    EXPECT_EQ(refused.size(), 1);
    EXPECT_EQ(model.sizeText(), QStringLiteral("100"));
    EXPECT_EQ(model.cellsPerPage(), CellsPerPage);
}

TEST_F(BrowserModelTest, AutomaticSizeFitsTheFolderAtEachPaintAndFastNeedsTheStretchCapability)
{
    BrowserModel& model = open(folderWith(30));
    QSignalSpy focus(&model, &BrowserModel::actionListFocusRequested);
    model.setAutoSize(true);
    model.setSizeText(QStringLiteral("300")); // a typed size gives way to the automatic one
    model.paintPage();
    waitForPage();
    EXPECT_EQ(model.size(), FitSizeToCount(30, QSize(500, 400), settings_.CaptionHeight));
    EXPECT_EQ(focus.size(), 1);

    model.setAutoSize(false);
    takeRequests();
    model.setFast(true);
    model.paintPage();
    waitForPage();
    auto requests = takeRequests();
    EXPECT_TRUE(std::none_of(requests.begin(), requests.end(), [](const auto& r) { return r.fast; }));
    model.setStretchCapable(true);
    model.paintPage();
    waitForPage();
    requests = takeRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_TRUE(requests.front().fast);
}

TEST_F(BrowserModelTest, ShiftOrPauseStopsThePageAndARefreshIsThenAvailable)
{
    BrowserModel& model = open(folderWith(30));
    for (const bool byShift : { true, false }) {
        QSignalSpy painted(&model, &BrowserModel::pagePainted);
        model.setShiftHeld(false);
        model.paintPage();
        ASSERT_TRUE(model.painting());
        EXPECT_FALSE(model.refreshAvailable());
        if (byShift)
            model.setShiftHeld(true);
        else
            model.stopPainting();
        ASSERT_TRUE(painted.wait(TimeLimitMs));
        EXPECT_FALSE(painted.last()[0].toBool()) << (byShift ? "Shift" : "Pause");
        EXPECT_TRUE(model.refreshAvailable());
    }
}

TEST_F(BrowserModelTest, StartUpPaintsNothingUntilItsLastStep)
{
    struct Case {
        bool restore;
        bool maximised;
        std::vector<StartupStep> steps;
    };
    const std::vector<Case> cases {
        { false, true, { StartupStep::RecordMaximisedSize, StartupStep::Finish } },
        { true, true, { StartupStep::RecordMaximisedSize, StartupStep::RestoreWindow, StartupStep::Finish } },
        // A window the window manager never maximises (tiled) finishes at once.
        { false, false, { StartupStep::Finish } },
        { true, false, { StartupStep::Finish } },
    };
    const QString folder = folderWith(3);
    for (const Case& c : cases) {
        BrowserModel model(settings_, [](const ThumbnailRequest&) { return Thumbnail {}; });
        model.setFilePattern(QStringLiteral("*.jpg"));
        model.setSizeText(QStringLiteral("100"));
        model.setPictureArea(QSize(500, 400), 1.0);
        model.readFolder(folder);
        QSignalSpy cleared(&model, &BrowserModel::pageCleared);
        model.beginStartup(c.restore);
        std::vector<StartupStep> taken;
        while (model.startupPhase() != StartupPhase::Done && taken.size() < 5) {
            model.paintPage(); // nothing while starting
            EXPECT_EQ(cleared.size(), 0);
            const StartupStep step = model.nextStartupStep(c.maximised);
            taken.push_back(step);
            model.completeStartupStep(step);
        }
        EXPECT_EQ(taken, c.steps) << c.restore << c.maximised;
        EXPECT_EQ(cleared.size(), 1); // the last step lists and paints the folder
        EXPECT_EQ(model.startText(), QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(!model.painting(), TimeLimitMs);
    }
}

TEST_F(BrowserModelTest, StartUpReadsOnlyTheLastFolderGivenAndOnlyOnce)
{
    const QString stored = folderWith(5, QStringLiteral("stored"));
    const QString given = folderWith(5, QStringLiteral("given"));
    testing::FileOpens storedOpens(stored);
    testing::FileOpens givenOpens(given);

    BrowserModel model(settings_, [](const ThumbnailRequest& request) {
        return Thumbnail { {}, QSize(request.size, request.size) };
    });
    model.setFilePattern(QStringLiteral("*.jpg"));
    model.setSizeText(QStringLiteral("100"));
    model.setPictureArea(QSize(500, 400), 1.0);
    model.beginStartup(false);
    QSignalSpy listed(&model, &BrowserModel::folderListed);
    // Loading moves to the stored start folder, then the command line names another.
    model.folderChanged(stored);
    model.folderChanged(given);
    ASSERT_TRUE(model.waitForListing()); // read while the window still starts

    QSignalSpy cleared(&model, &BrowserModel::pageCleared);
    model.completeStartupStep(model.nextStartupStep(true));
    model.completeStartupStep(model.nextStartupStep(true));
    ASSERT_EQ(model.startupPhase(), StartupPhase::Done);
    EXPECT_EQ(cleared.size(), 1); // the listing read while loading is painted at once
    QTRY_VERIFY_WITH_TIMEOUT(!model.painting(), TimeLimitMs);

    EXPECT_EQ(model.listing().folderPath(), given);
    EXPECT_EQ(model.listing().count(), 5);
    EXPECT_EQ(listed.size(), 1);
    EXPECT_EQ(storedOpens.count(), 0) << "a start folder replaced before the window is shown is not read";
    EXPECT_EQ(givenOpens.count(), 1) << "the folder is read once";
}

} // namespace
} // namespace pictorn
