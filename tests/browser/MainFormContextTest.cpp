// The main window as its commands see it: what the context reports follows
// the window's lists and page boxes, and its signals follow the window.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSignalSpy>

#include "MainFormDriver.h"
#include "PictureFolder.h"
#include "TestEnvironment.h"
#include "base/BrowserContext.h"
#include "browser/FileList.h"
#include "browser/MAINFORM.h"

namespace pictorn {
namespace {

class MainFormContextTest : public testing::AppTest {
protected:
    QString makeFolder(const QString& name, int count)
    {
        return testing::WritePictures(tempPath(name), { .count = count });
    }
};

TEST_F(MainFormContextTest, ReportsTheFolderListingAndPageOfTheWindow)
{
    const QString folder = makeFolder(QStringLiteral("photos"), 3);
    const auto form = testing::OpenMainFormOn(programFolder(), folder);
    BrowserContext& context = form->context();

    EXPECT_EQ(context.currentFolder(), folder);
    EXPECT_EQ(&context.listing(), &testing::ControlsOf(*form).File1->listing());
    EXPECT_EQ(context.listing().count(), 3);
    EXPECT_EQ(context.pageRange().first, 1);
    EXPECT_EQ(context.pageRange().last, 3);
    EXPECT_EQ(context.filePattern(), QStringLiteral("*.BMP;*.ICO;*.WMF;*.JPG;*.GIF"));
}

TEST_F(MainFormContextTest, SignalsFollowSelectionFolderAndPainting)
{
    const QString first = makeFolder(QStringLiteral("first"), 2);
    const QString second = makeFolder(QStringLiteral("second"), 1);
    const auto form = testing::OpenMainFormOn(programFolder(), first);
    BrowserContext& context = form->context();
    QSignalSpy selection(&context, &BrowserContext::selectionChanged);
    QSignalSpy listed(&context, &BrowserContext::folderListed);
    QSignalSpy painted(&context, &BrowserContext::pagePainted);

    testing::ControlsOf(*form).File1->setSelected(1, true);
    context.selectAll(true);
    EXPECT_EQ(selection.size(), 2);
    EXPECT_EQ(context.listing().selectedIndexes().size(), 2u);

    context.showFolder(second);
    ASSERT_TRUE(testing::WaitForPage(*form));
    ASSERT_GE(listed.size(), 1);
    EXPECT_EQ(listed.last()[0].toString(), second);
    EXPECT_EQ(context.listing().count(), 1);
    ASSERT_GE(painted.size(), 1);
    EXPECT_TRUE(painted.last()[0].toBool());
}

} // namespace
} // namespace pictorn
