/*
 * Drives the settings dialog through a real main window and checks what reaches the record in
 * memory, pictorn.ini, the current folder and the painted thumbnails. A typical test writes a
 * record with open(), which also starts the window and waits for its first page, then gets the
 * dialog from openDialog() and works its controls. Command1[8] stores the edits, while
 * Command1[9], reject() and the close box drop them. File list changes are queued by the dialog,
 * so events must run before the list or the canvas is checked. Colour conversion and the repaint
 * decision are tested without any window.
 */
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTimer>

#include "MainFormDriver.h"
#include "PictureFolder.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "WindowPaint.h"
#include "base/BrowserContext.h"
#include "base/SettingsFile.h"
#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "browser/MAINFORM.h"
#include "browser/PictureCanvas.h"
#include "base/ExtraSettings.h"
#include "platform/Prompt.h"
#include "platform/Screen.h"
#include "settings/SetForm.h"

namespace pictorn {
namespace {

using testing::PromptRecord;
using testing::ScriptedPrompt;

// The current folder belongs to the whole process and these tests move it, so the fixture notes it
// before each test and puts it back afterwards.
class SetFormTest : public testing::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        startFolder_ = QDir::currentPath();
    }

    void TearDown() override
    {
        // Restored before the base class tears down, in the reverse order of SetUp.
        QDir::setCurrent(startFolder_);
        AppTest::TearDown();
    }

    QString iniPath() const { return QDir(programFolder()).filePath(QStringLiteral("pictorn.ini")); }

    // A folder with two JPEG pictures and one BMP picture.
    QString makeFolder()
    {
        const QString folder = tempPath(QStringLiteral("photos"));
        // Each name is passed as the whole pattern, so every call is made for one file name. Tests
        // count on the result: three pictures with BMP ticked, two without.
        for (const char* name : { "a.jpg", "b.jpg", "c.bmp" })
            testing::WritePictures(folder, { .pattern = QString::fromLatin1(name) });
        return folder;
    }

    // Writes pictorn.ini with the record and opens the main window on its start folder.
    std::unique_ptr<MAINFORM> open(AppSettings settings)
    {
        // An empty start folder means that the test does not care which one is used. The record
        // was passed by value, so the caller's copy stays empty; a test that needs the path reads
        // it from GlobalSettings() afterwards.
        if (settings.StartFolder.isEmpty())
            settings.StartFolder = makeFolder();
        // The file has to exist before the window starts, because the window takes its settings
        // from it.
        WriteSettings(iniPath(), settings, StoredWindowState::Maximised, false, {});
        auto form = std::make_unique<MAINFORM>();
        testing::StartMainForm(*form);
        waitForPage(*form);
        // A fixed canvas size keeps the thumbnails at known places. The pixel positions used below
        // rely on four columns of 110 pixels, which need 440 of the 500. The page painted at the
        // old size is finished first, then painted again at this one.
        testing::ControlsOf(*form).Picture1->resize(500, 400);
        form->PaintPage();
        waitForPage(*form);
        return form;
    }

    // A fatal assertion needs a function returning void, hence this wrapper. It leaves only the
    // wrapper when it fails: the test is marked as failed but goes on with its next statement.
    static void waitForPage(MAINFORM& form) { ASSERT_TRUE(testing::WaitForPage(form)); }

    // Opens the dialog with the main window's 設定 button.
    static SetForm* openDialog(MAINFORM& form)
    {
        // The dialog opened here is modeless, so click() returns while it is still open. The
        // result is null if none appeared, which callers assert before using it.
        testing::ControlsOf(form).settingsButton->click();
        return visibleDialog(form);
    }

    static SetForm* visibleDialog(MAINFORM& form)
    {
        // A closed dialog can remain a child of the window until its deferred deletion runs, so
        // being visible is what counts, not being found.
        for (SetForm* dialog : form.findChildren<SetForm*>()) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    static int visibleDialogCount(MAINFORM& form)
    {
        int count = 0;
        for (SetForm* dialog : form.findChildren<SetForm*>())
            count += dialog->isVisible() ? 1 : 0;
        return count;
    }

    static QColor background(const QWidget* widget) { return widget->palette().color(QPalette::Window); }

    // Dark pixels under the first thumbnail, where its file name is written.
    static int captionInk(MAINFORM& form)
    {
        const QImage& canvas = testing::ControlsOf(form).Picture1->canvas();
        int ink = 0;
        // The first cell starts at (5, 5) and its picture box is 100 pixels square. The caption is
        // looked for in rows 111 to 128, over the box's width, columns 5 to 104.
        for (int y = 5 + 100 + 6; y < 5 + 100 + 24; ++y) {
            for (int x = 5; x < 105; ++x) {
                const QColor c = canvas.pixelColor(x, y);
                // All three channels must be dark, so a white background and a strongly coloured
                // pixel both count as no ink.
                ink += (c.red() < 100 && c.green() < 100 && c.blue() < 100) ? 1 : 0;
            }
        }
        return ink;
    }

private:
    QString startFolder_;
};

TEST_F(SetFormTest, LoadShowsTheRecordInEveryControlAtItsPlace)
{
    AppSettings settings;
    // Only the first and fourth paths are filled, so a path shown in the wrong box would be
    // noticed.
    settings.AppPaths = { QStringLiteral("/usr/bin/bmpview"), {}, {}, QStringLiteral("/opt/gimp"), {} };
    settings.BrowserBackColor = QStringLiteral("#00001E");
    settings.ShowWmf = 0;
    settings.ShowGif = 0;
    settings.MainBackColor = 0x0000FF; // red
    settings.FileNameMode = 1;
    auto form = open(settings);
    // open() chose this folder itself, so its path is taken from the record the window loaded.
    const QString start = GlobalSettings().StartFolder;

    SetForm* dialog = openDialog(*form);
    ASSERT_NE(dialog, nullptr);
    SetFormControls& c = dialog->controls();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("設定"));
    EXPECT_FALSE(dialog->isModal());
    // The design's size and one row more for the other image types.
    EXPECT_EQ(dialog->size(), QSize(TwipsToPixels(6690), TwipsToPixels(7785)));

    EXPECT_EQ(c.Text1[0]->text(), QStringLiteral("/usr/bin/bmpview"));
    EXPECT_EQ(c.Text1[3]->text(), QStringLiteral("/opt/gimp"));
    // The box after the five application paths holds the start folder.
    EXPECT_EQ(c.Text1[5]->text(), start);
    EXPECT_EQ(background(c.bkColor), QColor(0, 0, 0x1E));
    EXPECT_EQ(background(c.maincolor), QColor(255, 0, 0));
    // The swatches paint their colour themselves, so that the dialog draws
    // them again whenever it is drawn (Wayland replaces its buffer).
    const QImage swatch = c.maincolor->grab().toImage();
    EXPECT_EQ(swatch.pixelColor(swatch.rect().center()), QColor(255, 0, 0));
    EXPECT_EQ(testing::OpaqueChildren(*dialog).join(u' ').toStdString(), "");
    // The boxes stand in the order BMP, ICO, WMF, JPG, GIF, so the two types switched off above
    // are the third and the fifth.
    const std::array<bool, 5> ticked { true, true, false, true, false };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c.types[i]->isChecked(), ticked[i]) << i;
    EXPECT_FALSE(c.extraTypes->isChecked());
    EXPECT_TRUE(c.Option1[1]->isChecked());
    EXPECT_EQ(c.Option1[0]->property("Tag").toString(), QStringLiteral("1"));

    // Names, captions, tool tips and design positions, the type boxes inside their frame.
    struct Expected {
        const char* name;
        const char* caption;
        QRect twips;
    };
    const std::array<Expected, 9> expected { {
        { "Command1(8)", "設定", { 4320, 120, 1095, 375 } },
        { "Command1(9)", "中止", { 5520, 120, 1095, 375 } },
        { "Option1(1)", "いいえ", { 5640, 720, 975, 255 } },
        { "Command1(6)", "現在のフォルダ", { 4920, 1200, 1695, 375 } },
        { "Label1(4)", "●メインフォームの背景色", { 120, 3360, 3855, 255 } },
        { "Label2(4)", "GIF", { 120, 6840, 735, 375 } },
        { "Command1(4)", "参照", { 5880, 6840, 735, 375 } },
        { "gif", "GIF", { 5640, 240, 735, 255 } },
        { "extraTypes", "その他の画像（PNG・WebP・TIFF・JPEG拡張子）", { 120, 7380, 6495, 255 } },
    } };
    for (const Expected& e : expected) {
        // The search goes down through nested widgets, so "gif" is found although it sits in
        // Frame1. Its geometry is relative to that frame, which is why its expected top is 240
        // while the rows around it lie thousands of twips down.
        auto* widget = dialog->findChild<QWidget*>(QString::fromUtf8(e.name));
        ASSERT_NE(widget, nullptr) << e.name;
        EXPECT_EQ(widget->geometry(), TwipsToPixels(e.twips.x(), e.twips.y(), e.twips.width(), e.twips.height()))
            << e.name;
        const QVariant text = widget->property("text");
        EXPECT_EQ(text.toString(), QString::fromUtf8(e.caption)) << e.name;
    }
    EXPECT_EQ(c.types[4]->parentWidget(), c.Frame1);
    EXPECT_EQ(c.Command1[8]->toolTip(), QStringLiteral("設定を保存します"));
    EXPECT_EQ(c.Command1[9]->toolTip(), QStringLiteral("設定を中止します"));
    // Closes the dialog without storing, while the main window that owns it still exists.
    dialog->reject();
}

TEST(SetFormLogicTest, ColourTexts)
{
    struct Row {
        const char* what;
        QColor colour;
        const char* text;
    };
    const Row rows[] = {
        { "pure red", QColor(255, 0, 0), "#FF0000" },
        { "a dark blue keeps its leading zeros", QColor(0, 0, 0x1E), "#00001E" },
        { "white", QColor(255, 255, 255), "#FFFFFF" },
        { "digits are uppercase", QColor(0xAB, 0xCD, 0xEF), "#ABCDEF" },
    };
    // Each row is checked in both directions, so the two functions must be exact inverses for
    // these colours.
    for (const Row& row : rows) {
        EXPECT_EQ(HtmlColorText(row.colour), QString::fromLatin1(row.text)) << row.what;
        EXPECT_EQ(ColorFromHtmlText(QString::fromLatin1(row.text)), row.colour) << row.what;
    }

    struct Read {
        const char* what;
        const char* text;
        QColor colour;
    };
    // Text that is not a hash and six hexadecimal digits gives white. "#+10000" is there because a
    // number parser that accepts signs would read the pair "+1" as 1. Lowercase digits are read,
    // although they are never written.
    const Read reads[] = {
        { "lowercase digits", "#00001e", QColor(0, 0, 0x1E) },
        { "letters that are not digits", "#GG0000", Qt::white },
        { "a sign inside a pair", "#+10000", Qt::white },
        { "no hash", "X102030", Qt::white },
        { "too short", "#FFF", Qt::white },
    };
    for (const Read& read : reads)
        EXPECT_EQ(ColorFromHtmlText(QString::fromLatin1(read.text)), read.colour) << read.what;
}

TEST(SetFormLogicTest, RepaintOnlyForANewPatternOrFileNameMode)
{
    AppSettings stored;
    // This is the pattern of an untouched record. The arguments after the record are the pattern
    // and the file name mode it is compared with, so equal values mean no repaint and a difference
    // in either one is enough.
    const QString all = QStringLiteral("*.BMP;*.ICO;*.WMF;*.JPG;*.GIF");
    EXPECT_FALSE(EffectsOfConfirm(stored, all, 0).repaint);
    EXPECT_TRUE(EffectsOfConfirm(stored, all, 1).repaint);
    // Without BMP the record's pattern loses its first part and no longer equals the one passed
    // in.
    stored.ShowBmp = 0;
    const ConfirmEffects fewer = EffectsOfConfirm(stored, all, 0);
    EXPECT_TRUE(fewer.repaint);
    EXPECT_EQ(fewer.pattern, QStringLiteral("*.ICO;*.WMF;*.JPG;*.GIF"));
}

TEST_F(SetFormTest, EditsAreConfirmedIntoTheRecordTheFileAndTheMainWindow)
{
    AppSettings settings;
    settings.AppPaths[3] = QStringLiteral("/opt/old-viewer");
    auto form = open(settings);
    const QString kept = QDir::currentPath();
    // Created after open() has finished painting, so the count at the end holds only pages painted
    // because of the dialog.
    QSignalSpy painted(form.get(), &MAINFORM::pagePainted);

    SetForm* dialog = openDialog(*form);
    ASSERT_NE(dialog, nullptr);
    // Becomes null when the dialog is deleted, which the last check uses to prove that confirming
    // also disposes of it.
    QPointer<SetForm> guard(dialog);
    SetFormControls& c = dialog->controls();
    const QString program = writeFile(QStringLiteral("bin/viewer"), "#!/bin/sh\n");
    const QString newStart = tempPath(QStringLiteral("bin"));

    // The answers are used up in the order in which the clicks below ask for them, so moving a
    // click means moving its answer. Two of the six are cancellations, each followed by a second
    // try at the same button.
    ScriptedPrompt prompt;
    prompt
        .answerColour(QColor(255, 0, 0))  // HTML background
        .answerColour(std::nullopt)       // main colour: cancelled
        .answerColour(QColor(0, 0, 0x1E)) // main colour
        .answerText(std::nullopt)         // application: cancelled
        .answerText(program)              // application
        .answerText(newStart);            // start folder
    // This text must survive the cancelled file dialog, and it must not become the path from which
    // that dialog starts.
    c.Text1[3]->setText(QStringLiteral("typed but not yet stored"));
    c.Command2[1]->click();
    EXPECT_EQ(background(c.bkColor), QColor(255, 0, 0));
    c.Command2[0]->click();
    // The cancelled choice leaves the swatch on the colour it was loaded with.
    EXPECT_EQ(background(c.maincolor), ColorFromNumber(InitialMainBackColor));
    c.Command2[0]->click();
    c.Command1[3]->click();
    EXPECT_EQ(c.Text1[3]->text(), QStringLiteral("typed but not yet stored"));
    c.Command1[3]->click();
    EXPECT_EQ(c.Text1[3]->text(), program);
    c.Command1[5]->click();
    EXPECT_EQ(c.Text1[5]->text(), newStart);
    c.Text1[1]->setText(QStringLiteral("/usr/bin/icons"));
    ASSERT_TRUE(prompt.allAnswered());

    // The colour dialog starts black, then on the colour last chosen in this opening.
    const auto& records = prompt.records();
    // The entries follow the clicks: 0 is the HTML background, 1 and 2 the main colour, 3 and 4
    // the application, 5 the start folder.
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].defaultText, QStringLiteral("#000000"));
    EXPECT_EQ(records[1].defaultText, QStringLiteral("#ff0000"));
    // Both colour buttons share one last colour. Red was chosen for the HTML background, so it is
    // offered for the main colour too, and offered again because the cancelled dialog in between
    // chose nothing.
    EXPECT_EQ(records[2].defaultText, QStringLiteral("#ff0000"));
    const FileDialogRequest& request = records[4].fileRequest;
    EXPECT_EQ(request.title, QStringLiteral("アプリケーションファイルを指定して下さい"));
    EXPECT_TRUE(request.filter.startsWith(QStringLiteral("アプリケーションファイル")));
    EXPECT_TRUE(request.mustExist);
    EXPECT_TRUE(request.executablesOnly);
    EXPECT_EQ(request.initialPath, QStringLiteral("/opt/old-viewer")); // the stored path, not the typed one
    EXPECT_EQ(records[5].kind, PromptRecord::Kind::Folder);
    EXPECT_EQ(records[5].title, QStringLiteral("最初に表示するフォルダを選択して下さい"));
    EXPECT_EQ(records[5].defaultText, QStringLiteral("/"));

    // A dialog elsewhere may have moved the current folder; closing puts it back.
    QDir::setCurrent(tempPath());
    c.Command1[8]->click();
    EXPECT_EQ(QDir::currentPath(), kept);

    // Starts from the defaults and changes only the edited fields. As whole records are compared,
    // a field altered by accident fails the test too.
    AppSettings expected;
    expected.AppPaths[1] = QStringLiteral("/usr/bin/icons");
    expected.AppPaths[3] = program;
    expected.BrowserBackColor = QStringLiteral("#FF0000");
    expected.StartFolder = newStart;
    // The number keeps red in its lowest byte and blue in its third, so blue 0x1E becomes
    // 0x1E0000. The HTML text above runs the other way, with red first.
    expected.MainBackColor = 0x1E << 16;
    EXPECT_EQ(GlobalSettings(), expected);
    // A fresh record filled from the file proves that the values were saved and not merely changed
    // in memory.
    AppSettings read;
    WindowSettings window;
    ReadSettings(iniPath(), read, window, 0);
    EXPECT_EQ(read, expected);

    const QColor mainColour(0, 0, 0x1E);
    EXPECT_EQ(background(form.get()), mainColour);
    EXPECT_EQ(background(testing::ControlsOf(*form).Check1), mainColour);
    EXPECT_EQ(background(testing::ControlsOf(*form).Check2), mainColour);
    EXPECT_TRUE(form->autoFillBackground());
    EXPECT_EQ(testing::OpaqueChildren(*form).join(u' ').toStdString(), "");

    // Colours and paths only: the thumbnails are left as they are (a refresh
    // the dialog queued would run with these events).
    QCoreApplication::processEvents();
    EXPECT_EQ(painted.count(), 0);
    EXPECT_FALSE(form->painting());
    EXPECT_TRUE(guard.isNull());
}

TEST_F(SetFormTest, CancelAndTheCloseBoxStoreNothing)
{
    // Both ways out must behave alike. Each round opens a new main window with default settings,
    // so nothing carries over from the first.
    for (const bool closeBox : { false, true }) {
        SCOPED_TRACE(closeBox ? "close box" : "cancel");
        auto form = open(AppSettings {});
        const AppSettings before = GlobalSettings();
        // Kept as raw bytes, so even a change of layout that reads back to the same settings would
        // be noticed.
        const QByteArray fileBefore = readFile(iniPath());
        const QString kept = QDir::currentPath();

        SetForm* dialog = openDialog(*form);
        ASSERT_NE(dialog, nullptr);
        SetFormControls& c = dialog->controls();
        ScriptedPrompt prompt;
        prompt.answerColour(QColor(1, 2, 3));
        c.Command2[0]->click();
        c.Option1[1]->setChecked(true);
        c.types[0]->setChecked(false);
        c.Text1[5]->setText(QStringLiteral("/nowhere"));
        // Replaces the typed path with the folder the main window is showing. This too is an edit
        // that must be dropped on closing.
        c.Command1[6]->click();
        EXPECT_EQ(c.Text1[5]->text(), testing::ControlsOf(*form).Dir1->path());

        QDir::setCurrent(tempPath());
        if (closeBox)
            dialog->close();
        else
            c.Command1[9]->click();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed dialog goes

        EXPECT_EQ(visibleDialogCount(*form), 0);
        EXPECT_EQ(QDir::currentPath(), kept);
        EXPECT_EQ(GlobalSettings(), before);
        EXPECT_EQ(readFile(iniPath()), fileBefore);
        EXPECT_EQ(background(form.get()), ColorFromNumber(InitialMainBackColor));

        // The next opening starts again from the record.
        dialog = openDialog(*form);
        ASSERT_NE(dialog, nullptr);
        // The closed dialog had the other option chosen and BMP unticked, so these values can only
        // come from a new load of the record.
        EXPECT_TRUE(dialog->controls().Option1[0]->isChecked());
        EXPECT_TRUE(dialog->controls().types[0]->isChecked());
        dialog->reject();
    }
}

TEST_F(SetFormTest, NoFileNamesRepaintsTheThumbnailsWithoutCaptions)
{
    auto form = open(AppSettings {});
    // Without ink at the start, finding none at the end would prove nothing.
    ASSERT_GT(captionInk(*form), 0);
    QSignalSpy painted(form.get(), &MAINFORM::pagePainted);

    SetForm* dialog = openDialog(*form);
    ASSERT_NE(dialog, nullptr);
    dialog->controls().Option1[1]->click();
    dialog->controls().Command1[8]->click();
    EXPECT_EQ(GlobalSettings().FileNameMode, 1);
    // The caption height follows from the mode: choosing no file names leaves 10, and the page
    // painted next must use the same value.
    EXPECT_EQ(GlobalSettings().CaptionHeight, 10);

    // The spy's wait() counts only signals that arrive after it is called, so this also shows that
    // the repaint is queued and not done inside the click.
    ASSERT_TRUE(painted.wait(2000));
    waitForPage(*form);
    EXPECT_EQ(form->currentMetrics().captionHeight, 10);
    EXPECT_EQ(captionInk(*form), 0);
}

TEST_F(SetFormTest, TypeChangesSetTheFileListPatternAndRepaint)
{
    AppSettings settings;
    settings.ShowBmp = 0;
    auto form = open(settings);
    MainFormControls& main = testing::ControlsOf(*form);
    // The folder holds three pictures, but the BMP one is hidden by the setting.
    ASSERT_EQ(main.File1->listing().count(), 2);

    // Ticking BMP lists the bitmap too.
    SetForm* dialog = openDialog(*form);
    ASSERT_NE(dialog, nullptr);
    dialog->controls().types[0]->click();
    dialog->controls().Command1[8]->click();
    // The model has the new pattern as soon as the click returns. The file list catches up only
    // when the queued refresh runs, so its count is checked after the events.
    EXPECT_EQ(form->model().filePattern(), QStringLiteral("*.BMP;*.ICO;*.WMF;*.JPG;*.GIF"));
    QCoreApplication::processEvents(); // the refresh the dialog queued
    waitForPage(*form);
    EXPECT_EQ(main.File1->listing().count(), 3);
    EXPECT_EQ(main.Label1->text(), QStringLiteral("3"));

    // Unticking all five leaves an empty pattern and an empty grid.
    dialog = openDialog(*form);
    ASSERT_NE(dialog, nullptr);
    // Setting the state, unlike clicking, gives the same result whatever each box showed before.
    for (QCheckBox* box : dialog->controls().types)
        box->setChecked(false);
    dialog->controls().Command1[8]->click();
    EXPECT_EQ(form->model().filePattern(), QString());
    QCoreApplication::processEvents(); // the refresh the dialog queued
    waitForPage(*form);
    EXPECT_EQ(main.File1->listing().count(), 0);
    EXPECT_EQ(main.Label1->text(), QStringLiteral("0"));
    EXPECT_EQ(main.Picture1->canvas().pixelColor(2, 2), QColor(Qt::white));
    AppSettings read;
    WindowSettings window;
    ReadSettings(iniPath(), read, window, 0);
    // An empty pattern must survive saving and reading, and not turn back into the default types.
    EXPECT_EQ(BuildFilePattern(read), QString());
}

// The other image types come and go with their own box, kept in a file of
// their own: pictorn.ini is the same to the byte either way.
TEST_F(SetFormTest, OtherImageTypesAreListedAndPaintedOnlyWhenTicked)
{
    auto form = open(AppSettings {});
    MainFormControls& main = testing::ControlsOf(*form);
    const QDir folder(main.Dir1->path());
    // The 4:3 shape matters: scaled to the 100-pixel box it becomes 100 x 75, which puts its
    // middle at row 37 of the cell.
    QImage image(QSize(64, 48), QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The names cover each added ending once, and "g.TIFF" also shows that matching ignores case,
    // since the pattern has "*.tiff".
    const struct {
        const char* name;
        const char* format;
    } others[] = { { "d.png", "PNG" }, { "e.webp", "WEBP" }, { "f.tif", "TIFF" }, { "g.TIFF", "TIFF" },
        { "h.jpeg", "JPG" }, { "i.jpe", "JPG" } };
    for (const auto& other : others)
        ASSERT_TRUE(image.save(folder.filePath(QLatin1String(other.name)), other.format)) << other.name;
    // The assertion leaves only this lambda, so the checks after a call still run if no dialog
    // appeared.
    const auto confirmExtra = [&](bool ticked) {
        SetForm* dialog = openDialog(*form);
        ASSERT_NE(dialog, nullptr);
        dialog->controls().extraTypes->setChecked(ticked);
        dialog->controls().Command1[8]->click();
        QCoreApplication::processEvents(); // the refresh the dialog queued, if any
        waitForPage(*form);
    };
    const QString extraPath = QDir(programFolder()).filePath(QStringLiteral("pictorn-extra.ini"));

    // Confirming without a change gives the pictorn.ini bytes that later rounds are compared with.
    // The six new files are already in the folder, yet only the first three may be listed.
    confirmExtra(false);
    EXPECT_EQ(main.File1->listing().count(), 3);
    const QByteArray iniWithout = readFile(iniPath());
    EXPECT_FALSE(QFileInfo::exists(extraPath)) << "no second file while it would hold only defaults";

    confirmExtra(true);
    EXPECT_EQ(form->model().filePattern(),
        QStringLiteral("*.BMP;*.ICO;*.WMF;*.JPG;*.GIF;*.png;*.webp;*.tif;*.tiff;*.jpeg;*.jpe"));
    ASSERT_EQ(main.File1->listing().count(), 9);
    EXPECT_EQ(readFile(iniPath()), iniWithout);
    EXPECT_EQ(readFile(extraPath), QByteArray("ShowExtraTypes=1\r\n"));
    // Every one of them is painted: a 100 x 75 blue picture in each cell of the last row.
    main.StartNo[0]->setText(QStringLiteral("4"));
    form->PaintPage();
    waitForPage(*form);
    int blueCells = 0;
    for (int cell = 0; cell < 6; ++cell) {
        // Cells are 110 pixels apart across and 126 down, after a margin of 5. Cell 5 is column 1
        // of row 1, so its middle is at x = 5 + 110 + 50 = 165 and y = 5 + 126 + 37 = 168.
        const QPoint centre(5 + (cell % 4) * 110 + 50, 5 + (cell / 4) * 126 + 37);
        const QColor colour = main.Picture1->canvas().pixelColor(centre);
        // The limits leave room for the small colour shifts of lossy formats such as JPEG.
        blueCells += colour.blue() > 200 && colour.red() < 60 ? 1 : 0;
    }
    EXPECT_EQ(blueCells, 6);

    // Read back at the next start, and gone again when unticked.
    AppSettings read;
    ReadExtraSettings(extraPath, read);
    EXPECT_TRUE(read.ShowExtra);
    confirmExtra(false);
    EXPECT_EQ(main.File1->listing().count(), 3);
    EXPECT_EQ(readFile(iniPath()), iniWithout);
    // Once written, the second file is kept and records the 0. It is absent only as long as the
    // box was never ticked.
    EXPECT_EQ(readFile(extraPath), QByteArray("ShowExtraTypes=0\r\n"));
}

TEST_F(SetFormTest, TheProgramPickerListsEveryProgramAndFolder)
{
    const QString folder = tempPath(QStringLiteral("programs"));
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("more")));
    const QString viewer = writeFile(QStringLiteral("programs/viewer"), "#!/bin/sh\n");
    QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString runOnly = writeFile(QStringLiteral("programs/run-only"), "#!/bin/sh\n");
    // Execute permission alone must be enough: this program can be run but not read, and the
    // picker still has to list it.
    QFile::setPermissions(runOnly, QFile::ExeOwner);
    writeFile(QStringLiteral("programs/notes.txt"), "text");

    // The file dialog lists through its file system model and the picker's view of it.
    QFileSystemModel files;
    // Leaves out "." and "..", which would otherwise count as folders and upset the row counts.
    files.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    const std::unique_ptr<QSortFilterProxyModel> picker(NewProgramPickerModel(nullptr));
    picker->setSourceModel(&files);
    // The model reads folders in the background, so the spy must be listening before the root path
    // is set.
    QSignalSpy loaded(&files, &QFileSystemModel::directoryLoaded);
    files.setRootPath(folder);
    ASSERT_TRUE(loaded.wait(5000));
    // An index belongs to one model, so the folder's index has to be translated before the
    // picker's rows can be read with it.
    const QModelIndex root = picker->mapFromSource(files.index(folder));
    QStringList listed;
    for (int row = 0; row < picker->rowCount(root); ++row)
        listed << picker->index(row, 0, root).data().toString();
    listed.sort();
    EXPECT_EQ(listed, (QStringList { QStringLiteral("more"), QStringLiteral("run-only"), QStringLiteral("viewer") }));

    // The same view inside the dialog itself.
    QFileDialog dialog(nullptr, {}, folder, QStringLiteral("アプリケーションファイル (*)"));
    // A native dialog would not use the proxy model and has no Qt list view to look into.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(NewProgramPickerModel(&dialog));
    dialog.show();
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(view, nullptr);
    // The dialog also fills its list in the background, so the count is polled for up to five
    // seconds. The three rows are the subfolder and the two programs.
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) == 3; }, 5000))
        << view->model()->rowCount(view->rootIndex());
}

TEST_F(SetFormTest, OneModelessInstanceFromF8AndAModalOneForAnAction)
{
    auto form = open(AppSettings {});
    MainFormControls& main = testing::ControlsOf(*form);
    QApplication::setActiveWindow(form.get());
    main.File1->setFocus();
    testing::TypeKey(*form, Qt::Key_F8);
    SetForm* dialog = visibleDialog(*form);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A second request while it is open loads no second dialog.
    main.settingsButton->click();
    // The last argument asks for a modal dialog, yet the open modeless one is kept and the call
    // returns at once.
    OpenSetForm(form->context(), form.get(), true);
    EXPECT_EQ(visibleDialogCount(*form), 1);

    // The main window goes on answering meanwhile.
    main.Command5[0]->click();
    // All three pictures become selected, which a modal dialog would have prevented.
    EXPECT_EQ(main.File1->listing().selectedIndexes().size(), 3u);
    dialog->reject();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed dialog goes

    bool wasModal = false;
    // The modal call below does not return until its dialog closes, so the check is queued
    // beforehand. It runs inside that call's own event loop, notes the state and presses cancel to
    // let the call finish.
    QTimer::singleShot(0, form.get(), [&] {
        if (SetForm* modal = visibleDialog(*form)) {
            wasModal = modal->isModal();
            modal->controls().Command1[9]->click();
        }
    });
    OpenSetForm(form->context(), form.get(), true);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(visibleDialogCount(*form), 0);
}

} // namespace
} // namespace pictorn
