/*
 * Drives the picture window with clicks, keys and typed text, then checks the painted canvas
 * pixels, the control texts and the selection of the file list. The usual path is to write
 * pictures into a temporary folder, open the window on it, act, wait for the page and compare.
 * Painting goes on after the call that starts it has returned, so a test waits for the page before
 * it reads what a new page changes. File indexes count from 0, while the numbers in the StartNo
 * boxes count from 1.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "MainFormDriver.h"
#include "PictureFolder.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "base/SettingsFile.h"
#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "browser/MAINFORM.h"
#include "browser/PictureCanvas.h"

namespace pictorn {
namespace {

// Frame colours the tests expect in the margin around a picture; they are compared exactly, so a
// new shade in the window must be matched here.
const QColor Selected(0, 100, 255);
const QColor Unselected(200, 200, 255);

// The pixel positions in the tests rest on one geometry. At picture size 100 a cell is 110 wide
// and 126 high, with the picture starting 5 pixels in from its left and top. An area of 500 x 400
// so holds 4 columns (440) and 3 rows (378), 12 cells to a page, and index 6 is column 2 of row 1
// with its picture at (225, 131).
class MainFormGridTest : public testing::AppTest {
protected:
    // A folder of count pictures named img000.jpg ..., each of the given size and colour.
    QString makeFolder(const QString& name, int count, QSize size = { 64, 48 }, QColor colour = Qt::red)
    {
        return testing::WritePictures(tempPath(name), { .count = count, .digits = 3, .size = size, .colour = colour });
    }

    // Opens the window on the folder with a 500 x 400 picture area and paints the first page.
    std::unique_ptr<MAINFORM> open(const QString& folder) { return testing::OpenMainFormOn(programFolder(), folder); }

    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test runs
    // on with its next line.
    void waitForPage(MAINFORM& form) { ASSERT_TRUE(testing::WaitForPage(form)); }

    // Reads the canvas image the window paints into, not the screen, so x and y count from the
    // top-left of the picture area.
    static QColor pixel(MAINFORM& form, int x, int y)
    {
        return testing::ControlsOf(form).Picture1->canvas().pixelColor(x, y);
    }

    static QString text(QLineEdit* edit) { return edit->text(); }

    static void key(MAINFORM& form, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        testing::TypeKey(form, static_cast<Qt::Key>(key), modifiers);
    }
};

TEST_F(MainFormGridTest, PaintsAPageOfThumbnailsWithFramesAndCounts)
{
    auto form = open(makeFolder(QStringLiteral("photos"), 30, { 640, 480 }));
    MainFormControls& c = testing::ControlsOf(*form);
    EXPECT_EQ(c.Label1->text(), QStringLiteral("30"));
    EXPECT_EQ(text(c.StartNo[0]), QStringLiteral("1"));
    EXPECT_EQ(text(c.StartNo[1]), QStringLiteral("12"));
    // isVisibleTo asks whether the button would show if the form did, so the answer turns on the
    // button's own hidden state.
    EXPECT_TRUE(c.Command1[1]->isVisibleTo(form.get()));
    EXPECT_TRUE(c.RePaintCmd->isEnabled());

    // 640 x 480 drawn 100 x 75 at the cell's top-left; white below it.
    EXPECT_GT(pixel(*form, 5 + 50, 5 + 37).red(), 240);
    // The loose limits on red and green leave room for the small colour shifts of JPEG
    // compression.
    EXPECT_LT(pixel(*form, 5 + 50, 5 + 37).green(), 40);
    EXPECT_EQ(pixel(*form, 5 + 50, 5 + 90), QColor(Qt::white));
    // Frames of every cell of the page, unselected.
    EXPECT_EQ(pixel(*form, 2, 2), Unselected);
    EXPECT_EQ(pixel(*form, 0, 0), Unselected);
    // Point (222, 128) lies in the margin just outside the picture of index 6, which shows that
    // frames are drawn beyond the first row and column.
    EXPECT_EQ(pixel(*form, 225 - 3, 131 - 3), Unselected);
    // No thirteenth cell.
    EXPECT_EQ(pixel(*form, 5, 3 * 126 + 5), QColor(Qt::white));
}

TEST_F(MainFormGridTest, PaintsAnIconWrittenByAnotherProgram)
{
    const QString folder = tempPath(QStringLiteral("icons"));
    // QFile::copy does not create the target folder, so it has to exist first.
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(testing::TestDataPath(QStringLiteral("ico/pictorn.ico")),
        QDir(folder).filePath(QStringLiteral("pictorn.ico"))));
    auto form = open(folder);
    EXPECT_EQ(testing::ControlsOf(*form).Label1->text(), QStringLiteral("1"));
    // 48 x 48, drawn 100 x 100 in the cell: its light panel.
    EXPECT_EQ(pixel(*form, 5 + 50, 5 + 33), QColor(0xf5, 0xf5, 0xf5));
}

TEST_F(MainFormGridTest, DrawsTransparentPartsOverTheCellBackgroundOnce)
{
    // A 64 x 64 icon: the left half fully transparent, the right half red at
    // half opacity.
    const QString folder = tempPath(QStringLiteral("clear"));
    QDir().mkpath(folder);
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Columns 32 to 63 get alpha 128. Scaled to 100 pixels the border falls at 50, so the probes
    // at 20 and 80 lie well inside the clear and the red half.
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x)
            image.setPixelColor(x, y, QColor(255, 0, 0, 128));
    ASSERT_TRUE(image.save(QDir(folder).filePath(QStringLiteral("clear.ico")), "ICO"));
    auto form = open(folder);

    EXPECT_EQ(pixel(*form, 5 + 20, 5 + 50), QColor(Qt::white)) << "a transparent pixel shows the background";
    const QColor blend = pixel(*form, 5 + 80, 5 + 50);
    EXPECT_EQ(blend.red(), 255);
    // Red at alpha 128 over white leaves 255 x 127 / 255 = 127 of green and blue. Laid on twice it
    // would leave about 63, far outside the tolerance of 2.
    EXPECT_NEAR(blend.green(), 127, 2) << "half red over the white background, laid on once";
    EXPECT_NEAR(blend.blue(), 127, 2);

    // Painting the page again lays the picture on a cleared cell, not on itself.
    form->PaintPage();
    waitForPage(*form);
    EXPECT_NEAR(pixel(*form, 5 + 80, 5 + 50).green(), 127, 2);
}

// What a file manager hands over: the window starts on the file's folder, not
// the stored one, with the file selected on the page shown.
TEST_F(MainFormGridTest, StartsOnAFileWithItSelectedOnItsPage)
{
    const QString stored = makeFolder(QStringLiteral("stored"), 3);
    const QString folder = makeFolder(QStringLiteral("photos"), 60);
    AppSettings settings;
    // The stored folder differs from the one given to startOn, so the path check below can tell
    // which of the two won.
    settings.StartFolder = stored;
    ASSERT_TRUE(WriteSettings(QDir(programFolder()).filePath(QStringLiteral("pictorn.ini")), settings,
        StoredWindowState::Maximised, false, {}));

    MAINFORM form;
    // The file has to be handed over before the form is started, since the start picks the folder
    // and the first page.
    form.startOn(folder, { QStringLiteral("img055.jpg") });
    ASSERT_TRUE(testing::StartMainForm(form));
    waitForPage(form);
    MainFormControls& c = testing::ControlsOf(form);
    EXPECT_EQ(c.Dir1->path(), folder);
    EXPECT_EQ(c.File1->listing().selectedIndexes(), std::vector<int> { 55 });
    const int first = text(c.StartNo[0]).toInt();
    EXPECT_GT(first, 1);
    EXPECT_LE(first, 56);
    EXPECT_GE(text(c.StartNo[1]).toInt(), 56);
    // The page must begin on a page boundary, whatever the number of cells. With 12 cells, file 56
    // would be on the page from 49 to 60, and 48 % 12 is 0.
    EXPECT_EQ((first - 1) % form.CountCells(), 0);
}

TEST_F(MainFormGridTest, LeftClickTogglesOneSelectionAndRedrawsItsFrame)
{
    auto form = open(makeFolder(QStringLiteral("photos"), 30));
    MainFormControls& c = testing::ControlsOf(*form);
    // Column 250 / 110 = 2 and row 140 / 126 = 1 give index 1 x 4 + 2 = 6.
    QTest::mouseClick(c.Picture1, Qt::LeftButton, {}, QPoint(250, 140));
    EXPECT_TRUE(c.File1->listing().selected(6));
    EXPECT_EQ(pixel(*form, 225 - 4, 131 - 4), Selected);
    EXPECT_TRUE(form->listClickArmed());

    QTest::mouseClick(c.Picture1, Qt::LeftButton, {}, QPoint(250, 140));
    EXPECT_FALSE(c.File1->listing().selected(6));
    EXPECT_EQ(pixel(*form, 225 - 4, 131 - 4), Unselected);

    // The four columns end at x = 440, so this point is inside the picture area but in no cell,
    // and the click must select nothing.
    QTest::mouseClick(c.Picture1, Qt::LeftButton, {}, QPoint(445, 10)); // right of the last column
    EXPECT_TRUE(c.File1->listing().selectedIndexes().empty());
}

TEST_F(MainFormGridTest, PagesWithKeysAndButtons)
{
    auto form = open(makeFolder(QStringLiteral("photos"), 30));
    MainFormControls& c = testing::ControlsOf(*form);
    key(*form, Qt::Key_PageDown);
    waitForPage(*form);
    EXPECT_EQ(text(c.StartNo[0]), QStringLiteral("13"));
    EXPECT_EQ(text(c.StartNo[1]), QStringLiteral("24"));
    key(*form, Qt::Key_PageDown);
    waitForPage(*form);
    EXPECT_EQ(text(c.StartNo[1]), QStringLiteral("30"));
    // Files 25 to 30 fill the first row and two cells of the second. This probe is in the sixth
    // cell, the next one in the seventh, which must stay white.
    EXPECT_GT(pixel(*form, 5 + 110 + 20, 126 + 5 + 20).red(), 240) << "six cells on the last page";
    EXPECT_EQ(pixel(*form, 5 + 220 + 20, 126 + 5 + 20), QColor(Qt::white));
    key(*form, Qt::Key_PageDown); // the page ends the folder: nothing happens
    EXPECT_EQ(text(c.StartNo[0]), QStringLiteral("25"));
    key(*form, Qt::Key_PageUp);
    waitForPage(*form);
    EXPECT_EQ(text(c.StartNo[0]), QStringLiteral("13"));
}

TEST_F(MainFormGridTest, SmallFolderHidesThePageButtons)
{
    // Five files fit in the 12 cells of one page, so the last number stops at the file count and
    // there is nothing to turn to.
    auto form = open(makeFolder(QStringLiteral("photos"), 5));
    EXPECT_EQ(text(testing::ControlsOf(*form).StartNo[1]), QStringLiteral("5"));
    EXPECT_FALSE(testing::ControlsOf(*form).Command1[0]->isVisibleTo(form.get()));
    EXPECT_FALSE(testing::ControlsOf(*form).Command1[1]->isVisibleTo(form.get()));
}

TEST_F(MainFormGridTest, SelectAllAndClearReachEveryPage)
{
    auto form = open(makeFolder(QStringLiteral("photos"), 30));
    key(*form, Qt::Key_F3);
    // The count is 30 although only 12 files are on the page: the selection belongs to the list,
    // not to the painted cells.
    EXPECT_EQ(testing::ControlsOf(*form).File1->listing().selectedIndexes().size(), 30u);
    EXPECT_EQ(pixel(*form, 2, 2), Selected);
    key(*form, Qt::Key_F4);
    EXPECT_TRUE(testing::ControlsOf(*form).File1->listing().selectedIndexes().empty());
    EXPECT_EQ(pixel(*form, 2, 2), Unselected);

    // Only the press is sent, so Shift stays down for the form until the release below. F4 in
    // between moves the focus to Combo1.
    testing::TypeKey(*form, Qt::Key_Shift, Qt::NoModifier, testing::KeyStroke::Press);
    EXPECT_TRUE(form->shiftHeld());
    key(*form, Qt::Key_F4);
    EXPECT_EQ(QApplication::focusWidget(), testing::ControlsOf(*form).Combo1)
        << qPrintable(QApplication::focusWidget()->objectName());
    testing::TypeKey(*form, Qt::Key_Shift, Qt::NoModifier, testing::KeyStroke::Release);
    EXPECT_FALSE(form->shiftHeld());
    EXPECT_TRUE(testing::ControlsOf(*form).File1->listing().selectedIndexes().empty()) << "Shift+F4 does not clear";
}

TEST_F(MainFormGridTest, FileListClickJumpsToTheAlignedPage)
{
    auto form = open(makeFolder(QStringLiteral("photos"), 30));
    FileList* files = testing::ControlsOf(*form).File1;
    // The row must be scrolled into view first, or its rectangle could lie outside the viewport
    // and the click would miss it.
    files->scrollTo(files->model()->index(26, 0));
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(files->model()->index(26, 0)).center());
    waitForPage(*form);
    EXPECT_TRUE(files->listing().selected(26));
    // Index 26 falls on the third page: 26 / 12 = 2, so the page begins at index 24, shown as 25,
    // and the file is its third cell, with its picture at x = 225.
    EXPECT_EQ(text(testing::ControlsOf(*form).StartNo[0]), QStringLiteral("25"));
    EXPECT_EQ(pixel(*form, 115 - 4, 5 - 4), Unselected);
    EXPECT_EQ(pixel(*form, 225 - 4, 5 - 4), Selected) << "index 26 is the third cell of the page starting at 25";
}

TEST_F(MainFormGridTest, RightClickOpensTheMenuOrReportsAVanishedFile)
{
    const QString folder = makeFolder(QStringLiteral("photos"), 3);
    auto form = open(folder);
    QSignalSpy actions(form.get(), &MAINFORM::imageActionRequested);
    testing::ScriptedPrompt prompt;

    // Action 7 shows the menu for the clicked file; キャンセル does nothing and
    // the menu's entries run their action on that file.
    MainFormControls& c = testing::ControlsOf(*form);
    QTest::mouseClick(c.Picture1, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(c.popmenu->isVisible());
    // The popup is closed and the entry triggered as an action, so the test needs no position
    // inside the menu.
    c.popmenu->close();
    c.menu_cancel->trigger();
    EXPECT_EQ(actions.count(), 0);
    QTest::mouseClick(c.Picture1, Qt::RightButton, {}, QPoint(20, 20));
    c.popmenu->close();
    // The answer has to be queued before the trigger, because the action asks its question while
    // it runs.
    prompt.answer(QMessageBox::Ok);
    c.menu[4]->trigger();
    ASSERT_EQ(actions.count(), 1);
    // takeFirst also empties the spy, so the next action is again counted from one.
    EXPECT_EQ(actions.takeFirst()[1].toString(), QDir(folder).filePath(QStringLiteral("img000.jpg")));

    // Any other choice runs directly on the clicked file (4: copy to the clipboard).
    testing::ControlsOf(*form).Combo1->setCurrentIndex(4);
    prompt.answer(QMessageBox::Ok);
    QTest::mouseClick(testing::ControlsOf(*form).Picture1, Qt::RightButton, {}, QPoint(130, 20));
    ASSERT_EQ(actions.count(), 1);
    EXPECT_EQ(actions[0][0].toInt(), 4);
    EXPECT_EQ(actions[0][1].toString(), QDir(folder).filePath(QStringLiteral("img001.jpg")));
    EXPECT_TRUE(testing::ControlsOf(*form).File1->listing().selectedIndexes().empty()) << "a right click never selects";

    // Index 0 is selected beforehand to show that listing the folder again drops the selection,
    // even for a file that is still there.
    form->model().setSelected(0, true);
    QFile::remove(QDir(folder).filePath(QStringLiteral("img002.jpg")));
    prompt.answer(QMessageBox::Yes);
    QTest::mouseClick(testing::ControlsOf(*form).Picture1, Qt::RightButton, {}, QPoint(240, 20));
    waitForPage(*form);
    // The two actions above took one prompt each, so the question about the vanished file is the
    // third record.
    ASSERT_EQ(prompt.records().size(), 3u);
    EXPECT_EQ(prompt.records()[2].text,
        QStringLiteral("img002.jpgは存在しません。再表示が必要です。今すぐ行いますか？"));
    EXPECT_EQ(testing::ControlsOf(*form).File1->listing().count(), 2);
    EXPECT_TRUE(testing::ControlsOf(*form).File1->listing().selectedIndexes().empty());
    EXPECT_EQ(actions.count(), 1);
}

TEST_F(MainFormGridTest, PauseStopsPaintingAndF5RepaintsFromTheStart)
{
    // Large pictures take longer to load, which leaves the page unfinished when the keys arrive.
    auto form = open(makeFolder(QStringLiteral("photos"), 30, { 1600, 1200 }));
    MainFormControls& c = testing::ControlsOf(*form);
    // The spy is made after the first page is done, so it counts only the paintings started below.
    QSignalSpy finished(form.get(), &MAINFORM::pagePainted);
    form->PaintPage();
    EXPECT_FALSE(c.RePaintCmd->isEnabled());
    key(*form, Qt::Key_F5); // not available while painting
    key(*form, Qt::Key_Pause);
    waitForPage(*form);
    ASSERT_EQ(finished.count(), 1);
    // The signal's first argument tells a page painted to its end (true) from one that was stopped
    // (false). The single count also shows that the F5 sent during painting started nothing.
    EXPECT_FALSE(finished[0][0].toBool());
    EXPECT_TRUE(c.RePaintCmd->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    key(*form, Qt::Key_F5);
    waitForPage(*form);
    ASSERT_EQ(finished.count(), 2);
    EXPECT_TRUE(finished[1][0].toBool());
}

TEST_F(MainFormGridTest, FolderChangeWhilePaintingPaintsTheNewFolder)
{
    const QString blue = makeFolder(QStringLiteral("blue"), 3, { 64, 48 }, Qt::blue);
    auto form = open(makeFolder(QStringLiteral("red"), 30, { 1600, 1200 }));
    form->PaintPage();
    // The folder changes while the red page is still being painted. The new folder has three
    // files, so the fourth cell, probed at x = 355, must be white.
    testing::ControlsOf(*form).Dir1->setPath(blue);
    waitForPage(*form);
    EXPECT_EQ(testing::ControlsOf(*form).Label1->text(), QStringLiteral("3"));
    EXPECT_GT(pixel(*form, 20, 20).blue(), 200);
    EXPECT_LT(pixel(*form, 20, 20).red(), 60);
    EXPECT_EQ(pixel(*form, 5 + 3 * 110 + 20, 20), QColor(Qt::white)) << "nothing of the old page is drawn";
}

TEST_F(MainFormGridTest, SizeButtonsAndTheSizeBox)
{
    auto form = open(makeFolder(QStringLiteral("photos"), 3));
    MainFormControls& c = testing::ControlsOf(*form);
    // At size 995 a cell takes 1005 x 1021, so two of them need 2010 of the 2100 width and one row
    // fits the height of 1100.
    c.Picture1->resize(2100, 1100); // room for two cells of 995
    c.Check1->setChecked(true);
    c.WSIZE->setText(QStringLiteral("985"));
    // Command6[1] adds 10 and Command6[0] takes 10 off. A step that changes the size also unticks
    // Check1, while a click at the limit of 995 leaves both as they were.
    c.Command6[1]->click();
    EXPECT_EQ(c.WSIZE->text(), QStringLiteral("995"));
    EXPECT_FALSE(c.Check1->isChecked());
    c.Check1->setChecked(true);
    c.Command6[1]->click();
    EXPECT_EQ(c.WSIZE->text(), QStringLiteral("995"));
    EXPECT_TRUE(c.Check1->isChecked()) << "at its limit the button changes nothing";
    c.Check1->setChecked(false);
    c.Command6[0]->click();
    EXPECT_EQ(c.WSIZE->text(), QStringLiteral("985"));
    waitForPage(*form);

    // Too big for the area: the message, then the last size that fitted.
    c.Picture1->resize(500, 400);
    testing::ScriptedPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    // Size 100 is painted first so that there is a fitting size to return to. At 450 a cell is 476
    // high, more than the 400 of the area, so not one fits.
    c.WSIZE->setText(QStringLiteral("100"));
    form->PaintPage();
    waitForPage(*form);
    c.WSIZE->setText(QStringLiteral("450"));
    form->PaintPage();
    waitForPage(*form);
    ASSERT_EQ(prompt.records().size(), 1u);
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("１枚も表示できません。サイズを小さくして下さい"));
    EXPECT_EQ(prompt.records()[0].title, QStringLiteral("エラー"));
    EXPECT_EQ(c.WSIZE->text(), QStringLiteral("100"));

    c.WSIZE->setFocus();
    c.WSIZE->setText(QStringLiteral("30"));
    // Moving the focus away is what applies the typed text; 30 is then raised to the smallest
    // size, 50.
    c.Combo1->setFocus();
    waitForPage(*form);
    EXPECT_EQ(c.WSIZE->text(), QStringLiteral("50"));
}

TEST_F(MainFormGridTest, StartBoxCorrectsWhatIsTyped)
{
    auto form = open(makeFolder(QStringLiteral("photos"), 30));
    MainFormControls& c = testing::ControlsOf(*form);
    c.StartNo[0]->setFocus();
    c.StartNo[0]->setText(QStringLiteral("abc"));
    // Return applies the text here, and loss of focus does so below. Text that is no number
    // becomes 1, and 999 is cut to the file count of 30.
    QTest::keyClick(c.StartNo[0], Qt::Key_Return);
    waitForPage(*form);
    EXPECT_EQ(text(c.StartNo[0]), QStringLiteral("1"));

    c.StartNo[0]->setFocus();
    c.StartNo[0]->setText(QStringLiteral("999"));
    c.Combo1->setFocus();
    waitForPage(*form);
    EXPECT_EQ(text(c.StartNo[0]), QStringLiteral("30"));
    // The typed start is kept as it is and not moved back to a page boundary, so the page holds
    // file 30 alone.
    EXPECT_EQ(text(c.StartNo[1]), QStringLiteral("30"));
}

TEST_F(MainFormGridTest, EmptyFolderShowsZerosAndKeepsRefreshDisabled)
{
    // With no files there is no first picture, so both boxes show 0 instead of 1.
    auto form = open(makeFolder(QStringLiteral("empty"), 0));
    EXPECT_EQ(text(testing::ControlsOf(*form).StartNo[0]), QStringLiteral("0"));
    EXPECT_EQ(text(testing::ControlsOf(*form).StartNo[1]), QStringLiteral("0"));
    EXPECT_FALSE(testing::ControlsOf(*form).RePaintCmd->isEnabled());
}

TEST_F(MainFormGridTest, AutomaticSizeFitsTheFileCount)
{
    auto form = open(makeFolder(QStringLiteral("photos"), 12));
    testing::ControlsOf(*form).Check1->setChecked(true);
    form->PaintPage();
    waitForPage(*form);
    // Twelve files need 4 x 3 cells. At 105 they take 4 x 115 = 460 by 3 x 131 = 393, which fits
    // 500 x 400; at 110 the three rows would need 408.
    EXPECT_EQ(testing::ControlsOf(*form).WSIZE->text(), QStringLiteral("105"));
    EXPECT_EQ(QApplication::focusWidget(), testing::ControlsOf(*form).Combo1);
}

TEST_F(MainFormGridTest, ParentButtonHidesOnTheRoot)
{
    auto form = open(makeFolder(QStringLiteral("photos"), 1));
    EXPECT_TRUE(testing::ControlsOf(*form).parentFolder->isVisibleTo(form.get()));
    testing::ControlsOf(*form).parentFolder->click();
    // The pictures folder was made directly under tempPath(), so one step up must land there.
    EXPECT_EQ(testing::ControlsOf(*form).Dir1->path(), tempPath());
    // The root has no parent, so the button has nowhere to lead and must be hidden.
    testing::ControlsOf(*form).Dir1->setPath(QStringLiteral("/"));
    EXPECT_FALSE(testing::ControlsOf(*form).parentFolder->isVisibleTo(form.get()));
}

} // namespace
} // namespace pictorn
