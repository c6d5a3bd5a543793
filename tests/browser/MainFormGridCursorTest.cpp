// The grid's keyboard cursor, double-click to view and what assistive
// technology reads, on a real main window with 30 pictures: size 100, a
// 500 x 400 area, 4 columns and 3 rows, 12 cells a page.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "MainFormDriver.h"
#include "PictureFolder.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "browser/FileList.h"
#include "browser/MAINFORM.h"
#include "browser/PictureCanvas.h"

namespace pictorn {
namespace {

const QColor Selected(0, 100, 255);
const QColor Unselected(200, 200, 255);

// The top-left corner of the thumbnail at a page position.
QPoint CellOrigin(int position)
{
    return { 110 * (position % 4) + 5, 126 * (position / 4) + 5 };
}

// Closes the modal window that opens while it lives, remembering its caption.
class ModalCloser {
public:
    ModalCloser()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                captions << modal->windowTitle();
                modal->close();
            }
        });
        timer_.start();
    }
    QStringList captions;

private:
    QTimer timer_;
};

class MainFormGridCursorTest : public testing::AppTest {
protected:
    void SetUp() override
    {
        testing::AppTest::SetUp();
        folder_ = testing::WritePictures(tempPath(QStringLiteral("photos")), { .count = 30, .digits = 3 });
        form_ = testing::OpenMainFormOn(programFolder(), folder_);
        QApplication::setActiveWindow(form_.get());
        c().Picture1->setFocus();
    }

    MainFormControls& c() { return testing::ControlsOf(*form_); }

    void key(Qt::Key key) { testing::TypeKey(*form_, key); }

    void waitForPage() { ASSERT_TRUE(testing::WaitForPage(*form_)); }

    int first() { return c().StartNo[0]->text().toInt(); }

    // The entry the cursor is on.
    std::optional<int> cursor()
    {
        const auto cell = c().Picture1->cells()->cursorCell();
        return cell ? std::optional(first() - 1 + *cell) : std::nullopt;
    }

    // How many dotted pixels the grid shows on the top side of the cursor's
    // ring around the cell at a page position.
    int cursorDots(const QImage& shown, int position)
    {
        const QPoint origin = CellOrigin(position);
        int dots = 0;
        for (int x = origin.x() - 2; x <= origin.x() + 101; ++x)
            dots += shown.pixelColor(x, origin.y() - 2) == QColor(Qt::black) ? 1 : 0;
        return dots;
    }

    QString pathOf(int index)
    {
        return QDir(folder_).filePath(QStringLiteral("img%1.jpg").arg(index, 3, 10, QLatin1Char('0')));
    }

    QString folder_;
    std::unique_ptr<MAINFORM> form_;
};

TEST_F(MainFormGridCursorTest, CursorIsDrawnBetweenThumbnailAndFrameWhileTheGridHasTheFocus)
{
    EXPECT_EQ(cursor(), 0) << "the cursor starts on the page's first cell";
    key(Qt::Key_Right);
    const QImage shown = c().Picture1->grab().toImage();
    EXPECT_GT(cursorDots(shown, 1), 20);
    EXPECT_EQ(cursorDots(shown, 0), 0) << "the old cell loses its cursor";
    // The frames and the thumbnail stay as drawn.
    const QPoint origin = CellOrigin(1);
    for (int ring = 3; ring <= 5; ++ring)
        EXPECT_EQ(shown.pixelColor(origin.x() - ring, origin.y() - ring), Unselected) << "frame ring " << ring;
    EXPECT_GT(shown.pixelColor(origin.x() + 50, origin.y() + 20).red(), 240);
    EXPECT_EQ(c().Picture1->canvas().pixelColor(origin.x() - 2, origin.y() - 2), QColor(Qt::white))
        << "the cursor is not drawn into the retained grid";

    c().Combo1->setFocus();
    EXPECT_EQ(cursorDots(c().Picture1->grab().toImage(), 1), 0) << "no cursor without the focus";
}

TEST_F(MainFormGridCursorTest, SpaceTogglesTheCursorCellAsALeftClickDoes)
{
    key(Qt::Key_Down);
    key(Qt::Key_Right); // entry 5
    key(Qt::Key_Space);
    EXPECT_EQ(c().File1->listing().selectedIndexes(), std::vector<int> { 5 });
    EXPECT_TRUE(form_->listClickArmed()) << "a change made by the program does not answer as a list click";
    EXPECT_EQ(c().Picture1->canvas().pixelColor(CellOrigin(5) - QPoint(4, 4)), Selected);
    key(Qt::Key_Space);
    EXPECT_TRUE(c().File1->listing().selectedIndexes().empty());
    EXPECT_EQ(c().Picture1->canvas().pixelColor(CellOrigin(5) - QPoint(4, 4)), Unselected);
}

struct Step {
    Qt::Key key;
    int first;  // the page's first number afterwards
    int cursor; // the cursor's entry afterwards
};

TEST_F(MainFormGridCursorTest, ArrowsHomeAndEndTurnThePageAtItsEdge)
{
    const Step steps[] = {
        // the folder's last picture
        { Qt::Key_End, 25, 29 },
        { Qt::Key_Up, 25, 25 },
        // the previous page's bottom row, same column
        { Qt::Key_Up, 13, 21 },
        // the next page's top row, same column
        { Qt::Key_Down, 25, 25 },
        { Qt::Key_Left, 25, 24 },
        // the previous page's last cell
        { Qt::Key_Left, 13, 23 },
        // the next page's first cell
        { Qt::Key_Right, 25, 24 },
        { Qt::Key_Home, 1, 0 },
        // nothing before the first picture
        { Qt::Key_Left, 1, 0 },
    };
    for (const Step& step : steps) {
        key(step.key);
        waitForPage();
        EXPECT_EQ(first(), step.first) << "after key " << step.key;
        EXPECT_EQ(cursor(), step.cursor) << "after key " << step.key;
        EXPECT_EQ(QApplication::focusWidget(), c().Picture1);
    }
    EXPECT_TRUE(c().File1->listing().selectedIndexes().empty()) << "moving selects nothing";

    // Page Down reaches the grid after the window's command: one page, and the
    // cursor on its first cell.
    key(Qt::Key_PageDown);
    waitForPage();
    EXPECT_EQ(first(), 13);
    EXPECT_EQ(cursor(), 12);
}

TEST_F(MainFormGridCursorTest, AClickPutsTheCursorOnTheClickedCell)
{
    QTest::mouseClick(c().Picture1, Qt::LeftButton, {}, QPoint(250, 140)); // entry 6
    EXPECT_EQ(cursor(), 6);
    key(Qt::Key_Right);
    EXPECT_EQ(cursor(), 7);
    EXPECT_EQ(c().File1->listing().selectedIndexes(), std::vector<int> { 6 });

    // The right button too, which runs the chosen action and selects nothing.
    testing::ScriptedPrompt prompt;
    prompt.answer(QMessageBox::Ok);
    c().Combo1->setCurrentIndex(4);
    QTest::mouseClick(c().Picture1, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(cursor(), 0);
}

TEST_F(MainFormGridCursorTest, EnterAndDoubleClickOpenTheViewerOnTheCell)
{
    QSignalSpy actions(form_.get(), &MAINFORM::imageActionRequested);
    {
        ModalCloser closer;
        key(Qt::Key_Right);
        key(Qt::Key_Enter);
        EXPECT_EQ(closer.captions, QStringList { QStringLiteral("img001.jpg") });
    }
    {
        ModalCloser closer;
        QTest::mouseClick(c().Picture1, Qt::LeftButton, {}, QPoint(250, 140));
        QTest::mouseDClick(c().Picture1, Qt::LeftButton, {}, QPoint(250, 140));
        EXPECT_EQ(closer.captions, QStringList { QStringLiteral("img006.jpg") });
    }
    ASSERT_EQ(actions.count(), 2);
    EXPECT_EQ(actions[0], (QVariantList { 0, pathOf(1) }));
    EXPECT_EQ(actions[1], (QVariantList { 0, pathOf(6) }));
    EXPECT_TRUE(c().File1->listing().selectedIndexes().empty()) << "the two clicks toggle the selection twice";
    EXPECT_EQ(c().Picture1->canvas().pixelColor(CellOrigin(6) - QPoint(4, 4)), Unselected);
    EXPECT_EQ(cursor(), 6);

    // A double-click beside the last column opens nothing.
    QTest::mouseDClick(c().Picture1, Qt::LeftButton, {}, QPoint(445, 10));
    EXPECT_EQ(actions.count(), 2);

    // A picture another program deleted offers the refresh, as a right click does.
    QFile::remove(pathOf(0));
    testing::ScriptedPrompt prompt;
    prompt.answer(QMessageBox::No);
    key(Qt::Key_Home);
    key(Qt::Key_Return);
    ASSERT_EQ(prompt.records().size(), 1u);
    EXPECT_EQ(prompt.records()[0].text,
        QStringLiteral("img000.jpgは存在しません。再表示が必要です。今すぐ行いますか？"));
    EXPECT_EQ(actions.count(), 2);
}

// With 自動 ticked every paint puts the focus on the action list; a page the
// cursor keys turned gives it back to the grid, a page Page Down turned does not.
TEST_F(MainFormGridCursorTest, AutomaticSizeLeavesTheFocusOnTheGridAfterACursorTurn)
{
    c().Check1->setChecked(true);
    c().Picture1->resize(230, 260); // the automatic size stays 50: 3 x 3 cells
    form_->PaintPage();
    waitForPage();
    ASSERT_EQ(c().WSIZE->text(), QStringLiteral("50"));
    ASSERT_EQ(QApplication::focusWidget(), c().Combo1);

    c().Picture1->setFocus();
    key(Qt::Key_End);
    EXPECT_EQ(QApplication::focusWidget(), c().Combo1) << "the paint moves the focus as it always did";
    waitForPage();
    EXPECT_EQ(QApplication::focusWidget(), c().Picture1);
    EXPECT_EQ(cursor(), 29);

    key(Qt::Key_PageUp);
    waitForPage();
    EXPECT_EQ(QApplication::focusWidget(), c().Combo1);
}

TEST_F(MainFormGridCursorTest, AssistiveTechnologyReadsTheCursorCell)
{
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(c().Picture1);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->role(), QAccessible::List);
    ASSERT_EQ(grid->childCount(), 12);
    QAccessibleInterface* cell = grid->child(5);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::ListItem);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("img005.jpg"));
    EXPECT_EQ(cell->parent(), grid);
    EXPECT_EQ(grid->indexOfChild(cell), 5);
    const QPoint third = c().Picture1->mapToGlobal(QPoint(250, 20));
    EXPECT_EQ(grid->childAt(third.x(), third.y()), grid->child(2));

    // The cursor's cell has the focus while the grid has it; Space selects it.
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    key(Qt::Key_Space);
    EXPECT_EQ(grid->focusChild(), cell);
    EXPECT_TRUE(cell->state().focused);
    EXPECT_TRUE(cell->state().selected);
    EXPECT_FALSE(grid->child(4)->state().focused);
    EXPECT_FALSE(grid->child(4)->state().selected);
    c().Combo1->setFocus();
    EXPECT_EQ(grid->focusChild(), nullptr);
    EXPECT_FALSE(cell->state().focused);
    c().Picture1->setFocus();

    // The same item stands for whichever picture the next page puts there.
    key(Qt::Key_PageDown);
    waitForPage();
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("img017.jpg"));
    EXPECT_FALSE(cell->state().selected);
}

} // namespace
} // namespace pictorn
