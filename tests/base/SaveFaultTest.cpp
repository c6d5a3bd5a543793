// Saving the settings or a print layout onto a disk that is full: the save
// fails part way, says so, and the old file stays as it was.

#include <functional>

#include <QStringList>

#include <gtest/gtest.h>

#include "FileOpsTestSupport.h"
#include "TestEnvironment.h"
#include "base/AppSettings.h"
#include "base/PrintSetFile.h"
#include "base/SettingsFile.h"

namespace pictorn {
namespace {

struct SaveCase {
    const char* name;
    const char* fileName;
    std::function<bool(const QString& path, int version)> write;
};

class SaveFaultTest : public testing::AppTest, public ::testing::WithParamInterface<SaveCase> {};

// A full disk while saving: the old file stays as it was, and the save says it failed.
TEST_P(SaveFaultTest, AFailedSaveKeepsTheOldFile)
{
    const SaveCase& c = GetParam();
    const testing::TmpfsMount volume(tempPath(QStringLiteral("program")), QStringLiteral("64k"));
    if (!volume.mounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs: " << volume.error().toStdString();
    const QString path = tempPath(QStringLiteral("program/")) + QString::fromLatin1(c.fileName);
    ASSERT_TRUE(c.write(path, 1));
    const QByteArray old = readFile(path);
    ASSERT_FALSE(old.isEmpty());

    testing::FillUp(tempPath(QStringLiteral("program")), 0);
    EXPECT_FALSE(c.write(path, 2));
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(testing::EntriesOf(tempPath(QStringLiteral("program"))),
        (QStringList { QStringLiteral("filler"), QString::fromLatin1(c.fileName) }));
}

INSTANTIATE_TEST_SUITE_P(Files, SaveFaultTest,
    ::testing::Values(SaveCase { "Settings", "pictorn.ini",
                          [](const QString& path, int version) {
                              AppSettings settings;
                              settings.StartFolder = QStringLiteral("/photos/%1").arg(version);
                              QStringList history;
                              for (int i = 0; i < 20; ++i)
                                  history << QStringLiteral("/destination/%1/%2/").arg(version).arg(i);
                              return WriteSettings(path, settings, StoredWindowState::Normal, false, history);
                          } },
        SaveCase { "PrintLayout", "pictorn.prn",
            [](const QString& path, int version) {
                return WriteSetFile(path, QStringLiteral("PDF %1").arg(version), QString(2000, u'1'));
            } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pictorn
