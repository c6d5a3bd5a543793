#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "MainFormDriver.h"
#include "PictureFolder.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "base/AppSettings.h"
#include "base/ExtraSettings.h"
#include "base/SettingsFile.h"
#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "browser/MAINFORM.h"
#include "browser/PictureCanvas.h"

namespace pictorn {
namespace {

class MainFormStartTest : public testing::AppTest {
protected:
    // A folder of count pictures named img000.jpg ..., and one PNG, x.png.
    QString makeFolder(int count)
    {
        const QString folder = testing::WritePictures(tempPath(QStringLiteral("photos")),
            { .count = count, .digits = 3 });
        return testing::WritePictures(folder, { .pattern = QStringLiteral("x.png") });
    }
};

// What a file manager hands over: several files of one folder, one of them a
// PNG while the other types are not shown. The question's answer decides
// whether the PNG's type is ticked, stored as the settings dialog stores it,
// and selected with the others; the first file's page is shown either way.
TEST_F(MainFormStartTest, StartsWithEveryGivenFileSelectedAndAsksForAHiddenType)
{
    for (const bool yes : { true, false }) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        const QString folder = makeFolder(60);
        const QString extra = QDir(programFolder()).filePath(QLatin1String(ExtraSettingsFileName));
        QFile::remove(extra);
        GlobalSettings() = AppSettings {};
        ASSERT_TRUE(WriteSettings(QDir(programFolder()).filePath(QStringLiteral("pictorn.ini")), AppSettings {},
            StoredWindowState::Maximised, false, {}));

        testing::ScriptedPrompt prompt;
        prompt.answer(yes ? QMessageBox::Yes : QMessageBox::No);
        MAINFORM form;
        form.startOn(folder, { QStringLiteral("img055.jpg"), QStringLiteral("img003.jpg"), QStringLiteral("x.png") });
        ASSERT_TRUE(testing::StartMainForm(form));
        ASSERT_TRUE(testing::WaitForPage(form));

        ASSERT_EQ(prompt.records().size(), 1u);
        EXPECT_EQ(prompt.records()[0].text,
            QStringLiteral("「x.png」は表示しない種類のファイルです。\nPNG・WebP・TIFF などの画像を表示しますか？"));
        EXPECT_EQ(prompt.records()[0].buttons, QMessageBox::Yes | QMessageBox::No);
        MainFormControls& c = testing::ControlsOf(form);
        EXPECT_EQ(c.Dir1->path(), folder);
        EXPECT_EQ(GlobalSettings().ShowExtra, yes);
        // Stored as the dialog's confirm stores it: read back, the type is shown.
        AppSettings stored;
        ReadExtraSettings(extra, stored);
        EXPECT_EQ(stored.ShowExtra, yes);
        EXPECT_EQ(c.File1->listing().count(), yes ? 61 : 60);
        const std::vector<int> selected = yes ? std::vector<int> { 3, 55, 60 } : std::vector<int> { 3, 55 };
        EXPECT_EQ(c.File1->listing().selectedIndexes(), selected);
        const int first = c.StartNo[0]->text().toInt();
        EXPECT_LE(first, 56);
        EXPECT_GE(c.StartNo[1]->text().toInt(), 56);
    }
}

// A drag that ends with a dragged file gone from its place lists the folder
// again and paints the page, although the Shift of a move is still down.
TEST_F(MainFormStartTest, ADragWhoseFileLeftListsAndPaintsAgain)
{
    const QString folder = makeFolder(6);
    auto form = testing::OpenMainFormOn(programFolder(), folder);
    MainFormControls& c = testing::ControlsOf(*form);
    ASSERT_EQ(c.File1->listing().count(), 6);
    QTest::mouseClick(c.Picture1, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_EQ(c.File1->listing().selectedIndexes(), std::vector<int> { 0 });

    testing::TypeKey(*form, Qt::Key_Shift, Qt::ShiftModifier, testing::KeyStroke::Press);
    ASSERT_TRUE(form->shiftHeld());
    // The other program takes the file away while the drag is on.
    ASSERT_TRUE(
        QFile::rename(QDir(folder).filePath(QStringLiteral("img000.jpg")), tempPath(QStringLiteral("img000.jpg"))));
    emit c.Picture1->dragRequested();
    ASSERT_TRUE(testing::WaitForPage(*form));

    EXPECT_FALSE(form->shiftHeld());
    EXPECT_EQ(c.File1->listing().count(), 5);
    EXPECT_EQ(c.File1->listing().name(0), QStringLiteral("img001.jpg"));
    // The first cell holds a picture again: red, not the cleared white.
    EXPECT_GT(c.Picture1->canvas().pixelColor(5 + 30, 5 + 20).red(), 200);
    EXPECT_LT(c.Picture1->canvas().pixelColor(5 + 30, 5 + 20).green(), 60);
}

} // namespace
} // namespace pictorn
