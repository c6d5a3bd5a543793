// The drive list beside the grid: with more than one volume in it, the page
// keys still turn the grid's pages and leave the drive and folder alone.

#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "FixedVolumes.h"
#include "MainFormDriver.h"
#include "PictureFolder.h"
#include "TestEnvironment.h"
#include "browser/DriveList.h"
#include "browser/FolderList.h"
#include "browser/MAINFORM.h"

namespace pictorn {
namespace {

class DriveListTest : public testing::AppTest {};

TEST_F(DriveListTest, PageKeysTurnThePageAndKeepTheDriveWithASecondVolume)
{
    const QString card = tempPath(QStringLiteral("card"));
    // Sixty pictures overfill the first page, so Page Down has a next page to show and Page Up has
    // one to return to.
    const QString photos = testing::WritePictures(QDir(card).filePath(QStringLiteral("DCIM")), { .count = 60 });
    struct Case {
        const char* what;
        std::vector<Volume> volumes;
        QString drive;
    };
    // The root "/" contains every path, so in the first row both volumes hold the photos and the
    // deeper one, card, must be shown. In the second row the other volume does not contain them,
    // which leaves "/".
    const Case cases[] {
        { "photos on the second volume",
            { { QStringLiteral("/"), QStringLiteral("root") }, { card, QStringLiteral("CARD") } }, card },
        { "photos on the first volume",
            { { QStringLiteral("/"), QStringLiteral("root") },
                { tempPath(QStringLiteral("other")), QStringLiteral("USB") } },
            QStringLiteral("/") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the form, so it is destroyed after it and outlives the window in each
        // round.
        const testing::FixedVolumes volumes(c.volumes);
        auto form = testing::OpenMainFormOn(programFolder(), photos);
        MainFormControls& controls = testing::ControlsOf(*form);
        // A failed ASSERT leaves the whole test, so the remaining rows are not run.
        ASSERT_EQ(controls.Drive1->count(), 2);
        ASSERT_EQ(controls.Drive1->drive().toStdString(), c.drive.toStdString());
        // Kept as text and compared with later readings, so the test does not depend on how many
        // cells a page has.
        const QString firstPage = controls.StartNo[0]->text();

        testing::TypeKey(*form, Qt::Key_PageDown);
        ASSERT_TRUE(testing::WaitForPage(*form));
        EXPECT_NE(controls.StartNo[0]->text().toStdString(), firstPage.toStdString())
            << "Page Down shows the next page";
        // Checked after each turn, because a key could move the drive or folder in one direction
        // only.
        EXPECT_EQ(controls.Drive1->drive().toStdString(), c.drive.toStdString());
        EXPECT_EQ(controls.Dir1->path().toStdString(), photos.toStdString());

        testing::TypeKey(*form, Qt::Key_PageUp);
        ASSERT_TRUE(testing::WaitForPage(*form));
        EXPECT_EQ(controls.StartNo[0]->text().toStdString(), firstPage.toStdString())
            << "Page Up shows the first page again";
        EXPECT_EQ(controls.Drive1->drive().toStdString(), c.drive.toStdString());
        EXPECT_EQ(controls.Dir1->path().toStdString(), photos.toStdString());
    }
}

} // namespace
} // namespace pictorn
