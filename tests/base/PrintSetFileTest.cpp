/*
 * Tests the one-line print layout record, whose fields are split by %, and the small file that
 * stores it after a printer name. The record tests start from Laid, which fixes the printable
 * area, change some settings and compare what BuildSetRecord writes or what Applied reads back.
 * Applied lays a record over existing settings, so a refused field shows as the earlier value
 * still in place. The fixture tests at the end go through real files in a temporary folder.
 */
#include <QDir>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "base/PrintSetFile.h"

namespace pictorn {
namespace {

using testing::AppTest;

// Counting from 0: orientation, usable width and height, top/bottom margins (3), left/right
// margins (4), the two gaps, the cell (7), print_head, print_name and print_date (8 to 10),
// quality flags (11 to 14), center_h and center_v. Fields 3, 4 and 7 pack two lengths as high *
// 10000 + low, so a 40 x 30 cell is 30 * 10000 + 40 = 300040.
const QString ExampleRecord = QStringLiteral("1%196%283%0%0%4%4%300040%0%1%1%1%0%0%0%0%0");

// Without margins the usable area is 4 smaller than the printable area each way, so the default
// 200 x 287 gives the 196 x 283 of ExampleRecord.
PrintSettings Laid(double printableWidth = 200, double printableHeight = 287)
{
    PrintSettings s;
    s.file_total = 10;
    s.hani = { QStringLiteral("1"), QStringLiteral("10") };
    SetPrintArea(s, printableWidth, printableHeight);
    return s;
}

// The settings are taken by value, so a caller can apply several records to the same starting
// point.
PrintSettings Applied(const QString& record, PrintSettings s = Laid())
{
    ApplySetRecord(s, SplitSetRecord(record));
    return s;
}

TEST(PrintSetRecord, DefaultLayoutGivesTheExampleLine)
{
    EXPECT_EQ(BuildSetRecord(Laid(), 1), ExampleRecord);
}

TEST(PrintSetRecord, ExampleLineRoundTrips)
{
    // These values differ from the ones in the record, so the comparison below fails if reading
    // leaves one of them alone.
    PrintSettings changed = Laid();
    changed.SIZE = { QStringLiteral("10"), QStringLiteral("10") };
    changed.print_name = false;
    changed.pmode = TestQuality;
    changed.center_h = true;
    const PrintSettings s = Applied(ExampleRecord, changed);
    EXPECT_EQ(BuildSetRecord(s, RecordOrientation(SplitSetRecord(ExampleRecord)).value()), ExampleRecord);
    EXPECT_EQ(s.ratio, 1); // 40 / 30 is "4:3"
}

TEST(PrintSetRecord, WritesEveryOptionInItsField)
{
    PrintSettings s = Laid();
    s.t_mg = QStringLiteral("10");
    s.b_mg = QStringLiteral("5");
    s.l_mg = QStringLiteral("3");
    s.x_kankaku = QStringLiteral("2.5");
    s.y_kankaku = QStringLiteral("6");
    s.SIZE = { QStringLiteral("60"), QStringLiteral("45") };
    s.print_head = true;
    s.print_date = false;
    s.pmode = FastQuality;
    s.center_v = true;
    CalcLayout(s);
    // The margins come off the usable area: 196 - 3 = 193 and 283 - 10 - 5 = 268. The bottom
    // margin and the cell height are the high parts: 5 * 10000 + 10 = 50010 and 45 * 10000 + 60 =
    // 450060.
    EXPECT_EQ(BuildSetRecord(s, 2), QStringLiteral("2%193%268%50010%3%2.5%6%450060%1%1%0%0%0%1%0%0%1"));
}

TEST(PrintSetRecord, PackedValuesKeepTheirQuirks)
{
    // Packing is bottom * 10000 + top, and reading splits the rounded sum into whole parts. 2.5 *
    // 10000 + 10 = 25010 therefore reads as bottom 2 and top 5010, and 12000 as bottom 1 and top
    // 2000.
    const struct {
        const char* what;
        const char* top;
        const char* bottom;
        const char* packed;
        const char* readTop;
        const char* readBottom;
    } cases[] = {
        { "whole values come back", "10", "5", "50010", "10", "5" },
        { "a fraction in the high part moves into the low part", "10", "2.5", "25010", "5010", "2" },
        { "a fraction in the low part is rounded half to even", "2.5", "0", "2.5", "2", "0" },
        { "10000 or more in the low part spills over", "12000", "0", "12000", "2000", "1" },
    };
    for (const auto& c : cases) {
        PrintSettings s = Laid();
        s.t_mg = QString::fromUtf8(c.top);
        s.b_mg = QString::fromUtf8(c.bottom);
        const QString record = BuildSetRecord(s, 1);
        EXPECT_EQ(record.split(u'%')[3], QString::fromUtf8(c.packed)) << c.what;
        const PrintSettings read = Applied(record);
        EXPECT_EQ(read.t_mg, QString::fromUtf8(c.readTop)) << c.what;
        EXPECT_EQ(read.b_mg, QString::fromUtf8(c.readBottom)) << c.what;
    }
}

TEST(PrintSetRecord, CellWithoutHeightPartIsSquare)
{
    // 55 is 0 * 10000 + 55; a high part of zero makes the height follow the width.
    const PrintSettings s = Applied(QStringLiteral("1%196%283%0%0%4%4%55%0%1%1"));
    EXPECT_EQ(s.SIZE[0], QStringLiteral("55"));
    EXPECT_EQ(s.SIZE[1], QStringLiteral("55"));
}

TEST(PrintSetRecord, NegativeOrInexactValuesAreNoNumbers)
{
    // Unpacked, these gave negative lengths that packed back to other values
    // (a top margin of -5 came back with a bottom margin of -2 instead of -1),
    // or lengths too large for a double to pack again.
    PrintSettings s = Laid();
    // Nonzero starting values tell a refused field from one that was read as 0.
    s.t_mg = QStringLiteral("7");
    s.l_mg = QStringLiteral("3");
    s.SIZE = { QStringLiteral("50"), QStringLiteral("20") };
    // -0.4 is refused although it would round to zero. 9007199254740992 is 2^53, one more than the
    // largest value accepted.
    const char* records[] = {
        "1%196%283%-5%-0.4%4%4%-300040",
        "1%196%283%9007199254740992%90071992547409920%4%4%1e5",
    };
    for (const char* record : records) {
        const PrintSettings read = Applied(QString::fromLatin1(record), s);
        EXPECT_EQ(read.t_mg, QStringLiteral("7")) << record;
        EXPECT_EQ(read.b_mg, QStringLiteral("0")) << record;
        EXPECT_EQ(read.l_mg, QStringLiteral("3")) << record;
        EXPECT_EQ(read.r_mg, QStringLiteral("0")) << record;
        EXPECT_EQ(read.SIZE[0], QStringLiteral("50")) << record;
    }
    // The largest value a double holds exactly still reads and packs back.
    const PrintSettings largest = Applied(QStringLiteral("1%196%283%9007199254740991%0%4%4%300040"));
    // The value splits as 900719925474 * 10000 + 991.
    EXPECT_EQ(largest.t_mg, QStringLiteral("991"));
    EXPECT_EQ(largest.b_mg, QStringLiteral("900719925474"));
    EXPECT_EQ(BuildSetRecord(largest, 1).split(u'%')[3], QStringLiteral("9007199254740991"));
}

TEST(PrintSetRecord, NegativeSavedAreaAdjustsNothing)
{
    // A usable width of -1e300 once made a right margin of 1e300 + 196.
    const PrintSettings s = Applied(QStringLiteral("1%-1000000000000000000000%-5%0%0%4%4%300040"));
    // Taken as a real size, the saved height of -5 would give a bottom margin of 283 + 5 = 288.
    EXPECT_EQ(s.r_mg, QStringLiteral("0"));
    EXPECT_EQ(s.b_mg, QStringLiteral("0"));
}

TEST(PrintRatioForCell, FollowsTheBands)
{
    // The band is chosen by width / height: 1 is "4:3", 2 is "3:4", 3 covers 45 / 30 = 1.5, 4 is
    // "2:3" and 0 means no band. Two negative lengths cancel out, so -40 x -30 counts as 1.33.
    const struct {
        double width, height;
        int ratio;
    } cases[] = {
        { 40, 30, 1 },
        { 30, 40, 2 },
        { 40, 40, 0 },
        { 50, 30, 0 },
        { 45, 30, 3 },
        { 20, 30, 4 },
        { 35, 50, 4 }, // exactly 0.7 belongs to "2:3"
        { 40, 50, 2 }, // exactly 0.8 belongs to "3:4"
        { 28, 20, 1 }, // exactly 1.4 belongs to "4:3"
        { 25, 50, 0 }, // exactly 0.5 is in no band
        { 0, 30, 0 },
        { -40, -30, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RatioForCell(c.width, c.height), c.ratio) << c.width << " x " << c.height;
}

TEST(PrintSetRecord, ShortLineTurnsCentringOffAndKeepsQuality)
{
    PrintSettings s = Laid();
    // The record below ends at field 10. Starting with both flags on shows that missing centring
    // fields clear them, while missing quality fields change nothing.
    s.center_h = s.center_v = true;
    s.pmode = FastQuality;
    s = Applied(QStringLiteral("1%196%283%0%0%4%4%300040%1%0%1"), s);
    EXPECT_FALSE(s.center_h);
    EXPECT_FALSE(s.center_v);
    EXPECT_EQ(s.pmode, FastQuality);
    EXPECT_TRUE(s.print_head);
    EXPECT_FALSE(s.print_name);
}

TEST(PrintSetRecord, QualityFieldsAreReadInOrderAndTheLastOneWins)
{
    // Fields 12 and 14 are both set, and the later one decides.
    EXPECT_EQ(Applied(QStringLiteral("1%196%283%0%0%4%4%300040%0%1%1%0%1%0%1%0%0")).pmode, TestQuality);
    // This line has exactly 15 fields, just enough for the quality to be read.
    EXPECT_EQ(Applied(QStringLiteral("1%196%283%0%0%4%4%300040%0%1%1%0%0%1%0")).pmode, FastQuality);
    // Fewer than 15 fields: the quality stays.
    EXPECT_EQ(Applied(QStringLiteral("1%196%283%0%0%4%4%300040%0%1%1%0%1")).pmode, HighQuality);
}

TEST(PrintSetRecord, FieldsThatAreNoNumbersLeaveTheirSettings)
{
    PrintSettings s = Laid();
    s.t_mg = QStringLiteral("7");
    s.x_kankaku = QStringLiteral("3");
    // Fields 3, 5, 6 and 7 hold x, abc, nothing and "4 4". Each is skipped by itself, so field 8
    // after them still turns print_head on.
    s = Applied(QStringLiteral("1%196%283%x%0%abc%%4 4%1%1%1"), s);
    EXPECT_EQ(s.t_mg, QStringLiteral("7"));
    EXPECT_EQ(s.x_kankaku, QStringLiteral("3"));
    EXPECT_EQ(s.SIZE[0], QStringLiteral("40"));
    EXPECT_TRUE(s.print_head);
    // The orientation must be 1 or 2 after rounding: 3 and an empty line give no value, while 2.4
    // becomes 2.
    EXPECT_FALSE(RecordOrientation(SplitSetRecord(QStringLiteral("3%1"))));
    EXPECT_FALSE(RecordOrientation(SplitSetRecord(QStringLiteral(""))));
    EXPECT_EQ(RecordOrientation(SplitSetRecord(QStringLiteral("2.4%1"))), 2);
}

TEST(PrintSetRecord, SmallerSavedAreaGoesIntoTheRightAndBottomMargins)
{
    // The printer here gives 200 × 287 usable; the file was made for 190 × 280.
    PrintSettings s = Applied(QStringLiteral("1%190%280%0%0%4%4%300040"), Laid(204, 291));
    // The margins take up the difference: 200 - 190 = 10 and 287 - 280 = 7.
    EXPECT_EQ(s.r_mg, QStringLiteral("10"));
    EXPECT_EQ(s.b_mg, QStringLiteral("7"));

    // A right margin of its own, or a larger saved area, is left alone.
    s = Applied(QStringLiteral("1%190%300%0%20000%4%4%300040"), Laid(204, 291));
    // Field 4 is 20000, a right margin of 2, so the 10 left over in width is not added to it.
    EXPECT_EQ(s.r_mg, QStringLiteral("2"));
    EXPECT_EQ(s.b_mg, QStringLiteral("0"));

    // No saved size, no adjustment.
    s = Applied(QStringLiteral("1%%abc%0%0%4%4%300040"), Laid(204, 291));
    EXPECT_EQ(s.r_mg, QStringLiteral("0"));
    EXPECT_EQ(s.b_mg, QStringLiteral("0"));
}

class PrintSetFileTest : public AppTest {};

TEST_F(PrintSetFileTest, WritesTwoQuotedLinesWithCrLf)
{
    const QString path = tempPath(QStringLiteral("layout.prn"));
    ASSERT_TRUE(WriteSetFile(path, QStringLiteral("ＰＤＦ プリンタ"), ExampleRecord));
    // Comparing raw bytes pins the UTF-8 printer name and the CR LF after the last line too.
    EXPECT_EQ(readFile(path),
        QByteArray("\"") + QStringLiteral("ＰＤＦ プリンタ").toUtf8() + "\"\r\n\"" + ExampleRecord.toLatin1()
            + "\"\r\n");

    const auto content = ReadSetFileContent(path);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->printer, QStringLiteral("ＰＤＦ プリンタ"));
    EXPECT_EQ(content->record, ExampleRecord);
}

TEST_F(PrintSetFileTest, ReadsShiftJisUnquotedAndLfFiles)
{
    QStringEncoder shiftJis("Shift_JIS");
    // Qt's support for Shift_JIS depends on how it was built, so the test stops here if the
    // encoder is missing.
    ASSERT_TRUE(shiftJis.isValid());
    const QByteArray name = shiftJis.encode(QStringLiteral("経理部プリンタ"));
    const auto fromWindows = ReadSetFileContent(
        writeFile(QStringLiteral("win.prn"), "\"" + name + "\"\r\n\"" + ExampleRecord.toLatin1() + "\"\r\n"));
    ASSERT_TRUE(fromWindows);
    EXPECT_EQ(fromWindows->printer, QStringLiteral("経理部プリンタ"));

    const auto bare = ReadSetFileContent(writeFile(QStringLiteral("bare.prn"), "PDF\n1%196\n"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->printer, QStringLiteral("PDF"));
    EXPECT_EQ(bare->record, QStringLiteral("1%196"));

    const auto oneLine = ReadSetFileContent(writeFile(QStringLiteral("one.prn"), "\"PDF\""));
    ASSERT_TRUE(oneLine);
    // A file without a second line still loads but has no record; a file that does not exist gives
    // no content at all.
    EXPECT_FALSE(oneLine->record);

    EXPECT_FALSE(ReadSetFileContent(tempPath(QStringLiteral("missing.prn"))));
}

TEST_F(PrintSetFileTest, FailedWriteIsReported)
{
    // WriteSetFile does not create a missing parent folder.
    EXPECT_FALSE(
        WriteSetFile(tempPath(QStringLiteral("no-such-folder/layout.prn")), QStringLiteral("PDF"), ExampleRecord));
    EXPECT_FALSE(WriteSetFile(tempPath(), QStringLiteral("PDF"), ExampleRecord)); // a folder
}

} // namespace
} // namespace pictorn
