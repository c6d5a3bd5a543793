// Headers, natural size, object table and hostile input of the metafile parser.

// STD
#include <optional>
#include <string>
#include <vector>

// Qt
#include <QFile>
#include <QImage>
#include <QPainter>

// GoogleTest
#include <gtest/gtest.h>

// Local
#include "TestData.h"
#include "WmfBuilder.h"
#include "WmfDocument.h"
#include "WmfParser.h"
#include "WmfPicture.h"

namespace pictorn::wmf {
namespace {

using testing::Dib24;
using testing::Rgb;
using testing::TestData;
using testing::WmfBuilder;

// T must be one of the alternatives of the Command variant, or std::holds_alternative does not
// compile.
template <class T>
int CountOf(const WmfDocument& document)
{
    int count = 0;
    for (const Command& c : document.commands)
        count += std::holds_alternative<T>(c) ? 1 : 0;
    return count;
}

// Plays the picture into a small image; the point is that it returns.
void RenderSmall(const WmfPicture& picture)
{
    // A new QImage has undefined pixels, hence the fill. The painter is declared after the image
    // so that it is destroyed first, while the image it paints on still exists.
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.render(painter, QRectF(0, 0, 40, 30));
}

TEST(WmfSniff, TellsMetafileHeadersFromOtherData)
{
    // An empty metafile, from which the other plain headers are made. The version is the 16-bit
    // word at byte 4, low byte first, so version 1 is the bytes 00 01, and changing byte 5 alone
    // gives a version that is neither 1 nor 3.
    const QByteArray plain = WmfBuilder().bytes();
    QByteArray version1 = plain;
    version1[4] = 0x00;
    version1[5] = 0x01;
    QByteArray oddVersion = plain;
    oddVersion[5] = 0x02;
    struct Case {
        const char* what;
        QByteArray bytes;
        bool expected;
    };
    // Four bytes are enough to recognise the placeable key, while a plain header is given with its
    // full 18 bytes. The PNG bytes need an explicit length because they contain zeros, at which a
    // plain C string would end.
    const std::vector<Case> cases = {
        { "placeable key", WmfBuilder().placeable(0, 0, 10, 10, 96).bytes().left(4), true },
        { "plain header, version 3", plain.left(18), true },
        { "plain header, version 1", version1.left(18), true },
        { "plain header, unknown version", oddVersion.left(18), false },
        { "text", QByteArray("This is a README file, not a picture."), false },
        { "PNG", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false },
        { "too short", plain.left(3), false },
        { "empty", QByteArray(), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WmfPicture::LooksLikeWmf(c.bytes), c.expected) << c.what;
}

TEST(WmfParse, RejectsWhatIsNotAMetafile)
{
    QFile readme(TestData(QStringLiteral("hostile/Readme.wmf")));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QByteArray placeable = WmfBuilder().placeable(0, 0, 100, 100, 96).rectangle(0, 0, 10, 10).bytes();
    QByteArray badHeaderSize = WmfBuilder().rectangle(0, 0, 10, 10).bytes();
    // Bytes 2 and 3 hold the header size in 16-bit words, 9 for the 18-byte header, so 12 is wrong
    // although the rest of the file is intact.
    badHeaderSize[2] = 12;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The placeable header takes 22 bytes: 16 cut into it, and 30 leave 8 of the 18 bytes of the
    // metafile header behind it. In the last case the 0x01 bytes read as a record size far past
    // the end. As no drawing record came before it, there is nothing to keep and the file is
    // refused.
    const std::vector<Case> cases = {
        { "plain text named .wmf", readme.readAll() },
        { "placeable header cut short", placeable.left(16) },
        { "placeable header without a metafile header", placeable.left(30) },
        { "metafile header cut short", WmfBuilder().bytes().left(12) },
        { "metafile header of the wrong size", badHeaderSize },
        { "records broken before anything is drawn", WmfBuilder().bytes(false) + QByteArray(7, '\x01') },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(WmfPicture::FromBytes(c.bytes)) << c.what;
    EXPECT_FALSE(WmfPicture::FromFile(TestData(QStringLiteral("no-such-file.wmf"))));
}

TEST(WmfNaturalSize, ComesFromHeaderThenWindowThenDrawing)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QSize expected;
    };
    // Pixels are units divided by units per inch, times 96: 720 units at 1440 per inch are half an
    // inch, or 48 pixels. In the case rounded downwards, 5 units at 192 per inch are 2.5 pixels
    // and become 2, while 1 unit is 0.5 pixels and must still give 1, as no side may vanish. The
    // drawn bounds join both shapes: x from -40 to 80 and y from -10 to 50 make 120 by 60.
    const std::vector<Case> cases = {
        { "placeable box at its units per inch", WmfBuilder().placeable(0, 0, 1440, 720, 1440).bytes(), { 96, 48 } },
        { "placeable box that is not at the origin", WmfBuilder().placeable(-100, 50, 100, 150, 200).bytes(),
            { 96, 48 } },
        // 1.5 and 2.5 pixels: halves go to the even neighbour.
        { "placeable rounding of halves", WmfBuilder().placeable(0, 0, 1, 5, 64).bytes(), { 2, 8 } },
        { "placeable rounding of halves downwards", WmfBuilder().placeable(0, 0, 5, 1, 192).bytes(), { 2, 1 } },
        { "placeable with no units per inch uses the window",
            WmfBuilder().placeable(0, 0, 100, 100, 0).windowExt(300, 200).bytes(), { 300, 200 } },
        { "window extent", WmfBuilder().windowOrg(-50, -50).windowExt(300, 200).bytes(), { 300, 200 } },
        { "window extent running upwards", WmfBuilder().windowExt(300, -200).bytes(), { 300, 200 } },
        { "window extent in twips", WmfBuilder().mapMode(MapMode::Twips).windowExt(1440, 720).bytes(), { 96, 48 } },
        { "zero window extent is ignored", WmfBuilder().windowExt(0, 200).rectangle(10, 20, 110, 70).bytes(),
            { 100, 50 } },
        { "bounds of what is drawn", WmfBuilder().ellipse(-40, -10, 60, 30).polygon({ 0, 0, 80, 0, 0, 50 }).bytes(),
            { 120, 60 } },
        { "nothing at all", WmfBuilder().bytes(), { 96, 96 } },
        { "absurd box is limited, keeping its shape", WmfBuilder().placeable(-32768, 0, 32767, 16384, 1).bytes(),
            { MaxNaturalSide, MaxNaturalSide / 4 } },
    };
    for (const Case& c : cases) {
        const auto picture = WmfPicture::FromBytes(c.bytes);
        // Without a picture the next line would dereference an empty result, so the test stops
        // here.
        ASSERT_TRUE(picture) << c.what;
        EXPECT_EQ(picture->naturalSize(), c.expected) << c.what;
    }
}

TEST(WmfObjects, FreedSlotsAreReusedLowestFirst)
{
    // Slot 0 red pen, slot 1 brush; freeing slot 0 puts the blue pen there.
    const QByteArray bytes = WmfBuilder()
                                 .pen(0, 1, Rgb(255, 0, 0))
                                 .brush(0, Rgb(0, 255, 0))
                                 .deleteObject(0)
                                 .pen(0, 1, Rgb(0, 0, 255))
                                 .select(0)
                                 .select(1)
                                 .select(7)
                                 .rectangle(0, 0, 10, 10)
                                 .bytes();
    const auto picture = WmfPicture::FromBytes(bytes);
    ASSERT_TRUE(picture);
    const WmfDocument& document = picture->document();
    // Collects the selected objects in file order. A select command holds an index into
    // document.objects, not the slot number of the record, so the object has to be looked up
    // there.
    std::vector<Object> selected;
    for (const Command& c : document.commands) {
        if (const auto* s = std::get_if<cmd::SelectObject>(&c))
            selected.push_back(document.objects.at(std::size_t(s->object)));
    }
    ASSERT_EQ(selected.size(), 2u) << "slot 7 was never filled and is not selected";
    // Asserted, because std::get throws when the variant holds another type.
    ASSERT_TRUE(std::holds_alternative<Pen>(selected[0]));
    EXPECT_EQ(std::get<Pen>(selected[0]).color, Rgb(0, 0, 255));
    EXPECT_TRUE(std::holds_alternative<Brush>(selected[1]));
}

// Overwrites the 32-bit size at the start of a record, low byte first; recordAt is a byte offset,
// but the size counts 16-bit words. The array is taken by value, so the caller's bytes stay as
// they were and can serve several cases.
QByteArray WithRecordSize(QByteArray bytes, int recordAt, std::uint32_t words)
{
    for (int i = 0; i < 4; ++i)
        bytes[recordAt + i] = char((words >> (8 * i)) & 0xFF);
    return bytes;
}

TEST(WmfParse, HostileNumbersEndWithAResult)
{
    // Byte offsets for patching files that have no placeable header: the plain header takes 18
    // bytes, and a rectangle record takes 4 for its size, 2 for its function and 8 for four
    // coordinates. The second rectangle therefore starts at byte 32.
    constexpr int firstRecord = 18;
    constexpr int rectangleBytes = 14;
    const QByteArray twoRectangles = WmfBuilder().rectangle(0, 0, 10, 10).rectangle(5, 5, 20, 20).bytes();
    QByteArray hugeCount = WmfBuilder().polygon({ 0, 0, 10, 0, 10, 10 }).bytes();
    // A record's parameters start 6 bytes in, and the first one of a polygon is its point count.
    // Both bytes become 0xFF, while the record still holds three points.
    hugeCount[firstRecord + 6] = char(0xFF);
    hugeCount[firstRecord + 7] = char(0xFF);
    // Cutting at 40 bytes keeps the info header and drops the pixels.
    const QByteArray lyingDib = Dib24({ { Rgb(255, 0, 0) } }).left(40);
    QByteArray bigDib = lyingDib;
    // Width starts at byte 4 of the info header and height at byte 8, both low byte first: E8 03
    // is 0x03E8.
    bigDib[4] = char(0xE8); // 1000 x 1000 pixels claimed, none present
    bigDib[5] = 0x03;
    bigDib[8] = char(0xE8);
    bigDib[9] = 0x03;

    struct Case {
        const char* what;
        QByteArray bytes;
        int rectangles;
        int polygonPoints; // -1: no polygon expected
        int bitmaps;
        bool truncated;
    };
    // A size of zero would keep a reader on the same record for ever, and 0x7FFFFFFF words reach
    // far beyond the data. Both end the parsing, set truncated and keep the first rectangle. A
    // missing end record alone does not count as truncation. Records that are too short or name
    // objects out of range are dropped one by one, so the rectangle after the bad indices still
    // arrives.
    const std::vector<Case> cases = {
        { "second record of size zero", WithRecordSize(twoRectangles, firstRecord + rectangleBytes, 0), 1, -1, 0,
            true },
        { "second record past the end", WithRecordSize(twoRectangles, firstRecord + rectangleBytes, 0x7FFFFFFF), 1, -1,
            0, true },
        { "no end record", WmfBuilder().rectangle(0, 0, 10, 10).bytes(false), 1, -1, 0, false },
        { "polygon count of 65535 in a three-point record", hugeCount, 0, 3, 0, false },
        { "records too short for their type",
            WmfBuilder().record(Function::Rectangle, { 1, 2 }).record(Function::Polygon, {}).bytes(), 0, -1, 0, false },
        { "bitmap header claiming more pixels than present",
            WmfBuilder().stretchDib(0, 0, 10, 10, 1000, 1000, bigDib).bytes(), 0, -1, 0, false },
        { "bitmap header of an unknown size",
            WmfBuilder().stretchDib(0, 0, 10, 10, 1, 1, QByteArray(64, '\x07')).bytes(), 0, -1, 0, false },
        { "object indices out of range",
            WmfBuilder()
                .record(Function::SelectObject, { 65535 })
                .record(Function::FillRegion, { 3, 4 })
                .record(Function::DeleteObject, { 9 })
                .rectangle(0, 0, 10, 10)
                .bytes(),
            1, -1, 0, false },
    };
    for (const Case& c : cases) {
        const auto picture = WmfPicture::FromBytes(c.bytes);
        ASSERT_TRUE(picture) << c.what;
        const WmfDocument& document = picture->document();
        EXPECT_EQ(CountOf<cmd::Rectangle>(document), c.rectangles) << c.what;
        EXPECT_EQ(CountOf<cmd::Bitmap>(document), c.bitmaps) << c.what;
        EXPECT_EQ(document.truncated, c.truncated) << c.what;
        if (c.polygonPoints >= 0) {
            // Exactly one polygon is required first; with none, the loop below would check nothing
            // and pass.
            ASSERT_EQ(CountOf<cmd::Polygon>(document), 1) << c.what;
            for (const Command& command : document.commands) {
                if (const auto* polygon = std::get_if<cmd::Polygon>(&command))
                    EXPECT_EQ(polygon->points.size(), c.polygonPoints) << c.what;
            }
        }
        // Even a document with no usable command must offer a size that can be drawn.
        EXPECT_FALSE(picture->naturalSize().isEmpty()) << c.what;
        RenderSmall(*picture);
    }
}

TEST(WmfParse, FuzzedFileKeepsTheRecordsBeforeItsBrokenOne)
{
    // A font record at byte 8564 claims 4849692 words and there is no end record.
    const auto picture = WmfPicture::FromFile(TestData(QStringLiteral("hostile/61338.wmf")));
    ASSERT_TRUE(picture);
    // The two flags are separate: truncated tells of a broken record, sawEof of an end record that
    // was reached.
    EXPECT_TRUE(picture->document().truncated);
    EXPECT_FALSE(picture->document().sawEof);
    EXPECT_EQ(CountOf<cmd::Text>(picture->document()), 1);
    EXPECT_EQ(picture->naturalSize(), QSize(102, 67));
    RenderSmall(*picture);
}

TEST(WmfPlay, DeepSaveNestingAndStrayRestoresAreHarmless)
{
    WmfBuilder builder;
    // Nothing has been saved yet, so both restores, one relative and one absolute, must leave the
    // red brush selected.
    builder.brush(0, Rgb(255, 0, 0)).select(0).restoreDc(-5).restoreDc(7);
    for (int i = 0; i < 20000; ++i)
        builder.saveDc();
    // The blue brush takes slot 1 and is selected at the deepest level. A negative argument counts
    // back from the latest save, so -20000 undoes the whole loop at once; restoring fewer levels
    // properly would also bring back red, but failing to restore would leave blue.
    builder.brush(0, Rgb(0, 0, 255)).select(1).restoreDc(-20000).rectangle(0, 0, 10, 10);
    const auto picture = WmfPicture::FromBytes(builder.windowExt(10, 10).bytes());
    ASSERT_TRUE(picture);
    const QImage image = picture->toImage(QSize(10, 10));
    // Every level was undone, so the red brush selected before them fills the square.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
}

} // namespace
} // namespace pictorn::wmf
