#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "FifoWatchdog.h"
#include "TestEnvironment.h"
#include "base/ShotDate.h"

namespace pictorn {
namespace {

using testing::TestDataPath;

class ShotDateTest : public testing::AppTest {};

TEST_F(ShotDateTest, ReadsTheDateThroughTheLibraryBesideTheProgram)
{
    if (qEnvironmentVariableIsSet("PICTORN_EXPECT_NO_SHOTSTAMP"))
        GTEST_SKIP() << "this run checks the program without the library";
    EXPECT_EQ(GetShotDate(TestDataPath(QStringLiteral("exif-samples/jpg/exif-org/kodak-dc210.jpg"))),
        QStringLiteral("2000:10:26 16:46:51"));
    // Not a JPEG with EXIF first, or no file at all: no date.
    EXPECT_EQ(GetShotDate(TestDataPath(QStringLiteral("exif-samples/jpg/Canon_40D.jpg"))), QString());
    EXPECT_EQ(GetShotDate(writeFile(QStringLiteral("a.bmp"), "BM\0\0\0\0")), QString());
    EXPECT_EQ(GetShotDate(tempPath(QStringLiteral("missing.jpg"))), QString());
}

TEST_F(ShotDateTest, FollowsSymlinksButNeverWaitsOnAFifoEvenOneSwappedIn)
{
    if (qEnvironmentVariableIsSet("PICTORN_EXPECT_NO_SHOTSTAMP"))
        GTEST_SKIP() << "this run checks the program without the library";
    const QString photo = TestDataPath(QStringLiteral("exif-samples/jpg/exif-org/kodak-dc210.jpg"));
    const QString link = tempPath(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(photo, link));
    EXPECT_EQ(GetShotDate(link), QStringLiteral("2000:10:26 16:46:51"));

    // The photo and a FIFO each keep a name of their own, and another thread
    // keeps putting one then the other at x.jpg while the date is read there.
    const QString fifo = tempPath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString copy = tempPath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(QFile::copy(photo, copy));
    const QByteArray shown = QFile::encodeName(tempPath(QStringLiteral("x.jpg")));
    const QByteArray spare = QFile::encodeName(tempPath(QStringLiteral("spare")));
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        for (bool photoNext = true; !stop; photoNext = !photoNext) {
            const QByteArray source = QFile::encodeName(photoNext ? copy : fifo);
            if (::link(source.constData(), spare.constData()) == 0)
                std::rename(spare.constData(), shown.constData());
        }
    });

    // A swap lands between a check by name and an open by name only now and
    // then (about one read in 3,000 here), so many reads are tried.
    testing::FifoWatchdog watchdog(fifo);
    int dated = 0;
    for (int attempt = 0; attempt < 20000 && watchdog.rescues() == 0; ++attempt) {
        const QString date = GetShotDate(QFile::decodeName(shown));
        watchdog.returned();
        if (!date.isEmpty()) {
            EXPECT_EQ(date, QStringLiteral("2000:10:26 16:46:51"));
            ++dated;
        }
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(watchdog.rescues(), 0) << "the date was read from the FIFO until the watchdog freed it";
    EXPECT_GT(dated, 0);
    EXPECT_EQ(GetShotDate(fifo), QString());
}

TEST_F(ShotDateTest, GivesNoDateWhenTheLibraryIsMissing)
{
    if (qEnvironmentVariableIsSet("PICTORN_EXPECT_NO_SHOTSTAMP")) {
        EXPECT_EQ(GetShotDate(TestDataPath(QStringLiteral("exif-samples/jpg/exif-org/kodak-dc210.jpg"))), QString());
        return;
    }
    // Run this test again from a copy of the test program in a folder without the library.
    const QString copy = tempPath(QStringLiteral("core_tests"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PICTORN_EXPECT_NO_SHOTSTAMP"), QStringLiteral("1"));
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    child.setProcessEnvironment(environment);
    child.start(copy, { QStringLiteral("--gtest_filter=ShotDateTest.GivesNoDateWhenTheLibraryIsMissing") });
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}

} // namespace
} // namespace pictorn
