/*
 * Drives the main window through its own controls and checks the file and folder commands by what
 * is left on disk and on screen. The fixture writes small pictures into a temporary folder, stores
 * a settings file naming that folder, and then opens the window. A test selects files through the
 * model, queues answers in a ScriptedPrompt, clicks buttons and compares message texts, folder
 * contents, the listing and the history in Combo2. An answer has to be queued before the step that
 * raises its question. PanelDropPosition is tested without a window, as plain arithmetic.
 */
#include <cstdlib>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "FileOpsTestSupport.h"
#include "MainFormDriver.h"
#include "PictureFolder.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "base/SettingsFile.h"
#include "browser/DriveList.h"
#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "browser/MAINFORM.h"
#include "browser/PictureCanvas.h"
#include "fileops/AttributesPanel.h"
#include "fileops/CopyPanel.h"
#include "fileops/PanelDrag.h"
#include "platform/AttributeWord.h"
#include "platform/Screen.h"

namespace pictorn {
namespace {

using testing::EntriesOf;
using testing::PromptRecord;
using testing::ScriptedPrompt;

class FileCommandsTest : public testing::AppTest {
protected:
    // A folder of count small pictures img0.jpg ... .
    QString makeFolder(const QString& name, int count)
    {
        return testing::WritePictures(tempPath(name), { .count = count, .size = { 16, 12 }, .colour = Qt::blue });
    }

    // Opens the main window on the folder, started and painted.
    std::unique_ptr<MAINFORM> open(const QString& folder, const QStringList& history = {})
    {
        // The settings file has to be in place before MAINFORM is constructed, because the window
        // takes its start folder and the destination history from it.
        AppSettings settings;
        settings.StartFolder = folder;
        WriteSettings(QDir(programFolder()).filePath(QStringLiteral("pictorn.ini")), settings,
            StoredWindowState::Normal, false, history);
        auto form = std::make_unique<MAINFORM>();
        form->show();
        // EXPECT is used because ASSERT cannot return from a function with a result. After five
        // seconds a failure is recorded and the form is still handed back, perhaps not ready.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return form->startupPhase() == StartupPhase::Done && !form->painting(); }, 5000));
        return form;
    }

    // Adds to the selection without clearing it first. Indexes count from 0 in listing order: { 0,
    // 2 } out of three pictures takes img0.jpg and img2.jpg.
    static void select(MAINFORM& form, std::initializer_list<int> indexes)
    {
        for (int index : indexes)
            form.model().setSelected(index, true);
    }

    // Reads the entries from top to bottom, since the tests check their order too: an executed
    // destination moves to the front.
    static QStringList history(MAINFORM& form)
    {
        QStringList entries;
        for (int i = 0; i < testing::ControlsOf(form).Combo2->count(); ++i)
            entries << testing::ControlsOf(form).Combo2->itemText(i);
        return entries;
    }

    // Runs the panel's execute and waits until the panel has closed.
    static void execute(MAINFORM& form)
    {
        // The work may go on after the click returns, so the wait keeps events running until
        // busy() is false. If nothing was started, it ends at once.
        testing::ControlsOf(form).Command11[0]->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !testing::ControlsOf(form).Frame2->busy(); }, 10000));
    }
};

// Copy, move and trash give one message apiece, hence three Ok answers and three records. The
// panel must stay closed.
TEST_F(FileCommandsTest, CommandsWithoutSelectionSayNoFileIsSelected)
{
    auto form = open(makeFolder(QStringLiteral("photos"), 2));
    ScriptedPrompt prompt;
    prompt.answer(QMessageBox::Ok).answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    testing::ControlsOf(*form).Command2[0]->click();
    testing::ControlsOf(*form).Command2[1]->click();
    testing::ControlsOf(*form).Command3->click();
    ASSERT_EQ(prompt.records().size(), 3u);
    for (const PromptRecord& record : prompt.records()) {
        EXPECT_EQ(record.text, QStringLiteral("ファイルが選択されていません"));
        EXPECT_EQ(record.buttons, QMessageBox::Ok);
    }
    EXPECT_FALSE(testing::ControlsOf(*form).Frame2->isVisible());
}

// With no stored history the panel asks for a folder as soon as it opens, so that answer is queued
// before the click. The Ok behind it is for the completion message after execute.
TEST_F(FileCommandsTest, CopyWithAnEmptyHistoryAsksForTheFolderAtOnceAndKeepsTheView)
{
    const QString photos = makeFolder(QStringLiteral("photos"), 3);
    const QString dest = tempPath(QStringLiteral("dest"));
    QDir().mkpath(dest);
    auto form = open(photos);
    select(*form, { 0, 2 });
    MainFormControls& c = testing::ControlsOf(*form);

    ScriptedPrompt prompt;
    prompt.answerText(dest).answer(QMessageBox::Ok);
    c.Command2[0]->click();
    ASSERT_EQ(prompt.records().size(), 1u);
    EXPECT_EQ(prompt.records()[0].kind, PromptRecord::Kind::Folder);
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("2個のファイルをコピーします。コピー先を指定して下さい"));
    EXPECT_TRUE(c.Frame2->isVisible());
    EXPECT_EQ(c.Frame2->title(), QStringLiteral("コピー先"));
    EXPECT_EQ(c.Combo2->property("Tag").toString(), QStringLiteral("0"));
    EXPECT_EQ(c.Combo2->currentText(), dest);

    execute(*form);
    EXPECT_EQ(EntriesOf(dest), (QStringList { QStringLiteral("img0.jpg"), QStringLiteral("img2.jpg") }));
    EXPECT_EQ(prompt.records().back().text, QStringLiteral("2個のファイルを保存しました"));
    // The picked folder entered the list without a final slash. Executing stores it with one, and
    // the list holds that single entry rather than both forms.
    EXPECT_EQ(history(*form), QStringList { dest + u'/' });
    EXPECT_FALSE(c.Frame2->isVisible());
    EXPECT_TRUE(c.msg_filename->text().isEmpty());
    // A copy leaves the source folder as it was, so the selection stays. A move rereads the folder
    // instead.
    EXPECT_EQ(c.File1->listing().selectedIndexes(), (std::vector<int> { 0, 2 }));
}

TEST_F(FileCommandsTest, TheCopyPanelHidesWhatLiesBehindIt)
{
    auto form = open(makeFolder(QStringLiteral("photos"), 3));
    select(*form, { 0 });
    MainFormControls& c = testing::ControlsOf(*form);
    ScriptedPrompt prompt;
    prompt.answerText(tempPath());
    c.Command2[0]->click();
    ASSERT_TRUE(c.Frame2->isVisible());

    // A blank spot of the panel between its list and its file name shows the
    // panel's own background, not the file names and thumbnails beneath.
    const QImage shot = form->grab().toImage();
    // The list and the file name are placed relative to the panel, so the spot is found inside the
    // panel and then shifted by the panel's position in the window, which the grabbed image uses.
    const QPoint blank = c.Frame2->geometry().topLeft()
        + QPoint((c.Combo2->geometry().left() + c.Combo2->geometry().right()) / 2,
            (c.Combo2->geometry().bottom() + c.msg_filename->geometry().top()) / 2);
    const QColor seen = shot.pixelColor(blank);
    const QColor panel = c.Frame2->palette().color(QPalette::Window);
    // The three channel differences are added up before the comparison: 4 off in each gives 12 and
    // passes, 5 in each gives 15 and fails.
    EXPECT_LE(std::abs(seen.red() - panel.red()) + std::abs(seen.green() - panel.green())
            + std::abs(seen.blue() - panel.blue()),
        12)
        << seen.name().toStdString() << " where the panel is " << panel.name().toStdString();
}

// The nullopt answer is a cancelled picker, so the panel is open with no destination. Executing
// then closes it without a second message, and the picture stays in its folder.
TEST_F(FileCommandsTest, ExecutingWithAnEmptyHistoryOnlyClosesThePanel)
{
    auto form = open(makeFolder(QStringLiteral("photos"), 1));
    select(*form, { 0 });
    ScriptedPrompt prompt;
    prompt.answerText(std::nullopt);
    testing::ControlsOf(*form).Command2[1]->click();
    EXPECT_TRUE(testing::ControlsOf(*form).Frame2->isVisible());
    EXPECT_EQ(testing::ControlsOf(*form).Frame2->title(), QStringLiteral("移動先"));
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("1個のファイルを移動します。移動先を指定して下さい"));
    execute(*form);
    EXPECT_FALSE(testing::ControlsOf(*form).Frame2->isVisible());
    EXPECT_EQ(prompt.records().size(), 1u);
    EXPECT_EQ(EntriesOf(tempPath(QStringLiteral("photos"))), QStringList { QStringLiteral("img0.jpg") });
}

// The three selected files fare differently: img0.jpg moves, img1.jpg meets a file of its name and
// is kept, img3.jpg has vanished. The message therefore counts 1 moved and 2 not, and the listing
// falls from four names to two.
TEST_F(FileCommandsTest, MoveCountsTheMovedFilesRereadsTheFolderAndPromotesTheDestination)
{
    const QString photos = makeFolder(QStringLiteral("photos"), 4);
    QStringList folders;
    for (const char* name : { "a", "b", "c", "d" }) {
        folders << tempPath(QString::fromLatin1(name));
        QDir().mkpath(folders.back());
    }
    // Opening the temporary QFile for writing creates an empty file, closed at the end of the
    // statement. Its size of 0 shows later that answering No left it untouched.
    QFile(tempPath(QStringLiteral("c/img1.jpg"))).open(QIODevice::WriteOnly);
    auto form = open(photos, folders);
    ASSERT_EQ(history(*form), folders);
    select(*form, { 0, 1, 3 });
    QFile::remove(QDir(photos).filePath(QStringLiteral("img3.jpg"))); // gone meanwhile

    ScriptedPrompt prompt;
    // The history is not empty, so opening the panel asks nothing and the first entry is
    // preselected. Record 0 is therefore the replace question.
    testing::ControlsOf(*form).Command2[1]->click();
    EXPECT_EQ(testing::ControlsOf(*form).Combo2->currentIndex(), 0);
    testing::ControlsOf(*form).Combo2->setCurrentIndex(2);
    prompt.answer(QMessageBox::No).answer(QMessageBox::Ok); // keep the taken img1.jpg
    execute(*form);

    // img1.jpg kept at the source and img3.jpg gone before its turn were not moved.
    EXPECT_EQ(prompt.records().back().text,
        QStringLiteral("1個のファイルを移動しました\n2個のファイルは移動しませんでした"));
    EXPECT_TRUE(prompt.records()[0].text.contains(QStringLiteral("置き換えますか")));
    // The used folder goes from third place to first and gains its slash. The others keep their
    // text and their order: c/, a, b, d.
    EXPECT_EQ(history(*form), (QStringList { folders[2] + u'/', folders[0], folders[1], folders[3] }));
    EXPECT_EQ(EntriesOf(folders[2]), (QStringList { QStringLiteral("img0.jpg"), QStringLiteral("img1.jpg") }));
    EXPECT_EQ(QFileInfo(folders[2] + QStringLiteral("/img1.jpg")).size(), 0);
    const FolderListing& listing = testing::ControlsOf(*form).File1->listing();
    ASSERT_EQ(listing.count(), 2);
    EXPECT_EQ(listing.name(0), QStringLiteral("img1.jpg"));
    EXPECT_EQ(listing.name(1), QStringLiteral("img2.jpg"));
}

// A picked folder that differs from an entry in case alone selects that entry, while one that
// lacks the final slash is added as new. So 25 entries become 26, of which saving keeps the first
// twenty.
TEST_F(FileCommandsTest, BrowsingMatchesHistoryWithoutRegardToCaseAndSavesTwenty)
{
    const QString photos = makeFolder(QStringLiteral("photos"), 1);
    QStringList folders;
    for (int i = 0; i < 25; ++i) {
        folders << tempPath(QStringLiteral("Dest%1/").arg(i));
        QDir().mkpath(folders.back());
    }
    auto form = open(photos);
    // The folders go straight into the open list, so the limit of twenty is met when the window
    // saves and not when the fixture writes its settings.
    testing::ControlsOf(*form).Combo2->addItems(folders);
    select(*form, { 0 });
    ScriptedPrompt prompt;
    testing::ControlsOf(*form).Command2[0]->click();
    // The first answer is the Dest3/ path in lower case, found at index 3. The second has its own
    // case but loses its last character, the slash, and matches no entry.
    prompt.answerText(folders[3].toLower()).answerText(folders[3].chopped(1));
    testing::ControlsOf(*form).Command9->click();
    EXPECT_EQ(testing::ControlsOf(*form).Combo2->currentIndex(), 3);
    testing::ControlsOf(*form).Command9->click();
    EXPECT_EQ(testing::ControlsOf(*form).Combo2->count(), 26);
    EXPECT_EQ(testing::ControlsOf(*form).Combo2->currentText(), folders[3].chopped(1));

    form->SaveSettings();
    AppSettings settings;
    WindowSettings window;
    // The entry added by the second browse lies beyond the first twenty, so Dest0/ to Dest19/ are
    // read back.
    ReadSettings(QDir(programFolder()).filePath(QStringLiteral("pictorn.ini")), settings, window, 0);
    EXPECT_EQ(window.destinations, folders.mid(0, 20));
}

TEST_F(FileCommandsTest, TrashAsksOnceCountsTheFilesGoneAndRefreshes)
{
    // Has to exist before the first trash command. Declared ahead of the form, it is also
    // destroyed after it, so the variable stays redirected for as long as the window lives.
    testing::PrivateTrash trash(tempPath(QStringLiteral("data")));
    const QString photos = makeFolder(QStringLiteral("photos"), 4);
    auto form = open(photos);
    select(*form, { 0, 1, 2 });

    ScriptedPrompt prompt;
    prompt.answer(QMessageBox::No);
    testing::ControlsOf(*form).Command3->click();
    ASSERT_EQ(prompt.records().size(), 1u);
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("選択したファイルをごみ箱に入れますか？"));
    EXPECT_EQ(prompt.records()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(prompt.records()[0].defaultButton, QMessageBox::No);
    EXPECT_EQ(EntriesOf(photos).size(), 4);

    // The selection survives the refusal, so the second request still names three files, of which
    // two are on disk.
    QFile::remove(QDir(photos).filePath(QStringLiteral("img1.jpg")));
    prompt.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    testing::ControlsOf(*form).Command3->click();
    // One refused question, one accepted question and one completion message: a single question
    // covers the three files.
    ASSERT_EQ(prompt.records().size(), 3u);
    // The file deleted meanwhile has left its place as asked, so it counts.
    EXPECT_EQ(prompt.records()[2].text, QStringLiteral("3個のファイルをごみ箱に入れました"));
    EXPECT_EQ(EntriesOf(photos), QStringList { QStringLiteral("img3.jpg") });
    EXPECT_EQ(testing::ControlsOf(*form).File1->listing().count(), 1);
    EXPECT_EQ(EntriesOf(trash.filesFolder()), (QStringList { QStringLiteral("img0.jpg"), QStringLiteral("img2.jpg") }));
}

// Takes one window through create, delete and rename, with later steps building on the folders
// left by earlier ones. The view stays put on create, goes to the parent on delete, and follows a
// rename if the new name was free.
TEST_F(FileCommandsTest, FolderCreateDeleteAndRenameMoveTheView)
{
    const QString photos = makeFolder(QStringLiteral("Photos"), 1);
    const QString old = makeFolder(QStringLiteral("Photos/Old"), 1);
    testing::PrivateTrash trash(tempPath(QStringLiteral("data")));
    auto form = open(old);
    MainFormControls& c = testing::ControlsOf(*form);
    ScriptedPrompt prompt;

    // Four answers for four clicks: a new name, the same name again, an empty name and a cancelled
    // dialog. The first makes the folder; the other three leave the contents as they are.
    prompt.answerText(QStringLiteral("New"))
        .answerText(QStringLiteral("New"))
        .answerText(QString())
        .answerText(std::nullopt);
    for (int i = 0; i < 4; ++i)
        c.Command7[0]->click();
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("新しく作成するフォルダ名を入力してください"));
    // The sort puts upper case ahead of lower case, so New comes before img0.jpg.
    EXPECT_EQ(EntriesOf(old), (QStringList { QStringLiteral("New"), QStringLiteral("img0.jpg") }));
    EXPECT_EQ(c.Dir1->path(), old);
    EXPECT_FALSE(c.Dir1->findItems(QStringLiteral("New"), Qt::MatchContains).isEmpty());

    prompt.answer(QMessageBox::No);
    c.Command7[1]->click();
    EXPECT_EQ(c.Dir1->path(), old);
    prompt.answer(QMessageBox::Yes);
    c.Command7[1]->click();
    EXPECT_EQ(prompt.records().back().text, QStringLiteral("フォルダ「Old」とその内容をすべてごみ箱に移動しますか？"));
    EXPECT_EQ(QDir::cleanPath(c.Dir1->path()).toStdString(), photos.toStdString());
    // The folder is trashed as a whole, so its picture is found beneath Old there.
    EXPECT_TRUE(QFileInfo(trash.filesFolder() + QStringLiteral("/Old/img0.jpg")).exists());

    const QString trip = tempPath(QStringLiteral("Photos/Trip"));
    QDir().mkpath(trip);
    // Takes the name that the rename is about to ask for.
    QDir().mkpath(tempPath(QStringLiteral("Photos/Taken")));
    c.Dir1->setPath(trip);
    prompt.answerText(QStringLiteral("Taken"));
    c.Command7[2]->click();
    EXPECT_EQ(prompt.records().back().text, QStringLiteral("新しいフォルダ名を入力してください"));
    // The shell chose "Taken (2)"; the view shows the folder that holds it.
    EXPECT_TRUE(QFileInfo(tempPath(QStringLiteral("Photos/Taken (2)"))).isDir());
    EXPECT_EQ(QDir::cleanPath(c.Dir1->path()).toStdString(), photos.toStdString());

    c.Dir1->setPath(tempPath(QStringLiteral("Photos/Taken (2)")));
    // This name is free, so the view goes to the renamed folder itself and not to its parent.
    prompt.answerText(QStringLiteral("Holiday"));
    c.Command7[2]->click();
    EXPECT_EQ(QDir::cleanPath(c.Dir1->path()).toStdString(), tempPath(QStringLiteral("Photos/Holiday")).toStdString());
    EXPECT_TRUE(prompt.allAnswered());
}

// No answer is queued, and a question would show up as a record. The root has no parent for the
// view to move to, so both buttons leave it where it is.
TEST_F(FileCommandsTest, FolderDeleteAndRenameDoNothingAtADriveRoot)
{
    auto form = open(makeFolder(QStringLiteral("photos"), 1));
    testing::ControlsOf(*form).Dir1->setPath(QStringLiteral("/"));
    ASSERT_EQ(testing::ControlsOf(*form).Dir1->path(), QStringLiteral("/"));
    ScriptedPrompt prompt;
    testing::ControlsOf(*form).Command7[1]->click();
    testing::ControlsOf(*form).Command7[2]->click();
    EXPECT_TRUE(prompt.records().empty());
    EXPECT_EQ(testing::ControlsOf(*form).Dir1->path(), QStringLiteral("/"));
}

// The boxes stand for the bits 0x01, 0x02 and 0x20; the system bit 0x04 has none. Ok writes what
// the boxes show, so 0x07 becomes 0x03, and then 0x22 with the first box cleared and the third
// ticked. Cancel writes nothing.
TEST_F(FileCommandsTest, AttributesPanelShowsAndWritesTheThreeBoxes)
{
    const QString photos = makeFolder(QStringLiteral("photos"), 1);
    const QString path = QDir(photos).filePath(QStringLiteral("img0.jpg"));
    auto form = open(photos);
    MainFormControls& c = testing::ControlsOf(*form);
    ASSERT_TRUE(WriteAttributeWord(path, AttributeReadOnly | AttributeHidden | AttributeSystem));
    // Where the folder does not keep the word, the checks below would fail for a reason that has
    // nothing to do with the panel.
    if (ReadAttributeWord(path) != 0x07u)
        GTEST_SKIP() << "the temporary folder keeps no extended attributes";

    testing::ControlsOf(*form).Frame1->showFor(path);
    EXPECT_TRUE(c.Frame1->isVisible());
    EXPECT_EQ(c.Frame1->property("Tag").toString(), path);
    EXPECT_EQ(c.Frame1->windowTitle(), QStringLiteral("img0.jpg"));
    EXPECT_TRUE(c.Attr[0]->isChecked());
    EXPECT_TRUE(c.Attr[1]->isChecked());
    EXPECT_FALSE(c.Attr[2]->isChecked());

    c.Attr[2]->setChecked(true);
    c.Command10[1]->click(); // Cancel
    EXPECT_FALSE(c.Frame1->isVisible());
    EXPECT_EQ(ReadAttributeWord(path), 0x07u);

    // The boxes are filled from the file again, so the third one, ticked before Cancel, is clear.
    // The second argument replaces the file name as the caption.
    testing::ControlsOf(*form).Frame1->showFor(path, QStringLiteral("写真"));
    EXPECT_EQ(c.Frame1->windowTitle(), QStringLiteral("写真"));
    c.Command10[0]->click(); // Ok, unchanged: system goes
    EXPECT_FALSE(c.Frame1->isVisible());
    EXPECT_EQ(ReadAttributeWord(path), 0x03u);

    testing::ControlsOf(*form).Frame1->showFor(path);
    c.Attr[0]->setChecked(false);
    c.Attr[2]->setChecked(true);
    c.Command10[0]->click();
    EXPECT_EQ(ReadAttributeWord(path), 0x22u);
    EXPECT_TRUE(QFileInfo(path).isWritable());
}

// The result is the drop point in window twips less the grab point. The lists and the panel add
// their origin, and the thumbnail area first turns its pixels into twips: at 120 dpi, 3600 + 20 *
// 12 - 100 = 3740.
TEST(PanelDropPositionTest, TheGrabPointLandsUnderTheDropPoint)
{
    struct Case {
        const char* what;
        DropPlace place;
        QPointF origin, drop, grab;
        double twipsPerPixel;
        QPointF expected;
    };
    // The window row has an origin of 999 that must be ignored: 3000 - 100 = 2900. The last row
    // ends at -80, -40, so the result is not held inside the window.
    const std::vector<Case> cases {
        { "window", DropPlace::Window, { 999, 999 }, { 3000, 2000 }, { 100, 50 }, 15, { 2900, 1950 } },
        { "folder list", DropPlace::FolderList, { 120, 600 }, { 300, 450 }, { 100, 50 }, 15, { 320, 1000 } },
        { "file list", DropPlace::FileList, { 120, 3800 }, { 30, 45 }, { 100, 50 }, 15, { 50, 3795 } },
        { "thumbnail area in pixels", DropPlace::ThumbnailArea, { 3600, 900 }, { 20, 10 }, { 100, 50 }, 15,
            { 3800, 1000 } },
        { "thumbnail area at 120 dpi", DropPlace::ThumbnailArea, { 3600, 900 }, { 20, 10 }, { 100, 50 }, 12,
            { 3740, 970 } },
        { "the panel itself", DropPlace::Panel, { 1440, 1560 }, { 10, 5 }, { 100, 50 }, 15, { 1350, 1515 } },
        { "not clamped", DropPlace::Window, {}, { 20, 10 }, { 100, 50 }, 15, { -80, -40 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PanelDropPosition(c.place, c.origin, c.drop, c.grab, c.twipsPerPixel), c.expected);
    }
}

TEST_F(FileCommandsTest, DraggingThePanelDropsItOnlyOnTheDescribedPlaces)
{
    if (TwipsPerPixel() != 15.0)
        GTEST_SKIP() << "the pixel arithmetic below assumes 96 dpi";
    auto form = open(makeFolder(QStringLiteral("photos"), 1));
    form->resize(900, 600);
    MainFormControls& c = testing::ControlsOf(*form);
    testing::ControlsOf(*form).Frame1->showFor(tempPath(QStringLiteral("photos/img0.jpg")));
    // At 15 twips per pixel this point is 150 by 60 twips, the two Tag values expected below. They
    // outlast the button's release, so the drops can rely on them without a running drag.
    const QPoint grab(10, 4);

    // A right button does not start a drag; the left one records the grab point in twips.
    QTest::mousePress(c.Frame1, Qt::RightButton, {}, grab);
    EXPECT_FALSE(c.Command10[0]->property("Tag").isValid());
    QTest::mousePress(c.Frame1, Qt::LeftButton, {}, grab);
    QTest::mouseRelease(c.Frame1, Qt::LeftButton, {}, grab);
    EXPECT_EQ(c.Command10[0]->property("Tag").toString(), QStringLiteral("150"));
    EXPECT_EQ(c.Command10[1]->property("Tag").toString(), QStringLiteral("60"));

    QMimeData data;
    data.setData(QStringLiteral("application/x-pictorn-panel"), {});
    // A drop goes to the control that accepted the drag's arrival.
    const auto drop = [&](QWidget* target, QPoint at) {
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent event(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &event);
    };
    struct Case {
        const char* what;
        QWidget* target;
        QPoint at;
        bool moves;
    };
    // Looks on a grid of 5 pixels for a point that no child covers. Starting at 5 matters, because
    // isNull() would take (0, 0) for not found. The panel is already shown, so the point does not
    // lie under it.
    QPoint blank;
    for (int y = 5; y < form->height() && blank.isNull(); y += 5) {
        for (int x = 5; x < form->width() && blank.isNull(); x += 5) {
            if (!form->childAt(x, y))
                blank = QPoint(x, y);
        }
    }
    ASSERT_FALSE(blank.isNull()) << "the window shows no background";
    const std::vector<Case> cases {
        { "window background", form.get(), blank, true },
        { "folder list", c.Dir1->viewport(), { 20, 15 }, true },
        { "file list", c.File1->viewport(), { 5, 8 }, true },
        { "thumbnail area", c.Picture1, { 40, 30 }, true },
        { "the panel itself", c.Frame1, { 3, c.Frame1->height() - 3 }, true },
        { "a button of the window", form.get(), c.Command4->geometry().center(), false },
        { "a box of the panel", c.Frame1, c.Attr[1]->geometry().center(), false },
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        const QPoint before = c.Frame1->pos();
        // Worked out before the drop, because the drop moves the panel and, in the panel's own
        // row, the target with it. There the point 3 from the left, grabbed at 10, moves the panel
        // 7 pixels left.
        const QPoint expected = cs.moves ? cs.target->mapTo(form.get(), cs.at) - grab : before;
        drop(cs.target, cs.at);
        EXPECT_EQ(c.Frame1->pos(), expected);
    }
}

// Picking a folder with Command8 remembers the folder shown before it. The next focus on the drive
// list returns there and forgets it. An ordinary temporary folder serves as the network folder.
TEST_F(FileCommandsTest, ANetworkFolderIsShownUntilTheDriveListHasTheFocusAgain)
{
    const QString photos = makeFolder(QStringLiteral("photos"), 2);
    const QString share = makeFolder(QStringLiteral("share"), 1);
    auto form = open(photos);
    MainFormControls& c = testing::ControlsOf(*form);
    const QString drive = c.Drive1->drive();
    // The event is sent straight to the drive list, so the test does not depend on the window
    // being active or on which control holds the focus.
    const auto focusDrives = [&] {
        QFocusEvent event(QEvent::FocusIn);
        QCoreApplication::sendEvent(c.Drive1, &event);
    };

    ScriptedPrompt prompt;
    prompt.answerText(std::nullopt).answerText(share);
    c.Command8->click();
    EXPECT_EQ(c.Dir1->path(), photos);
    // A cancelled picker leaves no way back to take.
    c.Dir1->setPath(share);
    focusDrives();
    EXPECT_EQ(c.Dir1->path(), share);
    // Back to the first folder, so that the pick that follows has it to remember.
    c.Dir1->setPath(photos);
    c.Command8->click();
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("ネットワークフォルダを指定して下さい"));
    EXPECT_EQ(c.Dir1->path(), share);
    // The folder is read on a worker: its listing is complete once its page is painted.
    ASSERT_TRUE(testing::WaitForPage(*form));
    EXPECT_EQ(c.File1->listing().count(), 1);
    EXPECT_EQ(c.Drive1->drive(), drive);

    focusDrives();
    EXPECT_EQ(c.Dir1->path(), photos);
    // The way back is taken once.
    c.Dir1->setPath(share);
    focusDrives();
    EXPECT_EQ(c.Dir1->path(), share);
}

} // namespace
} // namespace pictorn
