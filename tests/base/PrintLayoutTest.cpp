/*
 * Checks the arithmetic of the print page: how many cells fit, how many pages the chosen files
 * need, and how typed values are repaired. The settings hold both the typed texts and the results,
 * so a test changes a text, calls CalcLayout, CalcFitSize or one of the Fix functions, and reads
 * the results from the same object. Results stay as they were until such a call. Sizes are in
 * millimetres, and the expected values build on a cell of 40 x 30 with a spacing of 4.
 */
#include <gtest/gtest.h>

#include "base/PrintLayout.h"

namespace pictorn {
namespace {

// The default layout on a printable area of 200 × 287 mm: 196 × 283 to lay out on.
PrintSettings DefaultLayout()
{
    // The file count and the range are set before SetPrintArea, because that call already works
    // out the layout, pages included.
    PrintSettings s;
    s.file_total = 30;
    s.hani = { QStringLiteral("1"), QStringLiteral("30") };
    SetPrintArea(s, 200, 287);
    return s;
}

TEST(PrintCalcLayout, DefaultLayoutPutsTwentyEightOnAPage)
{
    PrintSettings s = DefaultLayout();
    EXPECT_EQ(s.area_w, 196);
    EXPECT_EQ(s.area_h, 283);
    EXPECT_EQ(s.PrintW, 196);
    EXPECT_EQ(s.PrintH, 283);
    // The last cell in a row needs no spacing after it, so one spacing is added to the room: (196
    // + 4) / (40 + 4) = 4.5, hence 4. Down the page the caption band adds 4 to each cell: 287 / 38
    // = 7.6, hence 7.
    EXPECT_EQ(s.YOKO, 4);
    EXPECT_EQ(s.TATE, 7);
    EXPECT_EQ(s.FileCount, 30);
    // 30 files at 4 x 7 = 28 a page.
    EXPECT_EQ(s.Page, 2);
    EXPECT_EQ(s.state, LayoutState::Ready);

    s.print_name = s.print_date = false;
    CalcLayout(s);
    EXPECT_EQ(s.TATE, 8); // ⌊287 / 34⌋ without the caption band
}

TEST(PrintCalcLayout, PrintableSizeIsRoundedHalfToEvenBeforeTheBand)
{
    PrintSettings s;
    // 202.5 goes down to 202 and 289.5 up to 290, the even neighbours; 4 is then missing from
    // each.
    SetPrintArea(s, 202.5, 289.5);
    EXPECT_EQ(s.area_w, 198);
    EXPECT_EQ(s.area_h, 286);
}

// One choice of printed bands and the number of rows it leaves; the text names the case when it
// fails.
struct RowsCase {
    const char* what;
    bool head, name, date;
    double expectedRows;
};

class CalcLayoutRows : public ::testing::TestWithParam<RowsCase> {};

// A printable height of 268 leaves 264: 7 rows of 38, or 6 when the header takes 5 mm.
TEST_P(CalcLayoutRows, HeaderAndCaptionBandsTakeTheirRoom)
{
    const RowsCase& c = GetParam();
    PrintSettings s;
    s.print_head = c.head;
    s.print_name = c.name;
    s.print_date = c.date;
    // With the spacing added, 264 + 4 = 268 just holds 7 x 38 = 266. The header lowers it to 263,
    // which holds 6.
    SetPrintArea(s, 200, 268);
    EXPECT_EQ(s.TATE, c.expectedRows) << c.what;
}

INSTANTIATE_TEST_SUITE_P(PrintBands, CalcLayoutRows,
    ::testing::Values(RowsCase { "both captions", false, true, true, 7 },
        RowsCase { "header and captions", true, true, true, 6 },
        RowsCase { "file name only still takes the full band", false, true, false, 7 },
        RowsCase { "shot date only still takes the full band", false, false, true, 7 }));

TEST(PrintCalcLayout, CellWiderThanTheAreaCannotPrintAndIsReported)
{
    PrintSettings s = DefaultLayout();
    // (196 + 4) / (300 + 4) is below 1, so no column fits.
    s.SIZE[0] = QStringLiteral("300");
    int reports = 0;
    // The callback runs during CalcLayout and must already see the final state in the settings.
    const LayoutState state = CalcLayout(s, [&](const PrintSettings& r) {
        ++reports;
        EXPECT_EQ(r.state, LayoutState::CannotPrint);
    });
    EXPECT_EQ(state, LayoutState::CannotPrint);
    EXPECT_EQ(s.YOKO, 0);
    EXPECT_EQ(s.Page, 0);
    EXPECT_EQ(reports, 1);
}

TEST(PrintCalcLayout, ZeroDivisorAndNegativeCountsCannotPrint)
{
    PrintSettings zero = DefaultLayout();
    // Size and spacing together are the divisor, so both must be 0 to make it 0.
    zero.SIZE[0] = QStringLiteral("0");
    zero.x_kankaku = QStringLiteral("0");
    EXPECT_EQ(CalcLayout(zero), LayoutState::CannotPrint);
    EXPECT_EQ(zero.YOKO, 0);

    // Only a hostile settings file brings a negative cell; it must not look printable.
    PrintSettings negative = DefaultLayout();
    // The divisor becomes -20 + 4 + 4 = -12, so the row count is negative.
    negative.SIZE[1] = QStringLiteral("-20");
    EXPECT_EQ(CalcLayout(negative), LayoutState::CannotPrint);
    EXPECT_EQ(negative.Page, 0);
}

TEST(PrintCalcLayout, CountRoundsDownButPagesRoundHalfToEven)
{
    // One cell per page shows the difference between ⌊ ⌋ and [ ].
    PrintSettings s = DefaultLayout();
    // Across, 200 / 200 is exactly 1; down, 287 / (253 + 4 + 4) is 1.1, so one row.
    s.SIZE = { QStringLiteral("196"), QStringLiteral("253") };
    s.hani = { QStringLiteral("1.5"), QStringLiteral("10.5") };
    CalcLayout(s);
    EXPECT_EQ(s.YOKO, 1);
    EXPECT_EQ(s.TATE, 1);
    EXPECT_EQ(s.FileCount, 10); // 10 − 1 + 1
    EXPECT_EQ(s.Page, 9);       // [10.5] − [1.5] + 1 = 10 − 2 + 1
}

TEST(PrintCalcLayout, ReversedRangeGivesNoPages)
{
    PrintSettings s = DefaultLayout();
    s.hani = { QStringLiteral("5"), QStringLiteral("2") };
    CalcLayout(s);
    // 2 - 5 + 1 = -2 files, and -2 / 28 rounded up is 0 pages.
    EXPECT_EQ(s.FileCount, -2);
    EXPECT_EQ(s.Page, 0);
    s.hani = { QStringLiteral("30"), QStringLiteral("1") };
    CalcLayout(s);
    // 1 - 30 + 1 = -28 files make exactly -1 page, so a caller cannot count on Page being 0 or
    // more.
    EXPECT_EQ(s.Page, -1);
}

TEST(PrintCalcLayout, SelectionCountReplacesTheRange)
{
    PrintSettings s = DefaultLayout();
    s.SelectFile = true;
    // The range still says 1 to 30 but no longer counts.
    s.selected_count = 3;
    CalcLayout(s);
    EXPECT_EQ(s.FileCount, 3);
    EXPECT_EQ(s.Page, 1);
}

TEST(PrintCalcLayout, TextThatIsNoNumberLeavesItsResultsAsTheyWere)
{
    // Each unreadable text keeps its own result from the earlier run in DefaultLayout: the last
    // position FileCount, the left margin PrintW, the cell width YOKO.
    PrintSettings s = DefaultLayout();
    s.hani[1] = QStringLiteral("abc");
    s.l_mg = QStringLiteral("x");
    s.SIZE[0] = QStringLiteral("?");
    CalcLayout(s);
    EXPECT_EQ(s.FileCount, 30);
    EXPECT_EQ(s.PrintW, 196);
    EXPECT_EQ(s.YOKO, 4);
    EXPECT_EQ(s.Page, 2);
}

// One fit search: the printable area, the shape and the range that go in, and the cell size
// expected in SIZE.
struct FitCase {
    const char* what;
    double printableWidth, printableHeight;
    int ratio;
    const char* first;
    const char* last;
    double expectedWidth, expectedHeight;
};

class CalcFitSizeCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(CalcFitSizeCases, ChoosesTheCell)
{
    const FitCase& c = GetParam();
    PrintSettings s;
    // Enough files for the longest range in the table, 1 to 1000.
    s.file_total = 1000;
    s.hani = { QString::fromUtf8(c.first), QString::fromUtf8(c.last) };
    s.ratio = c.ratio;
    SetPrintArea(s, c.printableWidth, c.printableHeight);
    CalcFitSize(s);
    EXPECT_EQ(s.SIZE[0], QString::number(c.expectedWidth)) << c.what;
    EXPECT_EQ(s.SIZE[1], QString::number(c.expectedHeight)) << c.what;
}

// Worked through: 190 x 3 / 4 = 142.5 gives 142; 196 less the band of 4 gives 192; 196 x 2 / 3
// gives 130, and two such rows take 276 of 287. For three squares, 2 x (96 + 4) = 200 just fits,
// while 97 would need 202. At size 10 a page holds 14 x 15 = 210 cells, too few for 1000, yet the
// search stops there.
INSTANTIATE_TEST_SUITE_P(PrintFits, CalcFitSizeCases,
    ::testing::Values(
        FitCase { "one image, narrow area: full width, height rounded down", 194, 287, 1, "1", "1", 190, 142 },
        FitCase { "one image, wide area: full height less the caption band", 287, 200, 0, "1", "1", 192, 192 },
        FitCase { "two images 3:2 on portrait: every width fits", 200, 287, 3, "1", "2", 196, 130 },
        FitCase { "three images 1:1: two columns up to 96 mm", 200, 287, 0, "1", "3", 96, 96 },
        FitCase { "too many images: the search never goes below 10", 200, 287, 0, "1", "1000", 10, 10 }));

TEST(PrintCalcFitSize, EndsWithTheLayout)
{
    PrintSettings s;
    s.file_total = 3;
    s.hani = { QStringLiteral("1"), QStringLiteral("3") };
    SetPrintArea(s, 200, 287);
    CalcFitSize(s);
    // The cell found is 96 x 96: 200 / 100 = 2 columns and 287 / 104 = 2 rows, so 3 files share
    // one page.
    EXPECT_EQ(s.YOKO, 2);
    EXPECT_EQ(s.TATE, 2);
    EXPECT_EQ(s.Page, 1);
}

// A typed margin, the text on the opposite side, and what both should read after the repair.
struct MarginCase {
    const char* what;
    Margin margin;
    const char* typed;
    const char* opposite;
    const char* expected;
    const char* expectedOpposite;
};

class FixMarginCases : public ::testing::TestWithParam<MarginCase> {};

TEST_P(FixMarginCases, RepairsTheTypedValue)
{
    const MarginCase& c = GetParam();
    PrintSettings s = DefaultLayout();
    // The last arm serves Bottom; the table uses Top, Left and Bottom.
    const Margin opposite = c.margin == Margin::Top ? Margin::Bottom
        : c.margin == Margin::Left                  ? Margin::Right
                                                    : Margin::Top;
    MarginText(s, opposite) = QString::fromUtf8(c.opposite);
    MarginText(s, c.margin) = QString::fromUtf8(c.typed);
    // The 7 is the value from before typing, put back when the text is no number.
    FixMargin(s, c.margin, QStringLiteral("7"));
    EXPECT_EQ(MarginText(s, c.margin), QString::fromUtf8(c.expected)) << c.what;
    EXPECT_EQ(MarginText(s, opposite), QString::fromUtf8(c.expectedOpposite)) << c.what;
}

// The limits are the area's 283 down and 196 across. A pair that reaches the limit costs the
// opposite side its value: 280 + 5 = 285 clears it, 277 + 5 = 282 does not.
INSTANTIATE_TEST_SUITE_P(PrintMargins, FixMarginCases,
    ::testing::Values(MarginCase { "not a number: the value before typing", Margin::Top, "abc", "5", "7", "5" },
        MarginCase { "negative becomes 0", Margin::Top, "-3", "5", "0", "5" },
        MarginCase { "a fraction stays as typed", Margin::Left, "2.5", "3", "2.5", "3" },
        MarginCase { "at the limit: the limit, the opposite 0", Margin::Top, "283", "5", "283", "0" },
        MarginCase { "above the width limit", Margin::Left, "300", "3", "196", "0" },
        MarginCase { "together past the limit: the opposite 0", Margin::Top, "280", "5", "280", "0" },
        MarginCase { "together just inside", Margin::Top, "277", "5", "277", "5" },
        MarginCase { "bottom against the top", Margin::Bottom, "200", "90", "200", "0" }));

TEST(PrintFixMargin, TopMarginAtTheAreaHeightCannotPrint)
{
    PrintSettings s = DefaultLayout();
    s.t_mg = QStringLiteral("283");
    // 283 - 283 leaves no height, and the state returned is that of the layout worked out after
    // the repair.
    EXPECT_EQ(FixMargin(s, Margin::Top, QStringLiteral("0")), LayoutState::CannotPrint);
    EXPECT_EQ(s.PrintH, 0);
}

TEST(PrintFixSpacing, UnusableSpacingBecomesFour)
{
    // 196, the width of the area, is already refused for the vertical spacing, though the area is
    // 283 high.
    for (const char* typed : { "abc", "196", "300", "-2", "" }) {
        PrintSettings s = DefaultLayout();
        s.y_kankaku = QString::fromUtf8(typed);
        FixSpacing(s, Axis::Vertical);
        EXPECT_EQ(s.y_kankaku, QStringLiteral("4")) << typed;
    }
    PrintSettings s = DefaultLayout();
    s.x_kankaku = QStringLiteral("2.5");
    FixSpacing(s, Axis::Horizontal);
    EXPECT_EQ(s.x_kankaku, QStringLiteral("2.5"));
    EXPECT_EQ(s.YOKO, 4); // [2.5] = 2: ⌊198 / 42⌋
}

TEST(PrintFixSize, BadSizeRunsTheFitSearch)
{
    for (const char* typed : { "abc", "197", "-5" }) {
        PrintSettings s = DefaultLayout();
        // The same three files as in the fit table, so the search ends at 96 again.
        s.hani = { QStringLiteral("1"), QStringLiteral("3") };
        CalcLayout(s);
        s.SIZE[1] = QString::fromUtf8(typed);
        FixSize(s, Axis::Vertical);
        EXPECT_EQ(s.SIZE[0], QStringLiteral("96")) << typed;
        EXPECT_EQ(s.SIZE[1], QStringLiteral("96")) << typed;
    }
    // Both sizes are held against the width, even the height.
    PrintSettings s = DefaultLayout();
    // Exactly 196 is accepted and 197 is not, unlike a spacing, where 196 is refused.
    s.SIZE[1] = QStringLiteral("196");
    FixSize(s, Axis::Vertical);
    EXPECT_EQ(s.SIZE[1], QStringLiteral("196"));
}

TEST(PrintFixRange, KeepsTheRangeWithinTheFolder)
{
    const struct {
        // No number brings back the earlier 4, values below 1 become 1, and values above the 30
        // files become 30. A fraction within the range stays as typed.
        const char* typed;
        const char* expected;
    } cases[] = { { "abc", "4" }, { "0", "1" }, { "0.5", "1" }, { "12", "12" }, { "99", "30" }, { "2.5", "2.5" } };
    for (const auto& c : cases) {
        PrintSettings s = DefaultLayout();
        s.hani[0] = QString::fromUtf8(c.typed);
        FixRange(s, 0, QStringLiteral("4"));
        EXPECT_EQ(s.hani[0], QString::fromUtf8(c.expected)) << c.typed;
    }
    // Nothing forces the first position below the last.
    PrintSettings s = DefaultLayout();
    s.hani = { QStringLiteral("20"), QStringLiteral("3") };
    FixRange(s, 0, QStringLiteral("1"));
    EXPECT_EQ(s.hani[0], QStringLiteral("20"));
    // 3 - 20 + 1 = -16 files, which rounds up to 0 pages.
    EXPECT_EQ(s.Page, 0);
}

TEST(PrintFormatNumber, PlainDigitsAndADecimalPointOnlyForFractions)
{
    EXPECT_EQ(FormatNumber(12), QStringLiteral("12"));
    EXPECT_EQ(FormatNumber(12.5), QStringLiteral("12.5"));
    // Negative zero must not show its sign.
    EXPECT_EQ(FormatNumber(-0.0), QStringLiteral("0"));
    EXPECT_EQ(FormatNumber(-3), QStringLiteral("-3"));
    // Large values are written out in full, without an exponent.
    EXPECT_EQ(FormatNumber(1e21), QStringLiteral("1000000000000000000000"));
}

} // namespace
} // namespace pictorn
