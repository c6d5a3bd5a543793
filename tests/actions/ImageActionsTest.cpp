/*
 * Exercises the numbered image actions of the main form, from viewing to the attributes panel, and
 * the catalogue button. Each test fills a temporary folder with small pictures, opens a form on it
 * and starts an action by a right click on a thumbnail or by calling RunImageAction. Answers and
 * modal handlers must be set up before that call, because the action runs through its dialogs
 * before it returns. Results are read from recorded prompts, the clipboard, files on disk, caught
 * URLs or the arguments a script wrote down. TearDown restores the process-wide services and
 * environment variables that tests may change.
 */
#include <sys/stat.h>

#include <cstdio>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "FifoWatchdog.h"
#include "MainFormDriver.h"
#include "ModalWindows.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "actions/ImageActionServices.h"
#include "base/AppSettings.h"
#include "base/BrowserContext.h"
#include "base/HtmlPages.h"
#include "base/SettingsFile.h"
#include "browser/FileList.h"
#include "browser/MAINFORM.h"
#include "browser/PictureCanvas.h"
#include "fileops/AttributesPanel.h"
#include "platform/Screen.h"
#include "viewer/Form2.h"
#include "viewer/PictureBox.h"

namespace pictorn {
namespace {

// Catches what the program hands to the desktop's "open".
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // The handler for the "file" scheme is shared by the whole process. While a catcher lives,
    // local pages land in `opened` and no browser starts; its destructor gives the scheme back.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

using testing::OnNextModal;

class ImageActionsTest : public testing::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Kept so that a test may install its own services and leave early without passing them on
        // to the next test.
        previousServices_ = CurrentImageActionServices();
        // The clipboard outlives a single test, and one test relies on it holding no picture at
        // the start.
        QApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        SetImageActionServices(previousServices_);
        // Both variables are removed here and not in the wallpaper test, since that test can end
        // early by skipping.
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("GSETTINGS_BACKEND");
        AppTest::TearDown();
    }

    // Listed: a photo.jpg (EXIF date), c.bmp, d.gif, e.ico; b.jpeg is no listed type.
    QString makeFolder()
    {
        // Must be set before the first call of path(), which resolves names against it.
        folder_ = tempPath(QStringLiteral("pictures"));
        QDir().mkpath(folder_);
        QFile::copy(testing::TestDataPath(QStringLiteral("exif-samples/jpg/exif-org/kodak-dc210.jpg")),
            path(u"a photo.jpg"));
        // Size and colour matter: the clipboard test expects 64 x 48 pixels of blue back.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(path(u"b.jpeg"), "JPG");
        image.save(path(u"c.bmp"), "BMP");
        // Qt reads GIF but cannot write it: a 1 x 1 picture by hand.
        QFile gif(path(u"d.gif"));
        if (gif.open(QIODevice::WriteOnly))
            gif.write(QByteArray::fromHex(
                "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b"));
        image.save(path(u"e.ico"), "ICO");
        return folder_;
    }

    // Meaningful only after makeFolder(); with folder_ still empty the result would be relative to
    // the working directory.
    QString path(QStringView name) const { return QDir(folder_).filePath(name.toString()); }

    std::unique_ptr<MAINFORM> open(const QString& folder) { return testing::OpenMainFormOn(programFolder(), folder); }

    static void waitForPage(MAINFORM& form) { testing::WaitForPage(form); }

    // A right click on the thumbnail of the listing's entry, with the action chosen in Combo1.
    static void rightClick(MAINFORM& form, int action, int entry)
    {
        // The action is taken from Combo1 at the time of the click, so it is chosen first. The
        // numbers used in these tests are 0 view, 1 browser page, 2 associated program, 3
        // wallpaper, 4 clipboard, 5 rename and 6 attributes.
        testing::ControlsOf(form).Combo1->setCurrentIndex(action);
        // The cell is worked out from the form's own metrics and painted width, the latter
        // converted from twips to pixels. Ten pixels in from the cell's origin, the click falls
        // inside the cell and not on its border.
        const GridMetrics metrics = form.currentMetrics();
        const int columns = metrics.columns(TwipsToPixels(form.paintedWidth()));
        QTest::mouseClick(testing::ControlsOf(form).Picture1, Qt::RightButton, {},
            metrics.cellOrigin(entry, columns) + QPoint(10, 10));
    }

    // A program that writes each of its arguments on a line of the given file,
    // which appears only once it is complete.
    QString recordingProgram(const QString& record)
    {
        const QByteArray name = QFile::encodeName(record);
        // The program's own name has a blank in it, so its path must survive unsplit just as its
        // arguments must.
        const QString script = writeFile(QStringLiteral("bin/viewer app"),
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + name
                + ".part\"\n"
                  "mv \""
                + name + ".part\" \"" + name + "\"\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }

    // Existence is the only condition waited for, so a caller that expects a second record in the
    // same file has to remove the first one.
    QStringList waitForLines(const QString& file)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(file); }, 10000)) << file.toStdString();
        return QString::fromUtf8(readFile(file)).split(u'\n', Qt::SkipEmptyParts);
    }

    QString folder_;
    ImageActionServices previousServices_;
};

TEST_F(ImageActionsTest, ViewOpensTheViewerOnTheClickedFileWithItsShotDate)
{
    auto form = open(makeFolder());
    QStringList captions;
    // Runs while the viewer is open. It does not call close(): the left click on the picture is
    // what ends the viewer, so that behaviour is tested along with the captions.
    const auto closeViewer = [&](QWidget* modal) {
        captions << modal->windowTitle();
        auto* viewer = qobject_cast<Form2*>(modal);
        ASSERT_NE(viewer, nullptr);
        // The Tag property carries the full path, while the title starts with the bare name. The
        // title tells which of the two files is being shown.
        EXPECT_EQ(viewer->property("Tag").toString(),
            viewer->windowTitle().startsWith(u"a ") ? path(u"a photo.jpg") : path(u"c.bmp"));
        QTest::mouseClick(viewer->controls().Picture1, Qt::LeftButton, {}, QPoint(5, 5));
    };
    // Set again before each click, because the click does not return until the viewer has been
    // closed.
    OnNextModal(closeViewer);
    rightClick(*form, 0, 0);
    OnNextModal(closeViewer);
    rightClick(*form, 0, 1);
    // Only the sample photo has a shot date; the bitmap's caption is its name alone.
    EXPECT_EQ(captions,
        (QStringList { QStringLiteral("a photo.jpg [ 撮影日時 2000:10:26 16:46:51 ]"), QStringLiteral("c.bmp") }));
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ImageActionsTest, BrowserPageIsWrittenAndOpened)
{
    auto form = open(makeFolder());
    UrlCatcher catcher;
    rightClick(*form, 1, 0);
    const QString page = QDir(programFolder()).filePath(QStringLiteral("Img.html"));
    // One single URL: the page is handed to the desktop once, after it has been written.
    ASSERT_EQ(catcher.opened, (QList<QUrl> { QUrl::fromLocalFile(page) }));
    const QString text = QString::fromUtf8(readFile(page));
    // The path occurs in two forms: as it stands in the visible text, and passed through
    // FileUrlAttribute in the IMG tag.
    EXPECT_TRUE(text.contains(QStringLiteral(">") + path(u"a photo.jpg") + QStringLiteral("<BR><BR>\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("<IMG SRC='") + FileUrlAttribute(path(u"a photo.jpg"))));
}

TEST_F(ImageActionsTest, AssociatedProgramGetsThePathAsOneArgument)
{
    auto form = open(makeFolder());
    const QString record = tempPath(QStringLiteral("args.txt"));
    GlobalSettings().AppPaths[4] = recordingProgram(record); // the GIF slot serves "PEG" too
    // b.jpeg is not in the listing and has no thumbnail to click, so the action is called directly
    // with its path.
    form->RunImageAction(2, path(u"b.jpeg"));
    EXPECT_EQ(waitForLines(record), QStringList { path(u"b.jpeg") });

    // A document name with blanks stays one argument.
    QFile::remove(record);
    // Slot 3 serves JPG, the type of the entry clicked next.
    GlobalSettings().AppPaths[3] = GlobalSettings().AppPaths[4];
    rightClick(*form, 2, 0);
    EXPECT_EQ(waitForLines(record), QStringList { path(u"a photo.jpg") });
}

TEST_F(ImageActionsTest, AssociatedProgramMissingOrUnsetIsReported)
{
    auto form = open(makeFolder());
    const QString missing = tempPath(QStringLiteral("nowhere/app"));
    GlobalSettings().AppPaths[3] = missing;
    {
        testing::ScriptedPrompt prompt;
        prompt.answer(QMessageBox::Ok);
        form->RunImageAction(2, path(u"a photo.jpg"));
        ASSERT_EQ(prompt.records().size(), 1u);
        EXPECT_EQ(prompt.records()[0].text, QStringLiteral("アプリケーションが見つかりません --- ") + missing);
    }

    // No BMP program: the settings dialog opens, and one chosen there starts at once.
    const QString record = tempPath(QStringLiteral("args.txt"));
    const QString program = recordingProgram(record);
    testing::ScriptedPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    bool settingsShown = false;
    // Stores the program while the settings dialog is open. The command has to read the slot again
    // after the dialog closes, or it would not find the program.
    OnNextModal([&](QWidget* modal) {
        settingsShown = modal->objectName() == u"SetForm";
        GlobalSettings().AppPaths[0] = program;
        modal->close();
    });
    form->RunImageAction(2, path(u"c.bmp"));
    EXPECT_TRUE(settingsShown);
    ASSERT_EQ(prompt.records().size(), 1u);
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("アプリケーションが設定されていません"));
    // The action was not called a second time: the same call went on to start the program just
    // chosen.
    EXPECT_EQ(waitForLines(record), QStringList { path(u"c.bmp") });
}

// Has two parts with different needs. The first wants a machine where no wallpaper service can be
// found, the second wants gsettings; each is skipped where its condition does not hold.
TEST_F(ImageActionsTest, WallpaperAsksThePositionOnlyForTypesTheDesktopShows)
{
    auto form = open(makeFolder());
    // A desktop name that matches none of the supported ones.
    qputenv("XDG_CURRENT_DESKTOP", "no-such-desktop");
    if (!QStandardPaths::findExecutable(QStringLiteral("feh")).isEmpty())
        GTEST_SKIP() << "feh would serve any desktop";
    {
        // No wallpaper service at all: nothing is asked and nothing set.
        testing::ScriptedPrompt prompt;
        prompt.answer(QMessageBox::Ok).answer(QMessageBox::Ok).answer(QMessageBox::Ok);
        form->RunImageAction(3, path(u"d.gif"));
        form->RunImageAction(3, path(u"c.bmp"));
        form->RunImageAction(3, path(u"e.ico"));
        ASSERT_EQ(prompt.records().size(), 3u);
        const QString noService = QStringLiteral(
            "壁紙を設定できるデスクトップ環境が見つかりません（GNOME、KDE Plasma、Xfce、feh）");
        EXPECT_EQ(prompt.records()[0].text, noService);
        EXPECT_EQ(prompt.records()[1].text, noService);
        // The icon is refused for its type even here, where the other two pictures get the message
        // about the missing service.
        EXPECT_EQ(prompt.records()[2].text, QStringLiteral("この画像は壁紙にできません"));
    }

    if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty())
        GTEST_SKIP() << "gsettings is not installed";
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    // The keyfile backend stores values in a file, so a value set by one gsettings process can be
    // read by the next. Child processes inherit both variables, which makes the program and the
    // lambda below use the same store.
    qputenv("GSETTINGS_BACKEND", "keyfile");
    // Starts a fresh process for each reading, so the value comes from the store. gsettings prints
    // strings in single quotes, which is why the expected texts contain them.
    const auto options = [] {
        QProcess process;
        process.start(QStringLiteral("gsettings"),
            { QStringLiteral("get"), QStringLiteral("org.gnome.desktop.background"),
                QStringLiteral("picture-options") });
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    testing::ScriptedPrompt prompt;
    // Five answers for the five runs on d.gif, then the button for the message about b.jpeg.
    prompt.answerText(QStringLiteral("1"))
        .answerText(QStringLiteral("10"))
        .answerText(QStringLiteral("1a"))
        .answerText(QStringLiteral("3"))
        .answerText(std::nullopt)
        .answer(QMessageBox::Ok);
    // Entries count from 0 in the listing: a photo.jpg, c.bmp, d.gif, e.ico.
    rightClick(*form, 3, 2); // d.gif
    EXPECT_EQ(options(), QStringLiteral("'wallpaper'"));
    form->RunImageAction(3, path(u"d.gif"));
    // The answer "10" is accepted because it is compared as text and lies between "0" and "2"; it
    // leaves the picture stretched.
    EXPECT_EQ(options(), QStringLiteral("'stretched'"));
    for (int i = 0; i < 3; ++i) // "1a", "3" and Cancel change nothing
        form->RunImageAction(3, path(u"d.gif"));
    EXPECT_EQ(options(), QStringLiteral("'stretched'"));
    EXPECT_TRUE(prompt.records()[0].text.endsWith(QStringLiteral("（ 0:中央に表示 1:並べて表示 2:拡大 ）")));
    // The type key of b.jpeg is "PEG", which is not among the wallpaper types, so no position is
    // asked.
    form->RunImageAction(3, path(u"b.jpeg"));
    EXPECT_EQ(prompt.records().back().text, QStringLiteral("この画像は壁紙にできません"));
    // No answer is left over, which confirms that the position was asked on each of the five runs.
    EXPECT_TRUE(prompt.allAnswered());
}

TEST_F(ImageActionsTest, ClipboardReceivesThePictureButNoIcon)
{
    auto form = open(makeFolder());
    // An upper-case name shows that the refusal of icons does not depend on the case of the
    // extension.
    const QString upperIcon = path(u"ICON.ICO");
    QFile::copy(path(u"e.ico"), upperIcon);
    testing::ScriptedPrompt prompt;
    prompt.answer(QMessageBox::Ok).answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    rightClick(*form, 4, 3); // e.ico
    form->RunImageAction(4, upperIcon);
    // Still empty from SetUp: neither refusal put anything on the clipboard.
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());

    form->RunImageAction(4, path(u"b.jpeg")); // "PEG" passes
    ASSERT_EQ(prompt.records().size(), 3u);
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("ICOファイルはコピーできません"));
    EXPECT_EQ(prompt.records()[1].text, QStringLiteral("ICOファイルはコピーできません"));
    EXPECT_EQ(prompt.records()[2].text, QStringLiteral("コピーしました"));
    const QImage copied = QApplication::clipboard()->image();
    // The full picture is copied, not its thumbnail.
    EXPECT_EQ(copied.size(), QSize(64, 48));
    // Ranges and not exact values, because b.jpeg went through lossy JPEG compression.
    EXPECT_LT(copied.pixelColor(30, 20).red(), 40);
    EXPECT_GT(copied.pixelColor(30, 20).blue(), 200);
}

TEST_F(ImageActionsTest, ClipboardKeepsItsContentsWhenThePictureCannotBeDecoded)
{
    auto form = open(makeFolder());
    // A known text serves as the marker: had the action cleared or replaced the clipboard before
    // decoding, it would be gone.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // The file is damaged only after the form is open, so it is the action that meets the bad
    // data.
    QFile broken(path(u"b.jpeg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("no picture");
    broken.close();
    form->RunImageAction(4, path(u"b.jpeg")); // the unscripted prompt fails on any message
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

// Opening a FIFO for reading normally blocks until a writer appears, so an action that simply
// opened the path would hang the program.
TEST_F(ImageActionsTest, APictureReplacedByAFifoAfterTheListingIsNeverWaitedOn)
{
    auto form = open(makeFolder());
    const QString fifo = tempPath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // rename() replaces an existing target in one step, so c.bmp goes from picture to FIFO without
    // a moment in which it is missing. QFile::rename would refuse a name that is taken.
    ASSERT_EQ(std::rename(QFile::encodeName(fifo).constData(), QFile::encodeName(path(u"c.bmp")).constData()), 0);
    testing::FifoWatchdog watchdog(path(u"c.bmp"));

    QApplication::clipboard()->setText(QStringLiteral("before"));
    form->RunImageAction(4, path(u"c.bmp")); // the unscripted prompt fails on any message
    watchdog.returned();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    QString caption;
    // Starts as true so that the check below fails unless a Form2 really opened and had no
    // picture.
    bool shown = true;
    OnNextModal([&](QWidget* modal) {
        caption = modal->windowTitle();
        if (auto* viewer = qobject_cast<Form2*>(modal))
            shown = !viewer->controls().Picture1->picture().isNull();
        modal->close();
    });
    form->RunImageAction(0, path(u"c.bmp"));
    watchdog.returned();
    EXPECT_EQ(caption, QStringLiteral("c.bmp"));
    EXPECT_FALSE(shown);

    // This is the check that matters: a blocked read freed by the watchdog could still satisfy the
    // expectations above.
    EXPECT_EQ(watchdog.rescues(), 0) << "something waited on the FIFO until the watchdog freed it";
}

TEST_F(ImageActionsTest, RenameAsksOnceAndRefreshesWhenTheOldNameIsGone)
{
    auto form = open(makeFolder());
    {
        testing::ScriptedPrompt prompt;
        // The unchanged name, an empty name and Cancel. Each leads to one question and nothing
        // more, so three runs leave three records.
        prompt.answerText(QStringLiteral("c.bmp")).answerText(QString()).answerText(std::nullopt);
        for (int i = 0; i < 3; ++i)
            rightClick(*form, 5, 1);
        ASSERT_EQ(prompt.records().size(), 3u);
        EXPECT_EQ(prompt.records()[0].text, QStringLiteral("ファイル名の変更"));
        EXPECT_EQ(prompt.records()[0].defaultText, QStringLiteral("c.bmp"));
        EXPECT_TRUE(QFile::exists(path(u"c.bmp")));
    }

    // A taken name: the shell picks another one, and the old name is gone.
    const QByteArray bitmap = readFile(path(u"c.bmp"));
    // An entry is selected so that the empty selection found later proves the listing was built
    // anew.
    form->model().setSelected(0, true);
    testing::ScriptedPrompt prompt;
    prompt.answerText(QStringLiteral("d.gif")).answer(QMessageBox::Yes);
    rightClick(*form, 5, 1);
    ASSERT_EQ(prompt.records().size(), 2u);
    EXPECT_EQ(prompt.records()[1].text, QStringLiteral("再表示が必要です。今すぐ行いますか？"));
    EXPECT_EQ(prompt.records()[1].buttons, QMessageBox::Yes | QMessageBox::No);
    // The listing is examined only after the refreshed page has been painted.
    waitForPage(*form);
    EXPECT_FALSE(QFile::exists(path(u"c.bmp")));
    const FolderListing& listing = testing::ControlsOf(*form).File1->listing();
    // Still four entries: the bitmap stays listed under its new name.
    ASSERT_EQ(listing.count(), 4);
    EXPECT_TRUE(listing.selectedIndexes().empty());
    QStringList names;
    for (int i = 0; i < listing.count(); ++i)
        names << listing.name(i);
    EXPECT_TRUE(names.contains(QStringLiteral("d.gif")));
    // The original d.gif must have survived. It is taken out here because the loop expects the
    // bitmap's contents behind each name it does not know.
    names.removeOne(QStringLiteral("d.gif"));
    const QStringList others { QStringLiteral("a photo.jpg"), QStringLiteral("b.jpeg"), QStringLiteral("e.ico") };
    for (const QString& name : names) {
        if (!others.contains(name))
            EXPECT_EQ(readFile(path(name)), bitmap) << name.toStdString();
    }
}

TEST_F(ImageActionsTest, RenameThatFailsAsksNothingMore)
{
    auto form = open(makeFolder());
    ImageActionServices services;
    // A result other than 0 stands for failure. With only the new name queued, a question about
    // refreshing would show up as a second record.
    services.ShellRename = [](QWidget*, const QString&, const QString&, int) { return 1; };
    SetImageActionServices(services);
    testing::ScriptedPrompt prompt;
    prompt.answerText(QStringLiteral("new.bmp"));
    form->RunImageAction(5, path(u"c.bmp"));
    EXPECT_EQ(prompt.records().size(), 1u);
    EXPECT_TRUE(QFile::exists(path(u"c.bmp")));
}

TEST_F(ImageActionsTest, AttributesPanelGetsThePathAndTheName)
{
    auto form = open(makeFolder());
    // No modal handler is set up: the panel is part of the form, and the click returns while it is
    // showing.
    rightClick(*form, 6, 1);
    AttributesPanel& panel = *testing::ControlsOf(*form).Frame1;
    EXPECT_TRUE(panel.isVisible());
    const auto* caption = panel.findChild<QLabel*>(QStringLiteral("Frame1Caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("c.bmp"));
}

TEST_F(ImageActionsTest, CatalogueAsksTwoQuestionsAndOpensThePage)
{
    auto form = open(makeFolder());
    UrlCatcher catcher;
    testing::ScriptedPrompt prompt;
    // Three columns, and a width outside the range named in the question.
    prompt.answerText(QStringLiteral("3")).answerText(QStringLiteral("-1"));
    testing::ControlsOf(*form).Command4->click();
    ASSERT_EQ(prompt.records().size(), 2u);
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("何列で表示しますか？（１～１０）"));
    EXPECT_EQ(prompt.records()[0].defaultText, QStringLiteral("1"));
    EXPECT_EQ(prompt.records()[1].text,
        QStringLiteral("画像のサイズ［幅］を指定する場合はサイズ（０～１０００）を\r\n"
                       "入力して下さい。 ０を指定した場合は実寸で表示します。"));
    EXPECT_EQ(prompt.records()[1].defaultText, QStringLiteral("0"));

    const QString page = QDir(programFolder()).filePath(QStringLiteral("Img.html"));
    ASSERT_EQ(catcher.opened, (QList<QUrl> { QUrl::fromLocalFile(page) }));
    const QByteArray bytes = readFile(page);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF<HTML><TITLE>Pictorn</TITLE>\r\n"));
    // The first three bytes are the UTF-8 byte order mark, removed here so that the line numbers
    // refer to plain text.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // Four listed pictures in three columns make two rows, 3 + 1.
    EXPECT_EQ(lines.count(QStringLiteral("<TR>")), 2);
    // The tag closes right after the address: the answer -1 leaves no width in it.
    EXPECT_EQ(lines[4],
        QStringLiteral("<TD VALIGN=TOP>a photo.jpg<BR><IMG SRC='") + FileUrlAttribute(path(u"a photo.jpg"))
            + QStringLiteral("'></TD>"));

    // A column answer that is no number ends the command before the second question.
    testing::ScriptedPrompt stop;
    stop.answerText(QStringLiteral("abc"));
    testing::ControlsOf(*form).Command4->click();
    EXPECT_EQ(stop.records().size(), 1u);
    // Still the one page from the first run.
    EXPECT_EQ(catcher.opened.size(), 1);
}

TEST_F(ImageActionsTest, CatalogueOfAnEmptyFolderAsksNothing)
{
    const QString empty = tempPath(QStringLiteral("empty"));
    QDir().mkpath(empty);
    auto form = open(empty);
    UrlCatcher catcher;
    // With no pictures listed, the command ends before it asks for the columns or writes the page.
    testing::ControlsOf(*form).Command4->click(); // the unscripted prompt fails on any question
    EXPECT_TRUE(catcher.opened.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(programFolder()).filePath(QStringLiteral("Img.html"))));
}

} // namespace
} // namespace pictorn

#include "ImageActionsTest.moc"
