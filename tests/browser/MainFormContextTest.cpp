// The main window as a view of its browser model: the commands' context is
// the window's model, the controls show the model, and what the user types
// into the page and size boxes reaches the model as it is typed.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "MainFormDriver.h"
#include "PictureFolder.h"
#include "TestEnvironment.h"
#include "base/BrowserContext.h"
#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "browser/MAINFORM.h"

namespace pictorn {
namespace {

class MainFormContextTest : public testing::AppTest {
protected:
    QString makeFolder(const QString& name, int count)
    {
        return testing::WritePictures(tempPath(name), { .count = count });
    }

    // Types text into a box as the user does, replacing what it holds, and
    // leaves the focus there.
    static void typeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

TEST_F(MainFormContextTest, CommandsWorkOnTheWindowsModel)
{
    const QString first = makeFolder(QStringLiteral("first"), 2);
    const QString second = makeFolder(QStringLiteral("second"), 1);
    const auto form = testing::OpenMainFormOn(programFolder(), first);
    BrowserContext& context = form->context();
    MainFormControls& c = testing::ControlsOf(*form);
    EXPECT_EQ(&context.model(), &form->model());
    EXPECT_EQ(&context.listing(), &c.File1->listing());
    EXPECT_EQ(context.model().folder(), first);

    QSignalSpy listed(&context.model(), &BrowserModel::folderListed);
    context.showFolder(second);
    ASSERT_TRUE(testing::WaitForPage(*form));
    EXPECT_EQ(c.Dir1->path(), second);
    ASSERT_GE(listed.size(), 1);
    EXPECT_EQ(listed.last()[0].toString(), second);
    EXPECT_EQ(c.File1->model()->rowCount(), 1);
    EXPECT_EQ(c.StartNo[1]->text(), QStringLiteral("1"));
}

// The page keys read the start box as typed: typing 30 and pressing Page Up
// without leaving the box steps back from 30.
TEST_F(MainFormContextTest, ThePageKeysReadTheStartAsTyped)
{
    const auto form = testing::OpenMainFormOn(programFolder(), makeFolder(QStringLiteral("photos"), 45));
    MainFormControls& c = testing::ControlsOf(*form);
    ASSERT_EQ(form->cellsPerPage(), 12);

    typeInto(c.StartNo[0], QStringLiteral("30"));
    EXPECT_EQ(form->model().first(), 30);
    testing::TypeKey(*form, Qt::Key_PageUp);
    ASSERT_TRUE(testing::WaitForPage(*form));
    EXPECT_EQ(c.StartNo[0]->text(), QStringLiteral("18"));
    EXPECT_EQ(c.StartNo[1]->text(), QStringLiteral("29"));
}

// Each paint reads the size box as typed: typing 200 and paging without
// leaving the box paints the next page at 200.
TEST_F(MainFormContextTest, EachPaintReadsTheSizeAsTyped)
{
    const auto form = testing::OpenMainFormOn(programFolder(), makeFolder(QStringLiteral("photos"), 45));
    MainFormControls& c = testing::ControlsOf(*form);

    typeInto(c.WSIZE, QStringLiteral("200"));
    testing::TypeKey(*form, Qt::Key_PageDown);
    ASSERT_TRUE(testing::WaitForPage(*form));
    EXPECT_EQ(form->currentMetrics().size, 200);
    EXPECT_EQ(form->cellsPerPage(), 2); // 500 / 210 columns, 400 / 226 rows
    EXPECT_EQ(c.StartNo[0]->text(), QStringLiteral("13"));
    EXPECT_EQ(c.StartNo[1]->text(), QStringLiteral("14"));
}

TEST_F(MainFormContextTest, TheControlsShowTheModel)
{
    const auto form = testing::OpenMainFormOn(programFolder(), makeFolder(QStringLiteral("photos"), 45));
    MainFormControls& c = testing::ControlsOf(*form);
    BrowserModel& model = form->model();

    c.Check1->setChecked(true);
    EXPECT_TRUE(model.autoSize());
    model.stepSize(true); // a size button unticks 自動
    EXPECT_FALSE(c.Check1->isChecked());
    ASSERT_TRUE(testing::WaitForPage(*form));
    EXPECT_EQ(c.WSIZE->text(), model.sizeText());

    model.setFast(true);
    EXPECT_TRUE(c.Check2->isChecked());

    model.turnPage(true);
    EXPECT_FALSE(c.RePaintCmd->isEnabled()); // a page is being painted
    ASSERT_TRUE(testing::WaitForPage(*form));
    EXPECT_TRUE(c.RePaintCmd->isEnabled());
    EXPECT_EQ(c.StartNo[0]->text(), model.startText());
    EXPECT_EQ(c.StartNo[1]->text(), QString::number(model.last()));
}

} // namespace
} // namespace pictorn
