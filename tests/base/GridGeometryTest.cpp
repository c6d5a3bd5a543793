/*
 * Checks the arithmetic that lays thumbnails out in cells and pages through a folder, with plain
 * numbers and no window. Most grid cases use size 100 and caption height 26 in a 500 x 400 area,
 * which gives 4 columns and 3 rows, so the values of one test can be checked against another. The
 * first and last numbers of a page count from 1, while cells and the index a hit gives count from
 * 0.
 */
#include <gtest/gtest.h>

#include "base/GridGeometry.h"
#include "base/Paging.h"

namespace pictorn {
namespace {

TEST(GridGeometry, CellsThatFitTheArea)
{
    // A cell is the size plus 10 wide and the size plus the caption high, here 110 x 126: 500 /
    // 110 gives 4 columns, 400 / 126 gives 3 rows.
    EXPECT_EQ((GridMetrics { 100, 26 }).cellCount({ 500, 400 }), 12); // 4 x 3
    EXPECT_EQ((GridMetrics { 100, 10 }).cellCount({ 500, 400 }), 12); // 4 x 3 (400 / 110)
    EXPECT_EQ((GridMetrics { 990, 26 }).cellCount({ 500, 400 }), 0);
}

TEST(GridGeometry, CellOriginsFramesAndCaption)
{
    const GridMetrics metrics { 100, 26 };
    EXPECT_EQ(metrics.cellOrigin(0, 4), QPoint(5, 5));
    // Cell 6 is column 2 of row 1: 5 + 2 x 110 = 225 and 5 + 126 = 131.
    EXPECT_EQ(metrics.cellOrigin(6, 4), QPoint(225, 131));
    const auto rings = metrics.frameRects({ 5, 5 });
    // QRect takes both corners as inside, so around a thumbnail covering 5 to 104 ring 0 reaches 3
    // pixels out and ring 2 reaches 5.
    EXPECT_EQ(rings[0], QRect(QPoint(2, 2), QPoint(107, 107)));
    EXPECT_EQ(rings[2], QRect(QPoint(0, 0), QPoint(109, 109)));
    EXPECT_EQ(metrics.captionOrigin({ 5, 5 }), QPoint(5, 111));
}

struct SizeCase {
    QSize natural;
    int size;
    QSize drawn;
};

TEST(GridGeometry, ThumbnailSizeKeepsTheAspectRoundingHalfToEven)
{
    const SizeCase cases[] = {
        { { 640, 480 }, 100, { 100, 75 } },
        { { 480, 640 }, 100, { 75, 100 } },
        { { 300, 200 }, 100, { 100, 67 } },
        { { 500, 500 }, 100, { 100, 100 } },
        { { 4, 1 }, 50, { 50, 12 } }, // 12.5 goes to the even 12
        { { 1, 4 }, 50, { 12, 50 } },
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(ThumbnailSize(c.natural, c.size), c.drawn) << c.natural.width() << "x" << c.natural.height();
    EXPECT_TRUE(ThumbnailSize({ 0, 10 }, 100).isEmpty());
}

TEST(GridGeometry, FitSizeToCount)
{
    EXPECT_EQ(FitSizeToCount(1, { 1200, 1100 }, 26), 995); // every size up to 990 fits
    EXPECT_EQ(FitSizeToCount(200, { 500, 400 }, 26), 50);  // even 50 holds only 40
    EXPECT_EQ(FitSizeToCount(12, { 500, 400 }, 26), 105);  // 4 x 3 up to 105; 110 holds only 4 x 2
    // At 90 a cell is 100 x 116, so 5 x 3 = 15 places hold the 13 files.
    EXPECT_EQ(FitSizeToCount(13, { 500, 400 }, 26), 90);   // 95 holds 4 x 3 = 12 < 13
}

struct HitCase {
    const char* description;
    QPoint point;
    int columns, first, last, count;
    std::optional<int> index;
};

TEST(GridGeometry, HitTest)
{
    const GridMetrics metrics { 100, 26 };
    // The index is first - 1 plus the cell. In the last case the point is in cell 5, and 26 - 1 +
    // 5 = 30 lies past the final index 29.
    const HitCase cases[] = {
        { "row 1, column 2", { 250, 140 }, 4, 1, 12, 30, 6 },
        { "gap around a thumbnail belongs to it", { 108, 3 }, 4, 1, 12, 30, 0 },
        { "right of the last column", { 445, 10 }, 4, 1, 12, 30, std::nullopt },
        { "on the last column's right edge", { 440, 10 }, 4, 1, 12, 30, std::nullopt },
        { "page starting at 13", { 10, 10 }, 4, 13, 24, 30, 12 },
        { "sixth cell of a last page of five", { 120, 140 }, 4, 26, 30, 30, std::nullopt },
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(HitTest(c.point, metrics, c.columns, c.first, c.last, c.count), c.index) << c.description;
}

TEST(GridGeometry, ShownCountOnTheLastPage)
{
    EXPECT_EQ(ShownCount(25, 12, 30), 6);
    EXPECT_EQ(ShownCount(1, 12, 5), 5);
    EXPECT_EQ(ShownCount(1, 12, 30), 12);
}

TEST(Paging, BoxCorrections)
{
    EXPECT_EQ(CorrectedStartText(QStringLiteral("abc"), 45), QStringLiteral("1"));
    EXPECT_EQ(CorrectedStartText(QStringLiteral("0"), 45), QStringLiteral("1"));
    EXPECT_EQ(CorrectedStartText(QStringLiteral("-5"), 45), QStringLiteral("1"));
    EXPECT_EQ(CorrectedStartText(QStringLiteral("999"), 45), QStringLiteral("45"));
    EXPECT_EQ(CorrectedStartText(QStringLiteral("7"), 45), QStringLiteral("7"));
    // A typed size is held to 50 to 990, and text that is no number becomes the lower limit.
    EXPECT_EQ(CorrectedSizeText(QStringLiteral("30")), QStringLiteral("50"));
    EXPECT_EQ(CorrectedSizeText(QStringLiteral("999")), QStringLiteral("990"));
    EXPECT_EQ(CorrectedSizeText(QStringLiteral("abc")), QStringLiteral("50"));
    EXPECT_EQ(CorrectedSizeText(QStringLiteral("120")), QStringLiteral("120"));
}

TEST(Paging, PagesOfTwentyInFortyFiveFiles)
{
    // Going on needs the last number shown and the file count; going back needs the first number
    // shown and the page length.
    EXPECT_EQ(NextPageStart(20, 45), 21);
    EXPECT_EQ(NextPageStart(40, 45), 41);
    EXPECT_EQ(NextPageStart(45, 45), std::nullopt);
    EXPECT_EQ(PreviousPageStart(41, 20), 21);
    EXPECT_EQ(PreviousPageStart(21, 20), 1);
    EXPECT_EQ(PreviousPageStart(7, 20), 1);
    EXPECT_EQ(PreviousPageStart(1, 20), std::nullopt);
    EXPECT_EQ(NextPageStart(26, 45), 27); // a typed start pages on from where the page ends
}

TEST(Paging, SizeStepsTestTheLimitBeforeTheStep)
{
    // A step may therefore land outside the range allowed for typing, at 995 or 45, and only the
    // next step is refused.
    EXPECT_EQ(SteppedSize(985, true), 995);
    EXPECT_EQ(SteppedSize(995, true), std::nullopt);
    EXPECT_EQ(SteppedSize(995, false), 985);
    EXPECT_EQ(SteppedSize(55, false), 45);
    EXPECT_EQ(SteppedSize(45, false), std::nullopt);
    EXPECT_EQ(SteppedSize(50, false), std::nullopt);
}

} // namespace
} // namespace pictorn
