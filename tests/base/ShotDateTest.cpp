#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "TestEnvironment.h"
#include "base/ShotDate.h"

namespace pictorn {
namespace {

using testing::TestDataPath;

class ShotDateTest : public testing::AppTest { };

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
