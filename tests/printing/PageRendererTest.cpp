/*
 * Each test lays out a print run, renders it to a recording device and compares the recorded
 * pictures and texts with positions worked out by hand in millimetres. Photos are written to a
 * temporary folder and listed, then a PrintSettings object is filled in, and CalcLayout runs
 * before RenderPrintRun. The settings are changed in place, so tests can read the computed columns
 * and pages afterwards. Tests that compare several runs use a new device for each, because
 * recordings add up.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "FifoWatchdog.h"
#include "PictureFolder.h"
#include "RecordingDevice.h"
#include "TestEnvironment.h"
#include "base/FolderListing.h"
#include "printing/PageRenderer.h"

namespace pictorn {
namespace {

using testing::RecordedItem;
using testing::RecordingDevice;

// Expected values are whole millimetres, so this only absorbs the rounding between device pixels
// and millimetres.
constexpr double Tolerance = 0.01; // millimetres

class PrintRendererTest : public testing::AppTest {
protected:
    // count photos named IMG_001.jpg … in a fresh folder, listed as the main window would.
    FolderListing photos(int count, QSize pixels = { 400, 300 })
    {
        const QString folder = testing::WritePictures(tempPath(QStringLiteral("photos")),
            { .count = count, .pattern = QStringLiteral("IMG_%1.jpg"), .first = 1, .digits = 3, .size = pixels });
        FolderListing listing;
        listing.read(folder, QStringLiteral("*.JPG"));
        return listing;
    }

    // The default layout on 200 × 287 printable: 196 × 283, cells 40 × 30, four by seven.
    static PrintSettings layout(int files)
    {
        PrintSettings s;
        s.file_total = files;
        s.hani = { QStringLiteral("1"), QString::number(files) };
        // The usable area is 4 mm smaller each way than the printable one. Cells step 40 + 4 = 44
        // mm across and 30 + 4 + 4 = 38 mm down, the last 4 being the caption band; most positions
        // expected below are multiples of these.
        SetPrintArea(s, 200, 287);
        return s;
    }

    // Takes a source made by hand, for runs that need no real folder.
    void render(PrintSettings& s, const PrintSource& source, RenderOptions options = {})
    {
        CalcLayout(s);
        RenderPrintRun({ &device, [this] { return device.newPage(); } }, s, source, options);
    }

    void render(PrintSettings& s, const FolderListing& listing, RenderOptions options = {})
    {
        CalcLayout(s);
        // The source is taken from the same settings after CalcLayout, so its range or selection
        // matches the layout being printed.
        RenderPrintRun({ &device, [this] { return device.newPage(); } }, s, PrintSourceFrom(listing, s), options);
    }

    // The page callback above refers to this member. googletest builds a new fixture for each
    // test, so every test starts with an empty recording.
    RecordingDevice device;
};

void ExpectAt(const RecordedItem& item, double x, double y, const char* what)
{
    EXPECT_NEAR(item.mm.x(), x, Tolerance) << what;
    EXPECT_NEAR(item.mm.y(), y, Tolerance) << what;
}

TEST_F(PrintRendererTest, FiveImagesCentredBothWays)
{
    const FolderListing listing = photos(5);
    PrintSettings s = layout(5);
    s.center_h = s.center_v = true;
    render(s, listing);

    // Left: (196 + 4 − (4 × 40 + 3 × 4)) / 2 = 14; top: (283 − (2 × 30 + 4 + 2 × 4)) / 2 = 105.5 → 106.
    const auto pictures = device.pictures();
    ASSERT_EQ(pictures.size(), 5u);
    // Columns start at 14 + 44n. The fifth picture opens the second row at 106 + 38 = 144; a row
    // that is not full keeps the left edge of a full one and is not centred by itself.
    const double expected[5][2] = { { 14, 106 }, { 58, 106 }, { 102, 106 }, { 146, 106 }, { 14, 144 } };
    for (size_t i = 0; i < 5; ++i) {
        ExpectAt(pictures[i], expected[i][0], expected[i][1], "picture");
        EXPECT_NEAR(pictures[i].mm.width(), 40, Tolerance);
        EXPECT_NEAR(pictures[i].mm.height(), 30, Tolerance);
    }
    const auto texts = device.texts();
    ASSERT_EQ(texts.size(), 5u);
    // 144 + 30 + 1 = 175.
    ExpectAt(texts[4], 14, 175, "caption 1 mm under the picture");
    EXPECT_EQ(device.pageCount(), 1);
}

TEST_F(PrintRendererTest, ThirtyImagesOnTwoPagesWithHeaders)
{
    const FolderListing listing = photos(30);
    PrintSettings s = layout(30);
    s.print_head = true;
    s.print_date = false; // the band is the same with one caption or two
    render(s, listing);

    EXPECT_EQ(s.Page, 2);
    EXPECT_EQ(device.pageCount(), 2);
    const auto pictures = device.pictures();
    ASSERT_EQ(pictures.size(), 30u);
    // Recorded pages count from 0, and a full page holds 4 × 7 = 28 pictures.
    EXPECT_EQ(std::count_if(pictures.begin(), pictures.end(), [](const auto& p) { return p.page == 0; }), 28);
    ExpectAt(pictures[0], 0, 5, "first picture under the header");
    // The header moves the grid down by 5 mm. Index 27 is column 3, row 6: 3 × 44 = 132 and 5 + 6
    // × 38 = 233.
    ExpectAt(pictures[27], 132, 233, "last picture of page 1");
    ExpectAt(pictures[28], 0, 5, "first picture of page 2");
    ExpectAt(pictures[29], 44, 5, "second picture of page 2");

    std::vector<RecordedItem> headers;
    for (const auto& text : device.texts()) {
        // Captions begin with a file name, so the folder path at the start picks out the headers.
        if (text.text.startsWith(listing.folderPath()))
            headers.push_back(text);
    }
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0].text, listing.folderPath() + QStringLiteral(" (1/2)"));
    EXPECT_EQ(headers[1].text, listing.folderPath() + QStringLiteral(" (2/2)"));
    EXPECT_EQ(headers[1].page, 1);
    ExpectAt(headers[1], 0, 0, "header");
}

TEST_F(PrintRendererTest, DriveRootHeaderNamesOnlyTheVolume)
{
    PrintSettings s = layout(1);
    s.print_head = true;
    // Only the header matters here, so one name and one position are enough and no listing is
    // read.
    render(s, PrintSource { QStringLiteral("/"), { QStringLiteral("none.jpg") }, { 0 } });
    ASSERT_FALSE(device.texts().empty());
    EXPECT_EQ(device.texts()[0].text, QStringLiteral("/ (1/1)"));

    // A trailing slash is dropped from a longer path, while the root above keeps its only one.
    EXPECT_EQ(HeaderFolder(QStringLiteral("/media/user/STICK/")), QStringLiteral("/media/user/STICK"));
    EXPECT_EQ(HeaderFolder(QStringLiteral("/home/user/Photos")), QStringLiteral("/home/user/Photos"));
}

TEST_F(PrintRendererTest, WideCellChangesRowBeforeThePassingTheRightLimit)
{
    const FolderListing listing = photos(4);
    PrintSettings s = layout(4);
    s.SIZE = { QStringLiteral("60"), QStringLiteral("40") };
    render(s, listing);

    // Three cells take 3 × 60 + 2 × 4 = 188 mm of 196; a fourth would need 252.
    EXPECT_EQ(s.YOKO, 3);
    const auto pictures = device.pictures();
    ASSERT_EQ(pictures.size(), 4u);
    // 2 × (60 + 4) = 128 across; the next row is 40 + 4 + 4 = 48 down.
    ExpectAt(pictures[2], 128, 0, "third cell");
    ExpectAt(pictures[3], 0, 48, "next row");
    for (const auto& picture : pictures)
        EXPECT_LE(picture.mm.right(), 196 + Tolerance);
    // A 4:3 picture in a 60 × 40 cell is cut to the cell's height, not kept in proportion.
    EXPECT_NEAR(pictures[0].mm.width(), 60, Tolerance);
    EXPECT_NEAR(pictures[0].mm.height(), 40, Tolerance);
}

TEST_F(PrintRendererTest, HalfMillimetreStartStillPrintsEveryHeader)
{
    const FolderListing listing = photos(30);
    PrintSettings s = layout(30);
    s.l_mg = QStringLiteral("0.5");
    s.center_h = true;
    s.print_head = true;
    render(s, listing);

    // 0.5 + (196 + 4 − 172) / 2 = 14.5, and the grid starts at [14.5] = 14.
    std::vector<RecordedItem> headers;
    for (const auto& text : device.texts()) {
        if (text.text.contains(QStringLiteral("/2)")))
            headers.push_back(text);
    }
    ASSERT_EQ(headers.size(), 2u);
    ExpectAt(headers[0], 14, 0, "header of page 1");
    ExpectAt(headers[1], 14, 0, "header of page 2");
    // The centred start must not be written back into the margin that the user typed.
    EXPECT_EQ(s.l_mg, QStringLiteral("0.5"));
}

TEST_F(PrintRendererTest, CentredFullRowKeepsAllItsColumns)
{
    // 4 × 48 + 3 × 1 = 195 mm of 196: centring in the full printable width
    // would push the fourth cell past the right limit.
    const FolderListing listing = photos(8);
    PrintSettings s = layout(8);
    s.SIZE[0] = QStringLiteral("48");
    s.x_kankaku = QStringLiteral("1");
    s.center_h = true;
    render(s, listing);

    EXPECT_EQ(s.YOKO, 4);
    const auto pictures = device.pictures();
    ASSERT_EQ(pictures.size(), 8u);
    // Starting at 1, the row ends at 1 + 195 = 196, exactly on the limit. Centring in 200 mm would
    // give (200 − 195) / 2 = 2.5, and even a start of 2 would end at 197.
    ExpectAt(pictures[0], 1, 0, "first cell");
    // 1 + 3 × (48 + 1) = 148.
    ExpectAt(pictures[3], 148, 0, "fourth cell on the first row");
    ExpectAt(pictures[4], 1, 38, "second row");
}

TEST_F(PrintRendererTest, CaptionsAreCutToTheCellAndOneSpacing)
{
    const QString folder = tempPath(QStringLiteral("captions"));
    QDir().mkpath(folder);
    QImage wide(400, 300, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    const QString longName = QStringLiteral("a_rather_long_file_name_to_be_cut_0001.jpg");
    wide.save(QDir(folder).filePath(longName));
    wide.save(QDir(folder).filePath(QStringLiteral("b.jpg")));
    QFile broken(QDir(folder).filePath(QStringLiteral("c.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // This file has a picture's name but no picture data, so it is listed and then fails to
    // decode.
    broken.write("not a picture");
    broken.close();
    FolderListing listing;
    listing.read(folder, QStringLiteral("*.jpg"));
    ASSERT_EQ(listing.count(), 3);

    PrintSettings s = layout(3);
    s.SIZE = { QStringLiteral("40"), QStringLiteral("40") };
    s.print_date = false;
    render(s, listing);

    const auto texts = device.texts();
    ASSERT_EQ(texts.size(), 3u);
    // The metrics are made for the recording device, so their widths are in its pixels and divide
    // straight into millimetres.
    const QFontMetricsF metrics(QGuiApplication::font(), &device);
    const auto widthMm = [&](const QString& text) { return metrics.horizontalAdvance(text) / device.pixelsPerMm(); };

    const QString cut = texts[0].text;
    ASSERT_FALSE(cut.isEmpty());
    // A caption ends with a space after the name, as in "b.jpg " below, so the cut text is
    // compared with the name plus that space.
    EXPECT_TRUE((longName + u' ').startsWith(cut));
    EXPECT_LT(cut.size(), longName.size());
    EXPECT_LE(widthMm(cut), 44 + Tolerance);
    // The limit is 40 + 4 = 44 mm. One more character would pass it, so the cut is no shorter than
    // needed.
    EXPECT_GT(widthMm(longName.left(cut.size() + 1)), 44);

    // A landscape picture in a square cell: full width, caption 1 mm under the picture.
    EXPECT_NEAR(device.pictures()[0].mm.height(), 30, Tolerance);
    ExpectAt(texts[0], 0, 31, "caption inside the cell");
    EXPECT_EQ(texts[1].text, QStringLiteral("b.jpg "));

    // A file that cannot be decoded leaves its cell empty; the caption goes under the cell.
    EXPECT_EQ(device.pictures().size(), 2u);
    // The third cell starts at 2 × 44 = 88. With no picture to measure, the caption goes 1 mm
    // below the 40 mm cell.
    ExpectAt(texts[2], 88, 41, "caption of the empty cell");
}

TEST_F(PrintRendererTest, MissingShotDateLeavesFortySpaces)
{
    const FolderListing listing = photos(1);
    PrintSettings s = layout(1);
    // The cell is wide enough for the name and all forty spaces, so nothing is cut.
    s.SIZE = { QStringLiteral("150"), QStringLiteral("100") };
    render(s, listing);
    ASSERT_EQ(device.texts().size(), 1u);
    EXPECT_EQ(device.texts()[0].text, QStringLiteral("IMG_001.jpg ") + QString(40, u' '));

    // A second device keeps this run's single text apart from the one already recorded.
    RecordingDevice narrow;
    PrintSettings small = layout(1);
    small.SIZE = { QStringLiteral("20"), QStringLiteral("15") };
    small.print_name = false;
    CalcLayout(small);
    RenderPrintRun({ &narrow, [&] { return narrow.newPage(); } }, small, PrintSourceFrom(listing, small));
    ASSERT_EQ(narrow.texts().size(), 1u);
    const QString date = narrow.texts()[0].text;
    // The blank date is cut to the cell like any other caption, here to 20 + 4 = 24 mm.
    EXPECT_LT(date.size(), 40);
    EXPECT_EQ(date.trimmed(), QString());
}

TEST_F(PrintRendererTest, PhotoReplacedByAFifoAfterTheListingLeavesItsCellEmpty)
{
    const FolderListing listing = photos(3);
    const QString fifo = tempPath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString second = QDir(listing.folderPath()).filePath(QStringLiteral("IMG_002.jpg"));
    // The FIFO is renamed over the photo after the listing was read, so the listing still counts
    // it as an ordinary picture. Opening a FIFO for reading normally blocks until a writer comes,
    // which would hang the print run.
    ASSERT_EQ(std::rename(QFile::encodeName(fifo).constData(), QFile::encodeName(second).constData()), 0);

    testing::FifoWatchdog watchdog(second);
    PrintSettings s = layout(3);
    render(s, listing);
    watchdog.returned();
    EXPECT_EQ(watchdog.rescues(), 0) << "printing waited on the FIFO until the watchdog freed it";
    // One picture is lost but all three captions remain, in their order: the cell is left empty
    // and the photos after it do not move up.
    EXPECT_EQ(device.pictures().size(), 2u);
    ASSERT_EQ(device.texts().size(), 3u);
    EXPECT_EQ(device.texts()[1].text.trimmed(), QStringLiteral("IMG_002.jpg"));
}

TEST_F(PrintRendererTest, QualityModesChooseTheWorkBitmap)
{
    // At 96 dpi 800 pixels are 800 × 25.4 / 96 = 211.67 mm, the figure used in the cases below.
    // For StandardQuality (5 × 211.67 + 40) / 6 = 183.06 mm, which is 692 pixels.
    const FolderListing big = photos(1, { 800, 600 });
    const struct {
        int pmode;
        QSize pixels;
    } cases[] = {
        { HighQuality, { 400, 300 } },     // decoded for the device: 40 mm at 254 dpi
        { StandardQuality, { 692, 519 } }, // (5 × 211.67 + 40) / 6 mm at 96 dpi
        { FastQuality, { 476, 357 } },     // (211.67 + 40) / 2 mm
        { TestQuality, { 151, 113 } },     // the printed size at 96 dpi
    };
    for (const auto& c : cases) {
        RecordingDevice recorder;
        PrintSettings s = layout(1);
        s.pmode = c.pmode;
        CalcLayout(s);
        RenderOptions options;
        // A fixed value keeps the expected pixel sizes independent of the machine's screen.
        options.screenDpi = 96;
        RenderPrintRun({ &recorder, [&] { return recorder.newPage(); } }, s, PrintSourceFrom(big, s), options);
        ASSERT_EQ(recorder.pictures().size(), 1u) << c.pmode;
        EXPECT_EQ(recorder.pictures()[0].pixels, c.pixels) << c.pmode;
        // The mode changes only the pixels used; the printed width stays that of the cell.
        EXPECT_NEAR(recorder.pictures()[0].mm.width(), 40, Tolerance) << c.pmode;
    }
}

TEST_F(PrintRendererTest, SmallPictureAlwaysGoesTheDirectWay)
{
    const FolderListing small = photos(1, { 100, 75 }); // 26.5 × 19.8 mm at 96 dpi
    PrintSettings s = layout(1);
    s.pmode = TestQuality;
    RenderOptions options;
    options.screenDpi = 96;
    render(s, small, options);
    ASSERT_EQ(device.pictures().size(), 1u);
    // The photo is narrower than its 40 mm cell, so its own pixels are passed on. In the same mode
    // the large photo above is reduced to 151 × 113.
    EXPECT_EQ(device.pictures()[0].pixels, QSize(100, 75));
}

TEST_F(PrintRendererTest, NothingToPlaceStartsNoDocument)
{
    const FolderListing listing = photos(3);
    PrintSettings s = layout(3);
    // A range whose end lies before its start selects nothing, and then not even an empty page may
    // be started.
    s.hani = { QStringLiteral("3"), QStringLiteral("1") };
    render(s, listing);
    EXPECT_FALSE(device.began());
    EXPECT_EQ(device.pageCount(), 0);
}

TEST_F(PrintRendererTest, SourceFollowsTheSelectionOrTheRange)
{
    FolderListing listing = photos(6);
    PrintSettings s = layout(6);
    // Positions count from 0, so the list starts with the third photo; the end, 99, is limited to
    // the last one, position 5.
    s.hani = { QStringLiteral("2.5"), QStringLiteral("99") }; // [2.5 − 1] = 2
    EXPECT_EQ(PrintSourceFrom(listing, s).positions, (std::vector<int> { 2, 3, 4, 5 }));

    listing.setSelected(4, true);
    listing.setSelected(1, true);
    s.SelectFile = true;
    // The selection replaces the range still held in s.hani, and comes in listing order although 4
    // was selected before 1.
    EXPECT_EQ(PrintSourceFrom(listing, s).positions, (std::vector<int> { 1, 4 }));
}

} // namespace
} // namespace pictorn
