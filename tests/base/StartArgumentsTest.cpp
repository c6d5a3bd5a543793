#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>

#include "TestEnvironment.h"
#include "base/StartArguments.h"
#include "base/Version.h"

namespace pictorn {
namespace {

class StartArgumentsTest : public testing::AppTest {};

TEST_F(StartArgumentsTest, PathsChooseTheStartFolderAndFile)
{
    const QString folder = tempPath(QStringLiteral("photos"));
    QDir().mkpath(folder);
    // The content is a single letter, not a picture: a path is accepted without its file being
    // decodable.
    const QString photo = writeFile(QStringLiteral("photos/trip.jpg"), "x");
    const QString dashed = writeFile(QStringLiteral("photos/-dash.jpg"), "x");

    const StartArguments none = ParseStartArguments({});
    EXPECT_FALSE(none.exitCode);
    EXPECT_TRUE(none.folder.isEmpty() && none.files.isEmpty() && none.problem.isEmpty());

    // The trailing slash must be gone from the result, so ".../photos/" gives the same folder as
    // ".../photos".
    const StartArguments onFolder = ParseStartArguments({ folder + QStringLiteral("/") });
    EXPECT_EQ(onFolder.folder, QDir::cleanPath(folder));
    EXPECT_TRUE(onFolder.files.isEmpty());

    // A file is split in two: its parent becomes the start folder and only "trip.jpg" goes into
    // files.
    const StartArguments onFile = ParseStartArguments({ photo });
    EXPECT_EQ(onFile.folder, QDir::cleanPath(folder));
    EXPECT_EQ(onFile.files, QStringList { QStringLiteral("trip.jpg") });
    EXPECT_TRUE(onFile.problem.isEmpty());

    // Relative to the current folder; after "--" a leading dash is a name.
    const QString current = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back straight after the parse,
    // before any check. The folder in the result must therefore be absolute already.
    ASSERT_TRUE(QDir::setCurrent(folder));
    const StartArguments relative = ParseStartArguments({ QStringLiteral("--"), QStringLiteral("-dash.jpg") });
    QDir::setCurrent(current);
    EXPECT_FALSE(relative.exitCode);
    EXPECT_EQ(relative.folder, QDir::cleanPath(folder));
    EXPECT_EQ(relative.files, QStringList { QFileInfo(dashed).fileName() });
}

// What a file manager's menu entry hands over (%F, %U): several paths, or
// file:// URIs with their names percent-encoded.
TEST_F(StartArgumentsTest, SeveralFilesAndFileUrisOpenTheFirstOnesFolder)
{
    // The names hold a space, a "#" and non-ASCII letters. An unescaped "#" would start a URI's
    // fragment and cut the name short, so these names show that decoding is complete.
    const QString folder = QDir::cleanPath(tempPath(QStringLiteral("写真 2024")));
    const QString other = QDir::cleanPath(tempPath(QStringLiteral("other")));
    QDir().mkpath(folder);
    QDir().mkpath(other);
    writeFile(QStringLiteral("写真 2024/旅行 #1.jpg"), "x");
    writeFile(QStringLiteral("写真 2024/b.png"), "x");
    writeFile(QStringLiteral("other/c.jpg"), "x");
    const QString japanese = QDir(folder).filePath(QStringLiteral("旅行 #1.jpg"));
    const QString png = QDir(folder).filePath(QStringLiteral("b.png"));
    const QString elsewhere = QDir(other).filePath(QStringLiteral("c.jpg"));
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(japanese).toEncoded());
    ASSERT_TRUE(uri.contains(QStringLiteral("%E6"))); // encoded as a file manager does

    const struct {
        const char* what;
        QStringList arguments;
        QString folder;
        QStringList files;
        QString says; // in the problem; empty for none
    } cases[] = {
        { "encoded URI", { uri }, folder, { QStringLiteral("旅行 #1.jpg") }, {} },
        { "localhost URI",
            { QStringLiteral("file://localhost") + QString::fromLatin1(QUrl::fromLocalFile(png).toEncoded()).mid(7) },
            folder, { QStringLiteral("b.png") }, {} },
        { "two files of a folder", { uri, png }, folder, { QStringLiteral("旅行 #1.jpg"), QStringLiteral("b.png") },
            {} },
        { "the folder and a file in it", { folder, png }, folder, { QStringLiteral("b.png") }, {} },
        { "the same file twice", { png, png }, folder, { QStringLiteral("b.png") }, {} },
        { "files of two folders", { png, elsewhere, japanese }, folder,
            { QStringLiteral("b.png"), QStringLiteral("旅行 #1.jpg") }, elsewhere },
        { "two folders", { other, folder }, other, {}, folder },
        { "a missing file first", { tempPath(QStringLiteral("gone.jpg")), elsewhere }, other,
            { QStringLiteral("c.jpg") }, QStringLiteral("gone.jpg") },
    };
    for (const auto& c : cases) {
        const StartArguments start = ParseStartArguments(c.arguments);
        EXPECT_FALSE(start.exitCode) << c.what;
        EXPECT_EQ(start.folder, c.folder) << c.what;
        EXPECT_EQ(start.files, c.files) << c.what;
        // Every string contains the empty string, so a case without a problem needs a check of its
        // own.
        if (c.says.isEmpty())
            EXPECT_TRUE(start.problem.isEmpty()) << c.what << ": " << start.problem.toStdString();
        else
            EXPECT_TRUE(start.problem.contains(c.says)) << c.what << ": " << start.problem.toStdString();
        // This text says that only one may be given, which must not appear now that several paths
        // are accepted.
        EXPECT_FALSE(start.problem.contains(QStringLiteral("１つだけ指定"))) << c.what;
    }
}

TEST_F(StartArgumentsTest, UnusablePathsAreToldAndTheUsualStartFollows)
{
    const QString photo = writeFile(QStringLiteral("a.jpg"), "x");
    const QString missing = tempPath(QStringLiteral("gone.jpg"));
    // The decoded path starts with a slash, so it can follow a scheme and host directly.
    const QString photoPath = QUrl::fromLocalFile(photo).path();
    const struct {
        QStringList arguments;
        QString says;
    } cases[] = {
        { { missing }, missing },
        { { QUrl::fromLocalFile(missing).toString() }, QStringLiteral("gone.jpg") },
        // Not a file of this machine, whatever lies at the same path here.
        { { QStringLiteral("http://example.org") + photoPath }, QStringLiteral("http://") },
        { { QStringLiteral("file://server") + photoPath }, QStringLiteral("file://server") },
        { { QStringLiteral("file://") + photoPath + QStringLiteral("?x=1") }, QStringLiteral("?x=1") },
    };
    for (const auto& c : cases) {
        // A path that cannot be used does not end the program. Folder and files stay empty, just
        // as with no arguments, and the problem text says that the usual folder is opened.
        const StartArguments start = ParseStartArguments(c.arguments);
        EXPECT_FALSE(start.exitCode);
        EXPECT_TRUE(start.folder.isEmpty() && start.files.isEmpty()) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(start.problem.contains(c.says)) << start.problem.toStdString();
        EXPECT_TRUE(start.problem.contains(QStringLiteral("指定のないときと同じフォルダで起動します")));
    }
}

// The type that would list a file the settings hide, and ticking it.
TEST_F(StartArgumentsTest, HiddenTypesAreFoundAndTickedAsTheDialogWould)
{
    AppSettings settings;
    settings.ShowGif = 0;
    // No value means there is nothing to offer: the type is already listed (a.JPG), is not a known
    // one (a.txt), or the name has no extension (gif). Case does not matter, so a.Gif gives 4 like
    // a.gif. Note that .jpeg falls under the shared extra setting although .jpg does not.
    const struct {
        const char* name;
        std::optional<int> setting;
    } cases[] = {
        { "a.JPG", std::nullopt },
        { "a.gif", 4 },
        { "a.Gif", 4 },
        { "a.png", ExtraTypesSetting },
        { "a.webp", ExtraTypesSetting },
        { "a.tiff", ExtraTypesSetting },
        { "a.jpeg", ExtraTypesSetting },
        { "a.txt", std::nullopt },
        { "gif", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HiddenTypeSetting(QString::fromUtf8(c.name), settings), c.setting) << c.name;

    EXPECT_TRUE(ShowTypeQuestion(QStringLiteral("a.gif"), 4).contains(QStringLiteral("GIFファイルを表示しますか？")));
    EXPECT_TRUE(ShowTypeQuestion(QStringLiteral("b.png"), ExtraTypesSetting).startsWith(QStringLiteral("「b.png」")));
    // Both calls change settings in place. The first undoes ShowGif = 0 and the second sets
    // ShowExtra, so comparing the whole struct also shows that no other setting was touched.
    ShowTypeSetting(4, settings);
    ShowTypeSetting(ExtraTypesSetting, settings);
    EXPECT_EQ(settings, AppSettings { .ShowExtra = true });
    EXPECT_EQ(HiddenTypeSetting(QStringLiteral("a.png"), settings), std::nullopt);
}

// The real program answers --help and --version without a display, and
// refuses an unknown option the usual way.
TEST_F(StartArgumentsTest, TheProgramPrintsHelpAndVersionWithoutADisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, as a value such as "offscreen" would let a Qt GUI start without a
    // display and hide that the program needed one.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const auto run = [&](const QStringList& arguments) {
        // A QProcess can be neither copied nor moved, so it is handed back by pointer, with its
        // exit code and output still to be read.
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(PICTORN_BIN), arguments);
        EXPECT_TRUE(process->waitForFinished(10000)) << arguments.join(u' ').toStdString();
        return process;
    };

    auto version = run({ QStringLiteral("--version") });
    EXPECT_EQ(version->exitCode(), 0);
    EXPECT_EQ(version->readAllStandardOutput(), QByteArray(PictornVersionLine));

    auto help = run({ QStringLiteral("-h") });
    EXPECT_EQ(help->exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(help->readAllStandardOutput())
                    .startsWith(QStringLiteral("使い方: pictorn [フォルダ | ファイル...]")));

    // The complaint goes to standard error alone, and exit code 2 sets a wrong option apart from
    // the 0 of an answered request.
    auto unknown = run({ QStringLiteral("--bogus") });
    EXPECT_EQ(unknown->exitCode(), 2);
    EXPECT_TRUE(unknown->readAllStandardOutput().isEmpty());
    EXPECT_TRUE(QString::fromUtf8(unknown->readAllStandardError()).contains(QStringLiteral("--bogus")));
}

} // namespace
} // namespace pictorn
