// Where the grid's cursor keys take the cursor, and which page shows it.

#include <gtest/gtest.h>

#include "browser/GridCursor.h"

namespace pictorn {
namespace {

// 30 pictures, 4 columns, 12 cells a page.
constexpr CursorPage FirstPage { 1, 12, 12, 4, 30 };
constexpr CursorPage SecondPage { 13, 24, 12, 4, 30 };
constexpr CursorPage LastPage { 25, 30, 12, 4, 30 };
constexpr CursorPage TypedStart { 3, 14, 12, 4, 30 }; // the user typed 3 into the start box

struct TargetCase {
    CursorPage page;
    int entry;
    Qt::Key key;
    std::optional<int> target;
};

TEST(GridCursorTest, KeysTakeTheCursorToTheNeighbourOrNowhere)
{
    const TargetCase cases[] = {
        { FirstPage, 0, Qt::Key_Right, 1 },
        // the folder's first picture
        { FirstPage, 0, Qt::Key_Left, std::nullopt },
        // on the next page
        { FirstPage, 11, Qt::Key_Right, 12 },
        // on the previous page
        { SecondPage, 12, Qt::Key_Left, 11 },
        // same column, next page's top row
        { FirstPage, 9, Qt::Key_Down, 13 },
        { SecondPage, 13, Qt::Key_Up, 9 },
        { FirstPage, 1, Qt::Key_Up, std::nullopt },
        // the row below ends before column 2
        { LastPage, 26, Qt::Key_Down, 29 },
        // already on the last row
        { LastPage, 28, Qt::Key_Down, std::nullopt },
        { LastPage, 29, Qt::Key_Right, std::nullopt },
        { SecondPage, 17, Qt::Key_Home, 0 },
        { FirstPage, 0, Qt::Key_Home, std::nullopt },
        { FirstPage, 5, Qt::Key_End, 29 },
        { TypedStart, 12, Qt::Key_Down, 16 },
        // no entry a row above
        { TypedStart, 3, Qt::Key_Up, std::nullopt },
        { FirstPage, 5, Qt::Key_A, std::nullopt },
        // an empty folder
        { { 0, 0, 12, 4, 0 }, 0, Qt::Key_End, std::nullopt },
    };
    for (const TargetCase& c : cases)
        EXPECT_EQ(CursorTarget(c.page, c.entry, c.key), c.target)
            << "page from " << c.page.first << ", entry " << c.entry << ", key " << c.key;
}

struct StartCase {
    CursorPage page;
    int entry;
    int start;
};

TEST(GridCursorTest, PagesTurnAsThePageKeysWouldToShowTheEntry)
{
    const StartCase cases[] = {
        { FirstPage, 5, 1 },
        { FirstPage, 12, 13 },
        { FirstPage, 29, 25 },
        { LastPage, 0, 1 },
        { LastPage, 20, 13 },
        // forward from a typed start keeps its steps
        { { 7, 18, 12, 4, 30 }, 29, 19 },
        // back stops at the first picture
        { { 7, 18, 12, 4, 30 }, 5, 1 },
        // no cell fits: the page stays
        { { 1, 12, 0, 4, 30 }, 29, 1 },
    };
    for (const StartCase& c : cases)
        EXPECT_EQ(PageStartShowing(c.page, c.entry), c.start) << "page from " << c.page.first << ", entry " << c.entry;
}

} // namespace
} // namespace pictorn
