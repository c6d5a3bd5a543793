// Folders read on a worker: a folder left while it is read never shows, the
// window answers meanwhile, the first page comes before the whole listing,
// and commands given while a folder is read act on its whole listing.

#include <algorithm>
#include <memory>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <sys/statfs.h>
#include <unistd.h>

#include "MainFormDriver.h"
#include "PictureFolder.h"
#include "TestEnvironment.h"
#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "browser/MAINFORM.h"

namespace pictorn {
namespace {

constexpr int TimeLimitMs = 30000;
constexpr long FuseMagic = 0x65735546;

bool IsFuseMount(const QString& path)
{
    struct statfs info {};
    return ::statfs(QFile::encodeName(path).constData(), &info) == 0 && info.f_type == FuseMagic;
}

// scripts/latencyfs.py mounted for the test's life: every call on the
// folder's files answered after a fixed delay, as a NAS does.
class LatencyMount {
public:
    // Why the file system cannot be mounted here, or empty.
    static QString missing()
    {
        if (::access("/dev/fuse", R_OK | W_OK) != 0)
            return QStringLiteral("/dev/fuse is not there to open (FUSE needs it; CI runs as root)");
        if (QStandardPaths::findExecutable(QStringLiteral("fusermount")).isEmpty())
            return QStringLiteral("fusermount is missing (Debian package fuse3)");
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                { QStringLiteral("-c"), QStringLiteral("import fusepy") })
            != 0)
            return QStringLiteral("python3-fusepy is missing");
        return {};
    }

    LatencyMount(const QString& source, const QString& mountPoint, int delayMs)
        : mountPoint_(mountPoint)
    {
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral(PICTORN_LATENCYFS), source, mountPoint, QString::number(delayMs) });
        // Whether it came up is asked of the mount itself, afterwards.
        static_cast<void>(QTest::qWaitFor(
            [&] { return IsFuseMount(mountPoint) || process_.state() == QProcess::NotRunning; }, TimeLimitMs));
    }
    ~LatencyMount()
    {
        QProcess::execute(QStringLiteral("fusermount"), { QStringLiteral("-u"), QStringLiteral("-z"), mountPoint_ });
        if (!process_.waitForFinished(TimeLimitMs))
            process_.kill();
    }
    bool mounted() const { return IsFuseMount(mountPoint_); }

private:
    QString mountPoint_;
    QProcess process_;
};

class SlowFolderTest : public testing::AppTest {
protected:
    static QString nameOf(const QString& path) { return QFileInfo(path).fileName(); }
};

TEST_F(SlowFolderTest, AFolderLeftWhileItIsReadNeverShowsAndTheWindowAnswersMeanwhile)
{
    if (const QString why = LatencyMount::missing(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // 1,200 names at 10 ms a call take a good second however many are in flight.
    for (int i = 0; i < 1200; ++i)
        writeFile(QStringLiteral("source/big/b%1.jpg").arg(i, 4, 10, QChar(u'0')), "x");
    testing::WritePictures(tempPath(QStringLiteral("source/small")),
        { .count = 15, .pattern = QStringLiteral("s%1.jpg"), .digits = 2 });
    const QString local = testing::WritePictures(tempPath(QStringLiteral("local")), { .count = 3 });
    const QString mountPoint = tempPath(QStringLiteral("slow"));
    QDir().mkpath(mountPoint);
    auto mount = std::make_unique<LatencyMount>(tempPath(QStringLiteral("source")), mountPoint, 10);
    ASSERT_TRUE(mount->mounted());

    auto form = testing::OpenMainFormOn(programFolder(), local);
    MainFormControls& c = testing::ControlsOf(*form);
    BrowserModel& model = form->model();
    QStringList listings; // each listing the window was given: folder and count
    QObject::connect(&model, &BrowserModel::listingChanged, form.get(),
        [&] { listings << nameOf(model.listing().folderPath()) + u':' + QString::number(model.listing().count()); });
    QStringList counts; // what the count label showed
    QObject::connect(&model, &BrowserModel::fileCountShown, form.get(), [&] { counts << c.Label1->text(); });
    // A timer on the window's thread: it ticks only while the event loop runs.
    int ticksWhileReading = 0;
    qint64 longestLateMs = 0;
    QElapsedTimer clock;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        longestLateMs = std::max(longestLateMs, clock.restart() - timer.interval());
        if (!model.listingComplete())
            ++ticksWhileReading;
    });
    clock.start();
    timer.start();

    c.Dir1->setPath(mountPoint + QStringLiteral("/big"));
    EXPECT_EQ(c.Label1->text(), QStringLiteral("…"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticksWhileReading >= 3 || model.listingComplete(); }, TimeLimitMs));
    ASSERT_FALSE(model.listingComplete()) << "the slow folder was read before it could be left";
    c.Dir1->setPath(mountPoint + QStringLiteral("/small"));
    ASSERT_TRUE(testing::WaitForPage(*form));
    QTest::qWait(200); // time for any late answer of the folder left
    timer.stop();
    RecordProperty("longest_gui_lateness_ms", static_cast<int>(longestLateMs));

    EXPECT_GE(ticksWhileReading, 3) << "the window did not answer while the folder was read";
    // The folder left is shown empty while it is read, then never again.
    EXPECT_EQ(listings.filter(QStringLiteral("big")), QStringList { QStringLiteral("big:0") });
    EXPECT_FALSE(counts.contains(QStringLiteral("1200")));
    // The first page comes before the rest of the folder, then the whole listing.
    EXPECT_EQ(listings.filter(QStringLiteral("small")),
        (QStringList { QStringLiteral("small:0"), QStringLiteral("small:12"), QStringLiteral("small:15") }));
    EXPECT_EQ(counts.last(), QStringLiteral("15"));
    EXPECT_EQ(c.File1->model()->rowCount(), 15);
    EXPECT_EQ(c.StartNo[1]->text(), QStringLiteral("12"));

    form.reset();
    mount.reset();
}

// Commands given before a folder's listing can have arrived (it arrives
// through the event loop) wait for it and act on all of it.
TEST_F(SlowFolderTest, CommandsGivenWhileAFolderIsReadActOnItsWholeListing)
{
    const QString first = testing::WritePictures(tempPath(QStringLiteral("first")), { .count = 3 });
    const QString second = testing::WritePictures(tempPath(QStringLiteral("second")),
        { .count = 40, .pattern = QStringLiteral("p%1.jpg"), .digits = 2, .size = { 8, 6 } });
    auto form = testing::OpenMainFormOn(programFolder(), first);
    MainFormControls& c = testing::ControlsOf(*form);
    BrowserModel& model = form->model();

    c.Dir1->setPath(second);
    ASSERT_FALSE(model.listingComplete());
    testing::TypeKey(*form, Qt::Key_F3);
    EXPECT_EQ(model.listing().folderPath(), second);
    EXPECT_EQ(model.listing().selectedIndexes().size(), 40u) << "select all reached every file";

    c.Dir1->setPath(first);
    c.Dir1->setPath(second);
    ASSERT_FALSE(model.listingComplete());
    testing::TypeKey(*form, Qt::Key_PageDown);
    ASSERT_TRUE(testing::WaitForPage(*form));
    EXPECT_EQ(c.StartNo[0]->text(), QStringLiteral("13"));
    EXPECT_EQ(c.StartNo[1]->text(), QStringLiteral("24"));
}

} // namespace
} // namespace pictorn
