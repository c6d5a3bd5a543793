// The thumbnail pipeline alone: decode-ahead on worker threads, pages dropped
// for newer ones, the look-ahead bound, the kept thumbnails, and destruction
// while decodes run. The decoder is the test's own.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "TestEnvironment.h"
#include "base/PagePainter.h"

namespace pictorn {
namespace {

constexpr int TimeLimitMs = 20000;

// Holds the decoders that wait on it until it is opened; never longer than the time limit.
class Gate {
public:
    void open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(mutex_);
        opened_.wait_for(lock, std::chrono::milliseconds(TimeLimitMs), [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// A one-pixel thumbnail that remembers the file it was made for.
Thumbnail Marked(const ThumbnailRequest& request)
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::gray);
    image.setText(QStringLiteral("path"), request.path);
    return { image, QSize(1, 1) };
}

PagePainter::Page PageOf(const QString& prefix, int cells)
{
    PagePainter::Page page;
    for (int i = 0; i < cells; ++i)
        page.paths.push_back(prefix + QString::number(i));
    return page;
}

std::vector<QString> Paths(const QString& prefix, int cells)
{
    return PageOf(prefix, cells).paths;
}

class PagePainterTest : public testing::AppTest {
protected:
    // Records what the painter draws, by the file each thumbnail was made for.
    void record(PagePainter& painter)
    {
        painter.drawCell = [this](int cell, const Thumbnail& thumbnail) {
            EXPECT_EQ(cell, static_cast<int>(drawn.size())) << "cells are drawn in order";
            drawn.push_back(thumbnail.image.text(QStringLiteral("path")));
        };
    }

    static void waitFor(const std::function<bool()>& condition)
    {
        ASSERT_TRUE(QTest::qWaitFor(condition, TimeLimitMs));
    }

    static void paint(PagePainter& painter, PagePainter::Page page)
    {
        QSignalSpy finished(&painter, &PagePainter::finished);
        painter.start(std::move(page));
        waitFor([&] { return finished.count() == 1; });
        EXPECT_TRUE(finished[0][0].toBool());
    }

    std::vector<QString> drawn;
};

TEST_F(PagePainterTest, APageStartedWhileAnotherPaintsDropsTheOldOne)
{
    Gate gate;
    std::atomic<int> oldDecodes = 0;
    PagePainter painter([&](const ThumbnailRequest& request) {
        if (request.path.startsWith(QStringLiteral("old"))) {
            ++oldDecodes;
            gate.wait();
        }
        return Marked(request);
    });
    record(painter);
    QSignalSpy finished(&painter, &PagePainter::finished);

    painter.start(PageOf(QStringLiteral("old"), 10));
    waitFor([&] { return oldDecodes > 0; });
    painter.start(PageOf(QStringLiteral("new"), 4));
    gate.open(); // the old page's decodes end now, after the new page began
    waitFor([&] { return finished.count() == 1; });
    QTest::qWait(100); // time for any late answer of the old page

    EXPECT_EQ(drawn, Paths(QStringLiteral("new"), 4));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished[0][0].toBool());
}

TEST_F(PagePainterTest, ACellThatStartsAnotherPageIsTheOldPagesLast)
{
    PagePainter painter(Marked);
    QSignalSpy finished(&painter, &PagePainter::finished);
    painter.drawCell = [&](int, const Thumbnail& thumbnail) {
        drawn.push_back(thumbnail.image.text(QStringLiteral("path")));
        if (drawn.size() == 2)
            painter.start(PageOf(QStringLiteral("new"), 3));
    };

    painter.start(PageOf(QStringLiteral("old"), 10));
    waitFor([&] { return finished.count() == 1; });
    QTest::qWait(100);

    const std::vector<QString> expected { QStringLiteral("old0"), QStringLiteral("old1"), QStringLiteral("new0"),
        QStringLiteral("new1"), QStringLiteral("new2") };
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(PagePainterTest, NeverDecodesFurtherAheadThanTheBound)
{
    Gate firstCell;
    std::atomic<int> bound = 0;
    std::atomic<int> decodes = 0;
    std::atomic<int> drawnCount = 0;
    std::atomic<int> tooFarAhead = 0;
    PagePainter painter([&](const ThumbnailRequest& request) {
        ++decodes;
        const int cell = request.path.toInt();
        if (cell >= drawnCount + bound)
            ++tooFarAhead;
        if (cell == 0)
            firstCell.wait();
        return Marked(request);
    });
    bound = painter.lookahead();
    ASSERT_GE(bound, 1);
    painter.drawCell = [&](int, const Thumbnail& thumbnail) {
        drawn.push_back(thumbnail.image.text(QStringLiteral("path")));
        ++drawnCount;
    };
    QSignalSpy finished(&painter, &PagePainter::finished);

    painter.start(PageOf(QString(), 40));
    // While the first cell cannot be drawn, only the bound's worth is asked for.
    waitFor([&] { return decodes == bound; });
    QTest::qWait(200);
    EXPECT_EQ(decodes, bound);
    EXPECT_TRUE(drawn.empty());

    firstCell.open();
    waitFor([&] { return finished.count() == 1; });
    EXPECT_EQ(drawn, Paths(QString(), 40));
    EXPECT_EQ(decodes, 40);
    EXPECT_EQ(tooFarAhead, 0) << "a cell decoded more than the bound past the cells drawn";
}

TEST_F(PagePainterTest, ADroppedPagesWaitingDecodesNeverRun)
{
    Gate gate;
    std::atomic<int> decodes = 0;
    PagePainter painter([&](const ThumbnailRequest& request) {
        ++decodes;
        gate.wait();
        return Marked(request);
    });
    record(painter);

    painter.start(PageOf(QStringLiteral("old"), 20));
    // Every worker holds a decode; the rest of the look-ahead waits in the queue.
    const int running = std::max(1, QThread::idealThreadCount());
    ASSERT_LT(running, painter.lookahead());
    waitFor([&] { return decodes == running; });
    painter.abandon();
    gate.open();
    QTest::qWait(200);

    EXPECT_EQ(decodes, running) << "only the decodes already running when the page was dropped";
    EXPECT_TRUE(drawn.empty());
    EXPECT_FALSE(painter.painting());
}

TEST_F(PagePainterTest, DestroyedWhileDecodingDrawsNothingMore)
{
    std::atomic<int> decodes = 0;
    int draws = 0;
    int finishes = 0;
    {
        auto painter = std::make_unique<PagePainter>([&](const ThumbnailRequest& request) {
            ++decodes;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            return Marked(request);
        });
        painter->drawCell = [&](int, const Thumbnail&) { ++draws; };
        QObject::connect(painter.get(), &PagePainter::finished, [&] { ++finishes; });
        painter->start(PageOf(QStringLiteral("page"), 10));
        waitFor([&] { return decodes > 0; });
        painter.reset(); // a decode is running: its answer must find nothing
    }
    // The painter waited for its decodes as it went, so every answer they
    // sent is in the queue now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(finishes, 0);
}

TEST_F(PagePainterTest, KeepsThumbnailsUnderTheFileStampReadBeforeTheDecode)
{
    const QString steady = writeFile(QStringLiteral("steady.jpg"), "steady");
    const QString growing = writeFile(QStringLiteral("growing.jpg"), "half");
    std::atomic<int> steadyDecodes = 0;
    std::atomic<int> growingDecodes = 0;
    PagePainter painter([&](const ThumbnailRequest& request) {
        if (request.path == steady) {
            ++steadyDecodes;
        } else if (++growingDecodes == 1) {
            // Another program finishes writing the file while it is decoded.
            QFile file(growing);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
            file.write(" and the rest");
            EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime));
        }
        return Marked(request);
    });
    PagePainter::Page page;
    page.paths = { steady, growing };

    paint(painter, page);
    EXPECT_EQ(steadyDecodes, 1);
    EXPECT_EQ(growingDecodes, 1);

    paint(painter, page);
    EXPECT_EQ(steadyDecodes, 1) << "an unchanged file comes from the kept thumbnails";
    EXPECT_EQ(growingDecodes, 2) << "what was decoded from the half-written file is not its thumbnail";

    paint(painter, page);
    EXPECT_EQ(growingDecodes, 2) << "the whole file's thumbnail is kept";

    painter.clearCache();
    paint(painter, page);
    EXPECT_EQ(steadyDecodes, 2);
    EXPECT_EQ(growingDecodes, 3);
}

} // namespace
} // namespace pictorn
