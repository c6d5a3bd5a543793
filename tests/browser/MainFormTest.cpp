/*
 * These tests drive the real main window and check what a user would see: texts, positions, window
 * state and the settings saved on exit. Most build a MAINFORM, some after writing pictorn.ini, and
 * a number of them then run the start-up to its end before acting. The ini file must be written
 * before the form is constructed, because the form picks up the stored state, types and start
 * folder while it is built. Widgets are found by object name or through ControlsOf, and sizes are
 * compared in twips, of which 15 make a pixel at 96 dpi.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "MainFormDriver.h"
#include "PictureFolder.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "base/MainFormLayout.h"
#include "base/SettingsFile.h"
#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "browser/MAINFORM.h"
#include "platform/Screen.h"

namespace pictorn {
namespace {

// Each test gets its own program folder from AppTest, and the settings file is looked for there.
class MainFormTest : public testing::AppTest {
protected:
    QString iniPath() const { return QDir(programFolder()).filePath(QStringLiteral("pictorn.ini")); }

    // One flag value is given to all five file types, so 0 switches every type off and leaves the
    // file pattern empty. The ASSERT needs a void function and ends only this helper, not the test
    // that called it.
    void writeIni(StoredWindowState state, std::int16_t flags = 1, const QString& startFolder = {})
    {
        AppSettings settings;
        settings.ShowBmp = settings.ShowIco = settings.ShowWmf = settings.ShowJpg = settings.ShowGif = flags;
        settings.StartFolder = startFolder;
        ASSERT_TRUE(WriteSettings(iniPath(), settings, state, false, {}));
    }

    // Shows the window and lets the paint-driven start-up run to its end.
    void start(MAINFORM& form) { ASSERT_TRUE(testing::StartMainForm(form)) << static_cast<int>(form.startupPhase()); }

    // The lookup uses EXPECT because ASSERT cannot stand in a function that returns a value. A
    // wrong name is reported and null comes back, so a test that goes on to use the pointer
    // depends on the name being right. Names are read as UTF-8 since several are Japanese.
    template <typename W>
    W* child(MAINFORM& form, const char* name)
    {
        auto* widget = form.findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
};

TEST_F(MainFormTest, LoadsWithDefaultsWithoutASettingsFile)
{
    MAINFORM form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("画像ファイル管理ソフト Pictorn Version 2.502"));
    // With no stored state the form plans to start maximised; a stored Normal state gives
    // MeasureThenRestore instead.
    EXPECT_EQ(form.startupPhase(), StartupPhase::MeasureMaximised);
    EXPECT_EQ(child<QLineEdit>(form, "WSIZE")->text(), QStringLiteral("100"));
    EXPECT_EQ(form.model().filePattern(), QStringLiteral("*.BMP;*.ICO;*.WMF;*.JPG;*.GIF"));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(128, 128, 255));

    auto* actions = child<QComboBox>(form, "Combo1");
    ASSERT_EQ(actions->count(), 8);
    // Index 7 is the last of the eight actions, the one that shows the menu.
    EXPECT_EQ(actions->currentIndex(), 7);
    EXPECT_EQ(actions->itemText(0), QStringLiteral("参照［対象：全部］"));
    EXPECT_EQ(actions->itemText(3), QStringLiteral("壁紙にする［対象：BMP(JPG/GIF）］"));
    EXPECT_EQ(actions->itemText(7), QStringLiteral("メニューを表示［対象：全部］"));

    const QList<QAction*> items = testing::ControlsOf(form).popmenu->actions();
    ASSERT_EQ(items.size(), 8);
    EXPECT_EQ(items[0]->text(), QStringLiteral("参照"));
    EXPECT_EQ(items[6]->text(), QStringLiteral("ファイルの属性"));
    EXPECT_EQ(items[7]->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(testing::ControlsOf(form).Dir1->path(), QDir::currentPath());
}

TEST_F(MainFormTest, EveryControlSitsAtItsDesignPosition)
{
    // The form is never shown here, so no start-up or resize has moved the controls from their
    // design places.
    MAINFORM form;
    const char* names[] = { "Drive1", "Dir1", "Command7(0)", "Command7(1)", "Command7(2)", "File1", "Command8", "上",
        "Command1(0)", "Command1(1)", "Label5", "StartNo(0)", "Label2", "StartNo(1)", "Label6", "Label1", "Command6(0)",
        "Command6(1)", "Check2", "Check1", "Label3", "WSIZE", "Picture1", "Picture2", "maxsize(0)", "maxsize(1)",
        "Label4(0)", "Combo1", "Command2(0)", "Command2(1)", "Command3", "Command4", "Command5(0)", "Command5(1)",
        "RePaintCmd", "印刷", "DownLoad", "設定", "終了", "Frame2", "Frame1", "Combo2", "Command9", "msg_filename",
        "Command11(0)", "Command11(1)", "Attr(0)", "Attr(1)", "Attr(2)", "Command10(0)", "Command10(1)" };
    for (const char* name : names) {
        auto* widget = child<QWidget>(form, name);
        ASSERT_NE(widget, nullptr);
        // The result is dereferenced unchecked, so every name in the list must have a design
        // rectangle. Only the top left corner is compared, not the size.
        const QRect design = *DesignRectTwips(QString::fromUtf8(name));
        EXPECT_EQ(widget->geometry().topLeft(), QPoint(TwipsToPixels(design.left()), TwipsToPixels(design.top())))
            << name;
    }
    EXPECT_EQ(child<QPushButton>(form, "終了")->text(), QStringLiteral("終  了 F10"));
    EXPECT_EQ(child<QPushButton>(form, "終了")->toolTip(), QStringLiteral("Pictornを終了します"));
    EXPECT_EQ(child<QLineEdit>(form, "WSIZE")->maxLength(), 3);
    // isVisibleTo asks whether the child would show if the form did. Plain isVisible would be
    // false for every child of an unshown form and prove nothing.
    EXPECT_FALSE(child<QWidget>(form, "Frame1")->isVisibleTo(&form));
    EXPECT_FALSE(child<QWidget>(form, "Frame2")->isVisibleTo(&form));
    EXPECT_FALSE(child<QWidget>(form, "maxsize(0)")->isVisibleTo(&form));
}

TEST_F(MainFormTest, StartsMaximisedAndRecordsTheLargestSize)
{
    MAINFORM form;
    start(form);
    EXPECT_TRUE(form.isMaximized());
    // The recorded size is that of the outer frame, in twips, not of the client area.
    EXPECT_EQ(child<QLabel>(form, "maxsize(0)")->text(), QString::number(PixelsToTwips(form.frameGeometry().width())));
    EXPECT_EQ(child<QLabel>(form, "maxsize(1)")->text(), QString::number(PixelsToTwips(form.frameGeometry().height())));
}

TEST_F(MainFormTest, StoredNormalStateOpensNormalAndCentred)
{
    writeIni(StoredWindowState::Normal);
    MAINFORM form;
    // Even a window that is to open normal is first measured maximised, then restored, so maxsize
    // is filled in both cases.
    EXPECT_EQ(form.startupPhase(), StartupPhase::MeasureThenRestore);
    start(form);
    EXPECT_FALSE(form.isMaximized());
    const QRect screen = form.screen()->geometry();
    // maxsize holds the maximised window, not the screen
    EXPECT_EQ(child<QLabel>(form, "maxsize(0)")->text().toInt(), PixelsToTwips(screen.width()));
    // Two pixels of slack absorb the whole-pixel rounding of centres and sizes.
    EXPECT_NEAR(form.frameGeometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(form.frameGeometry().center().y(), screen.center().y(), 2);
}

// A tiling window manager never maximises the window and gives it its tile
// in its own time: start-up waits for that size, takes it for the maximised
// one and lays the first page out for it.
TEST_F(MainFormTest, AWindowSizedButNeverMaximisedStartsAtTheSizeItWasGiven)
{
    const QString photos = testing::WritePictures(tempPath(QStringLiteral("photos")), { .count = 300 });
    writeIni(StoredWindowState::Maximised, 1, photos);
    MAINFORM form;
    form.setWindowState(Qt::WindowNoState);
    // The timer fires from the event loop while start-up is still waiting, so the size arrives
    // late. Giving the form as context drops the call if the form is gone by then.
    QTimer::singleShot(150, &form, [&form] { form.resize(1100, 850); });
    start(form);
    ASSERT_TRUE(testing::WaitForPage(form));

    EXPECT_FALSE(form.isMaximized());
    EXPECT_EQ(form.size(), QSize(1100, 850));
    const QSize outer = form.frameGeometry().size();
    EXPECT_EQ(form.model().largestWindowTwips(), QSize(PixelsToTwips(outer.width()), PixelsToTwips(outer.height())));
    EXPECT_EQ(form.cellsPerPage(), form.CountCells()) << "the first page was laid out for another size";
}

TEST_F(MainFormTest, NoTypesGiveAnEmptyPatternAndStartFolderOpens)
{
    QDir().mkpath(tempPath(QStringLiteral("start")));
    // The file makes the count of 0 below meaningful: an empty pattern must match nothing, not
    // everything.
    writeFile(QStringLiteral("start/a.jpg"), "x");
    writeIni(StoredWindowState::Maximised, 0, tempPath(QStringLiteral("start")));
    MAINFORM form;
    EXPECT_EQ(form.model().filePattern(), QString());
    EXPECT_EQ(testing::ControlsOf(form).Dir1->path(), tempPath(QStringLiteral("start")));
    EXPECT_EQ(testing::ControlsOf(form).File1->listing().count(), 0);
}

TEST_F(MainFormTest, MissingStartFolderLeavesTheCurrentFolder)
{
    // The folder is never created, so the stored path leads nowhere.
    writeIni(StoredWindowState::Maximised, 1, tempPath(QStringLiteral("gone")));
    MAINFORM form;
    EXPECT_EQ(testing::ControlsOf(form).Dir1->path(), QDir::currentPath());
}

TEST_F(MainFormTest, ExitAnsweredNoChangesNothingYesSaves)
{
    testing::ScriptedPrompt prompt;
    // Answers are used in order: No for the button click, Yes for the direct ConfirmExit call.
    prompt.answer(QMessageBox::No).answer(QMessageBox::Yes);
    MAINFORM form;
    start(form);
    child<QCheckBox>(form, "Check1")->setChecked(true);

    QTest::mouseClick(child<QPushButton>(form, "終了"), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    // No settings file was written beforehand, so its absence shows that answering No saved
    // nothing.
    EXPECT_FALSE(QFile::exists(iniPath()));
    ASSERT_EQ(prompt.records().size(), 1u);
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("Pictornを終了しますか？"));
    EXPECT_EQ(prompt.records()[0].title, QStringLiteral("PICTORN"));
    EXPECT_EQ(prompt.records()[0].buttons, QMessageBox::Yes | QMessageBox::No);

    form.ConfirmExit();
    EXPECT_FALSE(form.isVisible());
    // Lines end in CR LF, so splitting at the line feed leaves a carriage return on each. The size
    // check guards the indexes, which count from 0: lines[14] is the fifteenth line.
    const QList<QByteArray> lines = readFile(iniPath()).split('\n');
    ASSERT_GE(lines.size(), 19);
    EXPECT_EQ(lines[14], "2\r"); // maximised
    EXPECT_EQ(lines[15], "1\r"); // 自動 ticked
}

TEST_F(MainFormTest, CloseBoxSavesWithoutAsking)
{
    // No answer is scripted; the prompt is there only to record a question if one were asked.
    testing::ScriptedPrompt prompt;
    MAINFORM form;
    start(form);
    form.close();
    EXPECT_TRUE(prompt.records().empty());
    EXPECT_TRUE(QFile::exists(iniPath()));
}

TEST_F(MainFormTest, ResizeMovesTheBottomGroupAndSnapsBack)
{
    // The window has to start normal, so that the resizes below act on a window that is not
    // maximised.
    writeIni(StoredWindowState::Normal);
    MAINFORM form;
    start(form);

    form.resize(900, 700);
    QCoreApplication::processEvents();
    const int outerHeight = PixelsToTwips(form.frameGeometry().height());
    // The bottom group hangs 1600 twips above the outer bottom edge, each control at its own
    // offset. For an outer height of 700 pixels, 10500 twips, RePaintCmd goes to 10500 - 1600 +
    // 650 = 9550 and Combo1 to 9140 twips.
    EXPECT_EQ(child<QWidget>(form, "RePaintCmd")->y(), TwipsToPixels(outerHeight - 1600 + 650));
    EXPECT_EQ(child<QWidget>(form, "Combo1")->y(), TwipsToPixels(outerHeight - 1600 + 240));
    // An outer width of 900 pixels is 13500 twips, which leaves 13500 - 3465 - 300 = 9735 twips,
    // or 649 pixels.
    EXPECT_EQ(child<QWidget>(form, "Picture1")->width(),
        TwipsToPixels(PixelsToTwips(form.frameGeometry().width()) - 3465 - 300));
    const QWidget* picture = child<QWidget>(form, "Picture1");
    const QWidget* files = child<QWidget>(form, "File1");
    EXPECT_NEAR(files->geometry().bottom(), picture->geometry().bottom(), 1);

    // This is 4500 by 3000 twips, below the minimum of 10890 by 7770 (726 by 518 pixels), so the
    // window must grow back. The 15 twips of slack are one pixel.
    form.resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_GE(PixelsToTwips(form.frameGeometry().width()), 10890 - 15);
    EXPECT_GE(PixelsToTwips(form.frameGeometry().height()), 7770 - 15);
}

} // namespace
} // namespace pictorn
