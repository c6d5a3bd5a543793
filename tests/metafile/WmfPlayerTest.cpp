// What the player draws: mapping, shapes, text, bitmaps, clipping and state.

// STD
#include <algorithm>
#include <cstdlib>
#include <vector>

// Qt
#include <QImage>
#include <QPainter>

// GoogleTest
#include <gtest/gtest.h>

// Local
#include "WmfBuilder.h"
#include "WmfPicture.h"

namespace pictorn::wmf {
namespace {

using testing::Dib24;
using testing::Rgb;
using testing::WmfBuilder;

// Style values as the pen and brush records store them. The null pen keeps outlines out of the
// pictures, so that a probe near an edge sees just the fill or the background.
constexpr int NullPen = 5;
constexpr int NullBrush = 1;
constexpr int HatchedBrush = 2;

// A default QSize is empty and stands for the natural size of the picture. Bytes that cannot be
// parsed give a null image; probing it yields an invalid colour and its ink is empty, so the
// calling test fails on its checks.
QImage Render(const QByteArray& bytes, QSize size = {})
{
    const auto picture = WmfPicture::FromBytes(bytes);
    if (!picture)
        return {};
    return picture->toImage(size.isEmpty() ? picture->naturalSize() : size);
}

// The colour is exact, so probes belong well inside a flat area and not on an edge that may be
// anti-aliased. A position outside the image gives an invalid colour, which equals none of the
// expected ones.
QColor At(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Scaled bitmaps are filtered, so their colours are compared with a little slack.
::testing::AssertionResult Near(const QColor& actual, const QColor& expected)
{
    // The largest difference of the three channels decides, and alpha is not looked at. A red of
    // 247 against 255 differs by 8 and still passes; 246 does not.
    const int d = std::max({ std::abs(actual.red() - expected.red()), std::abs(actual.green() - expected.green()),
        std::abs(actual.blue() - expected.blue()) });
    if (d <= 8)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not near "
                                         << expected.name().toStdString();
}

// Bounding box of the pixels that are not white.
QRect Ink(const QImage& image)
{
    // Starts as a null rectangle, which united() replaces by the first pixel found, so an
    // all-white image returns an empty result. The comparison is exact: a faint anti-aliased pixel
    // counts as ink too.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink = ink.united(QRect(x, y, 1, 1));
        }
    }
    return ink;
}

// A 100 x 100 pixel picture whose brush is red and pen invisible.
WmfBuilder RedCanvas()
{
    // The pen takes object slot 0 and the brush slot 1, so the first object a test adds lands in
    // slot 2. No end record is written here; bytes() adds it after the test has appended its own
    // records.
    WmfBuilder b;
    b.windowExt(100, 100).pen(NullPen, 0, 0).select(0).brush(0, Rgb(255, 0, 0)).select(1);
    return b;
}

TEST(WmfMapping, MetricMapModesMeasureInTheirUnitsWithYUp)
{
    struct Case {
        MapMode mode;
        int unitsPerInch;
    };
    // The units are 0.1 mm, 0.01 mm, 0.01 inch, 0.001 inch and 1/1440 inch, counted per inch.
    for (const Case c : std::vector<Case> { { MapMode::LoMetric, 254 }, { MapMode::HiMetric, 2540 },
             { MapMode::LoEnglish, 100 }, { MapMode::HiEnglish, 1000 }, { MapMode::Twips, 1440 } }) {
        const int inch = c.unitsPerInch;
        // Two inches square, y running up from -2 inches to 0: one inch square in the top-left corner.
        const QByteArray bytes = WmfBuilder()
                                     .placeable(0, -2 * inch, 2 * inch, 0, inch)
                                     .mapMode(c.mode)
                                     .pen(NullPen, 0, 0)
                                     .select(0)
                                     .brush(0, Rgb(255, 0, 0))
                                     .select(1)
                                     .rectangle(0, 0, inch, -inch)
                                     .bytes();
        // Two inches at 96 pixels per inch give 192 pixels, and the red square covers the first 96
        // each way. The probes at 100 lie just beyond it. With y running down, the square would
        // fall in the lower half, and the probes at (48, 48) and (48, 100) would swap colours.
        const QImage image = Render(bytes);
        ASSERT_EQ(image.size(), QSize(192, 192)) << int(c.mode);
        EXPECT_EQ(At(image, 48, 48), QColor(Qt::red)) << int(c.mode);
        EXPECT_EQ(At(image, 100, 48), QColor(Qt::white)) << int(c.mode);
        EXPECT_EQ(At(image, 48, 100), QColor(Qt::white)) << int(c.mode);
    }
}

TEST(WmfMapping, WindowAndViewportRecordsPlaceTheDrawing)
{
    // The builder is held by value: the chained calls return a reference to a temporary, which is
    // copied into the case before that temporary is destroyed.
    struct Case {
        const char* what;
        WmfBuilder builder;
        QPoint red;
        QPoint white;
    };
    // With origin 100 and extent -100, y 90 maps to (90 - 100) / -100 * 100 = 10, so the rectangle
    // covers pixel rows 0 to 10. The two viewport cases differ at (75, 25): white when both axes
    // share the smaller scale, red when x keeps its own. In text mode 30 units stay 30 pixels; if
    // the extent of 200 counted, they would shrink to 15 and the probe at 20 would be white.
    const std::vector<Case> cases = {
        // A negative y extent turns the y axis upwards: logical y 90..100 lands at the top.
        { "window running upwards",
            WmfBuilder(RedCanvas()).windowOrg(0, 100).windowExt(100, -100).rectangle(0, 90, 50, 100), { 25, 5 },
            { 25, 95 } },
        // The window is moved after the frame was taken from it.
        { "window origin moved", WmfBuilder(RedCanvas()).windowOrg(-50, 0).rectangle(-50, 0, 0, 100), { 25, 50 },
            { 75, 50 } },
        // Isotropic keeps squares square: 100 x 100 units in a 100 x 50 viewport give 50 x 50 pixels.
        { "isotropic",
            WmfBuilder(RedCanvas()).mapMode(MapMode::Isotropic).viewportExt(100, 50).rectangle(0, 0, 100, 100),
            { 25, 25 }, { 75, 25 } },
        { "anisotropic stretches",
            WmfBuilder(RedCanvas()).mapMode(MapMode::Anisotropic).viewportExt(100, 50).rectangle(0, 0, 100, 100),
            { 75, 25 }, { 75, 75 } },
        { "viewport origin", WmfBuilder(RedCanvas()).viewportOrg(50, 50).rectangle(0, 0, 50, 50), { 75, 75 },
            { 25, 25 } },
        { "text map mode ignores the window extent",
            WmfBuilder(RedCanvas()).mapMode(MapMode::Text).windowExt(200, 200).rectangle(0, 0, 30, 30), { 20, 20 },
            { 40, 40 } },
    };
    for (const Case& c : cases) {
        // A fixed size of 100 x 100 keeps the probes in the units of the canvas, whatever natural
        // size the extra window records lead to.
        const QImage image = Render(c.builder.bytes(), QSize(100, 100));
        EXPECT_EQ(At(image, c.red.x(), c.red.y()), QColor(Qt::red)) << c.what;
        EXPECT_EQ(At(image, c.white.x(), c.white.y()), QColor(Qt::white)) << c.what;
    }
}

TEST(WmfRender, DrawsAsVectorsAtAnySize)
{
    // A 32-pixel picture drawn 20 times larger keeps a sharp edge: an enlarged
    // bitmap would blur it over about 20 pixels.
    const QByteArray bytes = WmfBuilder(RedCanvas()).windowExt(32, 32).rectangle(10, 0, 32, 32).bytes();
    // At 640 / 32 = 20 pixels per unit the left edge, x = 10, falls on pixel 200. The probes sit
    // two pixels to either side, where a blurred edge would show a mixed colour.
    const QImage image = Render(bytes, QSize(640, 640));
    EXPECT_EQ(At(image, 198, 320), QColor(Qt::white));
    EXPECT_EQ(At(image, 202, 320), QColor(Qt::red));
}

TEST(WmfRender, StaysInsideTheTargetAndKeepsThePainterState)
{
    // The rectangle reaches 50 units past the picture on each side. Drawn into a 40-pixel target
    // at 20, it would cover pixels 0 to 80 if nothing held it back, so the probes at (10, 30) and
    // (30, 70) would turn red.
    const auto picture = WmfPicture::FromBytes(WmfBuilder(RedCanvas()).rectangle(-50, -50, 150, 150).bytes());
    ASSERT_TRUE(picture);
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The caller's clip ends at x = 40, inside the target that runs from 20 to 60. The player may
    // narrow this clip but must not replace it, which the probe at x = 50 shows.
    painter.setClipRect(0, 0, 40, 100);
    painter.setPen(Qt::green);
    picture->render(painter, QRectF(20, 20, 40, 40));
    // The picture selects pens and sets clips of its own, so the caller's pen and clipping survive
    // only if the player puts the painter's state back.
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    EXPECT_TRUE(painter.hasClipping());
    // Painting ends before the image is read.
    painter.end();
    EXPECT_EQ(At(image, 30, 30), QColor(Qt::red));
    EXPECT_EQ(At(image, 50, 30), QColor(Qt::white)) << "outside the caller's clip";
    EXPECT_EQ(At(image, 10, 30), QColor(Qt::white)) << "outside the target";
    EXPECT_EQ(At(image, 30, 70), QColor(Qt::white)) << "outside the target";
}

TEST(WmfRender, ShapesFollowPensBrushesAndFillModes)
{
    struct Case {
        const char* what;
        WmfBuilder builder;
        QPoint probe;
        QColor expected;
    };
    // A five-pointed star drawn in one stroke: its centre is inside only with winding fill.
    const std::vector<int> star = { 50, 0, 79, 90, 2, 35, 97, 35, 21, 90 };
    // Objects added here start at slot 2; the palette case fills slot 2 with the palette and slot
    // 3 with the brush. Pie words are stored in reverse: end point y 0, x 50, start point y 50, x
    // 100, then bottom, right, top, left. From the right, counter-clockwise to the top, that is
    // the upper right quarter. The second palette entry is the words 0 and 0x00FF, or the bytes 0,
    // 0, 255, 0, which is blue; the colour 0x01000001 asks for entry 1 through its high byte.
    const std::vector<Case> cases = {
        { "ellipse fills its box but not the corners", WmfBuilder(RedCanvas()).ellipse(0, 0, 100, 100), { 50, 50 },
            Qt::red },
        { "ellipse corner", WmfBuilder(RedCanvas()).ellipse(0, 0, 100, 100), { 3, 3 }, Qt::white },
        { "null brush leaves the inside alone",
            WmfBuilder(RedCanvas()).brush(NullBrush, 0).select(2).rectangle(10, 10, 90, 90), { 50, 50 }, Qt::white },
        { "pen outlines", WmfBuilder(RedCanvas()).pen(0, 10, Rgb(0, 0, 255)).select(2).rectangle(20, 20, 80, 80),
            { 20, 50 }, Qt::blue },
        { "alternate fill leaves the star's centre empty", WmfBuilder(RedCanvas()).polygon(star), { 50, 50 },
            Qt::white },
        { "winding fill fills it", WmfBuilder(RedCanvas()).record(Function::SetPolyFillMode, { 2 }).polygon(star),
            { 50, 50 }, Qt::red },
        { "raster operation NOP draws nothing",
            WmfBuilder(RedCanvas()).record(Function::SetRop2, { int(Rop2::Nop) }).rectangle(0, 0, 100, 100), { 50, 50 },
            Qt::white },
        { "pie runs counter-clockwise from the start radial",
            WmfBuilder(RedCanvas()).record(Function::Pie, { 0, 50, 50, 100, 100, 100, 0, 0 }), { 70, 30 }, Qt::red },
        { "pie leaves the other quadrants",
            WmfBuilder(RedCanvas()).record(Function::Pie, { 0, 50, 50, 100, 100, 100, 0, 0 }), { 30, 70 }, Qt::white },
        { "palette index colour",
            WmfBuilder(RedCanvas())
                .record(Function::CreatePalette, { 0x300, 2, 0, 0, 0, 0x00FF })
                .record(Function::SelectPalette, { 2 })
                .brush(0, 0x01000001)
                .select(3)
                .rectangle(0, 0, 100, 100),
            { 50, 50 }, Qt::blue },
    };
    for (const Case& c : cases) {
        const QImage image = Render(c.builder.bytes(), QSize(100, 100));
        EXPECT_EQ(At(image, c.probe.x(), c.probe.y()), c.expected) << c.what;
    }
}

TEST(WmfRender, HatchedBrushPaintsLinesOnTheBackgroundColour)
{
    // SetBkColor takes the low word first: 0x00FF is red 255 with green 0, and the next word holds
    // blue. The gaps should therefore be red from the background colour, not from the brush of the
    // canvas, which is no longer selected.
    const QByteArray bytes = WmfBuilder(RedCanvas())
                                 .record(Function::SetBkColor, { 0x00FF, 0x0000 })
                                 .brush(HatchedBrush, Rgb(0, 0, 255), 1)
                                 .select(2)
                                 .rectangle(0, 0, 100, 100)
                                 .bytes();
    const QImage image = Render(bytes, QSize(100, 100));
    int blue = 0;
    int red = 0;
    // One row of 80 pixels has to cross several hatch lines. The threshold of 200 leaves out
    // pixels where a line and the background are blended.
    for (int x = 10; x < 90; ++x) {
        blue += At(image, x, 50).blue() > 200 ? 1 : 0;
        red += At(image, x, 50).red() > 200 ? 1 : 0;
    }
    EXPECT_GT(blue, 5);
    // More than half of the row must be background, so a solid fill in the hatch colour fails.
    EXPECT_GT(red, 40);
}

TEST(WmfRender, BitmapsKeepTheirOrientation)
{
    // These pixels are 0xRRGGBB, unlike the Rgb() values of pens and brushes, which keep red in
    // the low byte.
    const std::vector<std::vector<std::uint32_t>> rows = { { 0xFF0000, 0x00FF00 }, { 0x0000FF, 0xFFFFFF } };
    struct Case {
        const char* what;
        QByteArray dib;
        int destHeight;
        QColor topLeft;
        QColor bottomLeft;
    };
    const std::vector<Case> cases = {
        { "bottom-up bitmap", Dib24(rows), 100, Qt::red, Qt::blue },
        { "top-down bitmap", Dib24(rows, true), 100, Qt::red, Qt::blue },
        { "negative destination height mirrors", Dib24(rows), -100, Qt::blue, Qt::red },
    };
    for (const Case& c : cases) {
        // A negative height extends upwards from y, so the mirrored bitmap starts at 100 to cover
        // the same square as the others.
        const int y = c.destHeight < 0 ? 100 : 0;
        const QByteArray bytes
            = WmfBuilder().windowExt(100, 100).stretchDib(0, y, 100, c.destHeight, 2, 2, c.dib).bytes();
        const QImage image = Render(bytes, QSize(100, 100));
        // The four source pixels become quadrants of 50 pixels, and the probes stay in the outer
        // corners, away from the seams that filtering blends. The top right probe shows that a
        // negative height flips rows only: white moves up from below, while a turn by 180 degrees
        // would put red there.
        EXPECT_TRUE(Near(At(image, 10, 10), c.topLeft)) << c.what;
        EXPECT_TRUE(Near(At(image, 10, 90), c.bottomLeft)) << c.what;
        EXPECT_TRUE(Near(At(image, 90, 10), c.destHeight < 0 ? Qt::white : Qt::green)) << c.what;
    }
}

TEST(WmfRender, MaskAndPaintBitmapsCombineWithTheBackground)
{
    // The classic transparency pair: AND a mask (black = shape), then OR the image.
    const QByteArray mask = Dib24({ { 0x000000, 0xFFFFFF } });
    const QByteArray picture = Dib24({ { 0x0000FF, 0x000000 } });
    // On the left, red AND black is black, and black OR blue is blue. On the right, red AND white
    // stays red, and OR with black changes nothing. The order matters: with the OR first, the mask
    // would then wipe the blue out again.
    const QByteArray bytes = WmfBuilder(RedCanvas())
                                 .rectangle(0, 0, 100, 100)
                                 .stretchDib(0, 0, 100, 100, 2, 1, mask, rop::SrcAnd)
                                 .stretchDib(0, 0, 100, 100, 2, 1, picture, rop::SrcPaint)
                                 .bytes();
    // The probes lie in the middle of each half, far from the blended seam at x = 50.
    const QImage image = Render(bytes, QSize(100, 100));
    EXPECT_TRUE(Near(At(image, 25, 50), Qt::blue));
    EXPECT_TRUE(Near(At(image, 75, 50), Qt::red));
}

TEST(WmfRender, ClipAndSavedStatesAreRestored)
{
    // Inside the saved state the clip is x 0 to 50 and y 20 to 100, so the blue rectangle fills
    // just that part. Restoring with -1 returns to the latest save. The last strip spans the full
    // width, and its probe at x = 75 lies outside the inner clip, so it is red only if both the
    // clip and the brush came back.
    const QByteArray bytes = WmfBuilder(RedCanvas())
                                 .saveDc()
                                 .intersectClip(0, 0, 50, 100)
                                 .excludeClip(0, 0, 50, 20)
                                 .brush(0, Rgb(0, 0, 255))
                                 .select(2)
                                 .rectangle(0, 0, 100, 100)
                                 .restoreDc(-1)
                                 .rectangle(0, 90, 100, 100)
                                 .bytes();
    const QImage image = Render(bytes, QSize(100, 100));
    EXPECT_EQ(At(image, 25, 50), QColor(Qt::blue));
    EXPECT_EQ(At(image, 25, 10), QColor(Qt::white)) << "excluded";
    EXPECT_EQ(At(image, 75, 50), QColor(Qt::white)) << "outside the intersected clip";
    EXPECT_EQ(At(image, 75, 95), QColor(Qt::red)) << "clip and brush restored";
}

TEST(WmfText, AlignmentPlacesTextAroundItsReferencePoint)
{
    // The values are not separate single bits: centre (6) contains right (2), and baseline (24)
    // contains bottom (8). Code that tests for the bit of right or bottom alone would mistake one
    // for the other.
    constexpr int TaRight = 2;
    constexpr int TaCenter = 6;
    constexpr int TaBottom = 8;
    constexpr int TaBaseline = 24;
    // Capital H at 20 pixels: about 14 pixels tall, its top 3 to 5 pixels below
    // the top of the cell and its foot 4 pixels above the bottom of the cell.
    struct Range {
        // Both ends are inclusive.
        int low, high;
    };
    // Wider than the 200 x 100 picture, so an edge with this range is not restricted.
    constexpr Range any { -1000, 1000 };
    struct Case {
        const char* what;
        int align;
        Range left, right, top, bottom, centre;
    };
    // The reference point is (100, 50). With the cell's top there, the ink starts 3 to 5 pixels
    // lower, at 53 to 55; with the cell's bottom there, the foot ends near 46. On the baseline the
    // last inked row is about 49, as QRect::bottom() is the last row itself. The ranges add a
    // little slack for the font in use.
    const std::vector<Case> cases = {
        { "left and top", 0, { 99, 103 }, any, { 51, 56 }, any, any },
        { "right", TaRight, any, { 96, 100 }, { 51, 56 }, any, any },
        { "centre", TaCenter, any, any, any, any, { 97, 103 } },
        { "bottom of the cell", TaBottom, { 99, 103 }, any, any, { 43, 47 }, any },
        { "baseline", TaBaseline, { 99, 103 }, any, any, { 48, 50 }, any },
    };
    for (const Case& c : cases) {
        // One unit is one pixel here, since the picture is rendered at its natural size.
        // Background mode 1 is transparent, so the ink is that of the letters alone, and an H has
        // a flat foot with nothing below the baseline.
        const QByteArray bytes = WmfBuilder()
                                     .windowExt(200, 100)
                                     .font(-20, 0, "Arial")
                                     .select(0)
                                     .bkMode(1)
                                     .textAlign(c.align)
                                     .textOut(100, 50, "HHHH")
                                     .bytes();
        const QRect ink = Ink(Render(bytes));
        ASSERT_FALSE(ink.isEmpty()) << c.what;
        // Pairs each measured edge with its range, in the order in which the case lists them.
        const std::vector<std::pair<int, Range>> checks = { { ink.left(), c.left }, { ink.right(), c.right },
            { ink.top(), c.top }, { ink.bottom(), c.bottom }, { ink.center().x(), c.centre } };
        for (const auto& [value, range] : checks) {
            EXPECT_GE(value, range.low) << c.what;
            EXPECT_LE(value, range.high) << c.what;
        }
    }
}

TEST(WmfText, OpaqueBackgroundAndEscapement)
{
    // Background mode 2 is opaque. The space in the middle of the text leaves a gap in which the
    // background colour can be probed.
    const QByteArray opaque = WmfBuilder()
                                  .windowExt(200, 100)
                                  .font(-20, 0, "Arial")
                                  .select(0)
                                  .record(Function::SetBkColor, { 0x00FF, 0 })
                                  .bkMode(2)
                                  .textOut(10, 10, "H H")
                                  .bytes();
    // Between the letters the background box shows.
    const QImage image = Render(opaque);
    // The ink includes the red box, whose centre falls between the two letters. With a transparent
    // background that pixel would be white.
    const QRect ink = Ink(image);
    EXPECT_EQ(At(image, ink.center().x(), ink.center().y()), QColor(Qt::red));

    // Rotated 90 degrees counter-clockwise the text runs up from its reference point.
    const QByteArray rotated = WmfBuilder()
                                   .windowExt(100, 200)
                                   .font(-20, 900, "Arial")
                                   .select(0)
                                   .bkMode(1)
                                   .textOut(50, 150, "HHHHHH")
                                   .bytes();
    // Escapement is given in tenths of a degree, so 900 is a quarter turn. The text has to start
    // near y = 150 and climb past 100; turned the other way it would run down from 150, and left
    // unturned it would be wider than high.
    const QRect up = Ink(Render(rotated));
    EXPECT_GT(up.height(), 2 * up.width());
    EXPECT_NEAR(up.bottom(), 150, 3);
    EXPECT_LT(up.top(), 100);
}

} // namespace
} // namespace pictorn::wmf
