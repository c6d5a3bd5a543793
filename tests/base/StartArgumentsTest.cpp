#include <QDir>
#include <QFile>
#include <QProcess>

#include "TestEnvironment.h"
#include "base/StartArguments.h"

namespace pictorn {
namespace {

class StartArgumentsTest : public testing::AppTest {};

TEST_F(StartArgumentsTest, PathsChooseTheStartFolderAndFile)
{
    const QString folder = tempPath(QStringLiteral("photos"));
    QDir().mkpath(folder);
    const QString photo = writeFile(QStringLiteral("photos/trip.jpg"), "x");
    const QString dashed = writeFile(QStringLiteral("photos/-dash.jpg"), "x");

    const StartArguments none = ParseStartArguments({});
    EXPECT_FALSE(none.exitCode);
    EXPECT_TRUE(none.folder.isEmpty() && none.file.isEmpty() && none.problem.isEmpty());

    const StartArguments onFolder = ParseStartArguments({ folder + QStringLiteral("/") });
    EXPECT_EQ(onFolder.folder, QDir::cleanPath(folder));
    EXPECT_TRUE(onFolder.file.isEmpty());

    const StartArguments onFile = ParseStartArguments({ photo });
    EXPECT_EQ(onFile.folder, QDir::cleanPath(folder));
    EXPECT_EQ(onFile.file, QStringLiteral("trip.jpg"));
    EXPECT_TRUE(onFile.problem.isEmpty());

    // Relative to the current folder; after "--" a leading dash is a name.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    const StartArguments relative = ParseStartArguments({ QStringLiteral("--"), QStringLiteral("-dash.jpg") });
    QDir::setCurrent(current);
    EXPECT_FALSE(relative.exitCode);
    EXPECT_EQ(relative.folder, QDir::cleanPath(folder));
    EXPECT_EQ(relative.file, QFileInfo(dashed).fileName());
}

TEST_F(StartArgumentsTest, UnusablePathsAreToldAndTheUsualStartFollows)
{
    const QString photo = writeFile(QStringLiteral("a.jpg"), "x");
    const QString missing = tempPath(QStringLiteral("gone.jpg"));
    const struct {
        QStringList arguments;
        QString says;
    } cases[] = {
        { { missing }, missing },
        { { photo, photo }, QStringLiteral("１つだけ") },
    };
    for (const auto& c : cases) {
        const StartArguments start = ParseStartArguments(c.arguments);
        EXPECT_FALSE(start.exitCode);
        EXPECT_TRUE(start.folder.isEmpty() && start.file.isEmpty()) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(start.problem.contains(c.says)) << start.problem.toStdString();
        EXPECT_TRUE(start.problem.contains(QStringLiteral("前回のフォルダで起動します")));
    }
}

// The real program answers --help and --version without a display, and
// refuses an unknown option the usual way.
TEST_F(StartArgumentsTest, TheProgramPrintsHelpAndVersionWithoutADisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const auto run = [&](const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(PICTORN_BIN), arguments);
        EXPECT_TRUE(process->waitForFinished(10000)) << arguments.join(u' ').toStdString();
        return process;
    };

    auto version = run({ QStringLiteral("--version") });
    EXPECT_EQ(version->exitCode(), 0);
    EXPECT_EQ(version->readAllStandardOutput(), QByteArray("pictorn 2.502\n"));

    auto help = run({ QStringLiteral("-h") });
    EXPECT_EQ(help->exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(help->readAllStandardOutput()).startsWith(QStringLiteral("使い方: pictorn [フォルダ | ファイル]")));

    auto unknown = run({ QStringLiteral("--bogus") });
    EXPECT_EQ(unknown->exitCode(), 2);
    EXPECT_TRUE(unknown->readAllStandardOutput().isEmpty());
    EXPECT_TRUE(QString::fromUtf8(unknown->readAllStandardError()).contains(QStringLiteral("--bogus")));
}

} // namespace
} // namespace pictorn
