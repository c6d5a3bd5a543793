/*
 * Tests the viewer in two layers. The Form2LayoutTest cases call the sizing, layout and zoom
 * functions with plain numbers, at a fixed 15 twips per pixel where a scale is needed, so they
 * need no window. The Form2Test cases save a picture, load it into a real Form2 and show it
 * without blocking, then read its controls and paintRect. The size passed as allowed is in twips
 * and, set against the picture's size, decides whether the form starts at natural size or fitted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "TestEnvironment.h"
#include "platform/Screen.h"
#include "viewer/CPicBox.h"
#include "viewer/Form2.h"
#include "viewer/PictureBox.h"

namespace pictorn {
namespace {

TEST(Form2LayoutTest, WindowSizeHasMinimumsALimitAndIsCentred)
{
    struct Case {
        const char* what;
        QSize box;     // picture box pixels, border included
        QSize allowed; // twips
        ViewerWindowSize expected;
    };
    // The window needs the box at 15 twips a pixel plus 700 across and 1000 down: 504 x 404 gives
    // 7560 + 700 = 8260 and 6060 + 1000 = 7060. Anything under 3800 x 3200 is raised to that, and
    // a side over the allowed size is cut to it and sets fit. Left and top are half of what
    // remains, here (15360 - 8260) / 2 = 3550.
    const Case cases[] = {
        { "small picture", { 104, 84 }, { 15360, 11520 }, { 3800, 3200, 5780, 4160, false } },
        { "fits as it is", { 504, 404 }, { 15360, 11520 }, { 8260, 7060, 3550, 2230, false } },
        { "larger than allowed", { 2004, 1504 }, { 6000, 4500 }, { 6000, 4500, 0, 0, true } },
        { "very wide", { 3004, 104 }, { 15360, 11520 }, { 15360, 3200, 0, 4160, true } },
    };
    for (const Case& c : cases) {
        const ViewerWindowSize size = SizeViewerWindow(c.box, c.allowed, 15.0);
        EXPECT_EQ(size.width, c.expected.width) << c.what;
        EXPECT_EQ(size.height, c.expected.height) << c.what;
        EXPECT_EQ(size.left, c.expected.left) << c.what;
        EXPECT_EQ(size.top, c.expected.top) << c.what;
        EXPECT_EQ(size.fit, c.expected.fit) << c.what;
    }
}

TEST(Form2LayoutTest, ControlsFillTheWindowWithTheBarsBesideThePicture)
{
    const ViewerLayout layout = LayoutViewer({ 3800, 3200 }, 15.0);
    EXPECT_EQ(layout.picture1, QRect(100, 200, 3113, 2203));
    // The bars lie 50 twips beyond the picture: 100 + 3113 + 50 = 3263 across and 200 + 2203 + 50
    // = 2453 down. The check box fills the corner where both of these meet.
    EXPECT_EQ(layout.vScroll, QRect(3263, 210, 252, 2203));
    EXPECT_EQ(layout.hScroll, QRect(105, 2453, 3113, 252));
    EXPECT_EQ(layout.mode, QRect(3263, 2453, 252, 252));
    EXPECT_EQ(layout.framePixels, QSize(241, 187));
    // The window is cut to whole pixels: 3800 / 15 is 253.3, so 253 * 15 = 3795, and likewise 213
    // * 15 = 3195.
    EXPECT_EQ(layout.windowTwips, QSize(3795, 3195));

    // A window too small for any picture area gets none, never a negative one.
    EXPECT_EQ(LayoutViewer({ 300, 300 }, 15.0).picture1.size(), QSize(0, 0));
}

TEST(Form2LayoutTest, ZoomStepsRunFromAQuarterToEightTimesFromWhateverScaleIsShown)
{
    struct Case {
        double shown;
        bool up;
        double expected;
    };
    const Case cases[] = {
        { 1, true, 1.5 }, { 1, false, 2.0 / 3 }, { 1.0000001, true, 1.5 }, // a rounding away from a step is that step
        { 0.3, true, 1.0 / 3 }, { 0.3, false, 0.25 },                      // a fitted scale between steps
        { 8, true, 8 }, { 0.25, false, 0.25 },                             // the ends
        { 0.1, false, 0.1 }, { 0.1, true, 0.25 },                          // fitted below the smallest step
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, since thirds have no exact double.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NextZoomStep(c.shown, c.up), c.expected) << c.shown << (c.up ? " up" : " down");
}

// The arguments are the old offset, the anchor, the old and new scale, the picture's length at the
// new scale and the container's length. The result is (offset + anchor) * new / old - anchor, held
// between 0 and picture length minus container length: (0 + 10) * 1.5 - 10 = 5.
TEST(Form2LayoutTest, ZoomingKeepsThePointUnderTheAnchorWithinThePicture)
{
    // Picture point 300 under anchor 100 at scale 1 (offset 200); at scale 2
    // it lies at 600, so the offset becomes 500.
    EXPECT_EQ(ZoomedSourceOffset(200, 100, 1, 2, 2000, 400), 500);
    // Back again.
    EXPECT_EQ(ZoomedSourceOffset(500, 100, 2, 1, 1000, 400), 200);
    // Drawn from 50 (centred) at scale 0.5: container 250 shows picture point 400.
    EXPECT_EQ(ZoomedSourceOffset(-50, 250, 0.5, 2, 1600, 500), 550);
    // Never before the start nor past the end, and nothing when it fits.
    EXPECT_EQ(ZoomedSourceOffset(0, 10, 1, 1.5, 1500, 400), 5);
    EXPECT_EQ(ZoomedSourceOffset(0, 0, 2, 1, 1000, 400), 0);
    // (1600 + 400) * 8 - 400 = 15600 is also the largest offset allowed, 16000 - 400.
    EXPECT_EQ(ZoomedSourceOffset(1600, 400, 1, 8, 16000, 400), 15600);
    // The formula gives (100 + 100) * 0.25 - 100 = -50, but 300 fits within 400, so there is
    // nothing to scroll.
    EXPECT_EQ(ZoomedSourceOffset(100, 100, 1, 0.25, 300, 400), 0);
}

class Form2Test : public testing::AppTest {
protected:
    QString savePicture(QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = tempPath(QStringLiteral("p%1x%2.bmp").arg(size.width()).arg(size.height()));
        image.save(path, "BMP");
        return path;
    }

    // Loaded as the view action does, shown without waiting for it to close.
    std::unique_ptr<Form2> open(const QString& path, QSize allowed)
    {
        auto form = std::make_unique<Form2>(allowed);
        form->setWindowTitle(QStringLiteral("p"));
        form->setProperty("Tag", path);
        form->loadPicture(path);
        form->show();
        return form;
    }
};

TEST_F(Form2Test, ASmallPictureShowsAtNaturalSizeInAMinimumWindow)
{
    const QString path = savePicture({ 100, 80 });
    auto form = open(path, ScreenSizeTwips());
    Form2Controls& c = form->controls();
    EXPECT_FALSE(form->fitFlag());
    EXPECT_FALSE(c.Mode->isVisible());
    EXPECT_FALSE(c.HScroll1->isVisible());
    EXPECT_FALSE(c.VScroll1->isVisible());
    EXPECT_EQ(form->picBox().ViewMode(), 0);
    // The picture's 100 x 80 plus a border of 2 pixels on each side.
    EXPECT_EQ(c.Picture2->size(), QSize(104, 84));
    EXPECT_EQ(c.Picture1->toolTip(), QStringLiteral("100x80，%1バイト").arg(QFile(path).size()));
    // The window is the minimum, snapped to whole pixels.
    EXPECT_NEAR(form->windowTwips().width(), 3800, TwipsPerPixel());
    EXPECT_NEAR(form->windowTwips().height(), 3200, TwipsPerPixel());
    EXPECT_EQ(c.Picture1->surface().pixelColor(50, 40), QColor(Qt::darkGreen));
}

TEST_F(Form2Test, APictureTheSizeOfTheBoxAtStartIsStillLaidOut)
{
    // 96 x 26 and its border make 100 x 30, a child widget's starting size.
    const QString path = savePicture({ 96, 26 });
    // Qt sends no resize event when a widget is given the size it already has, so a layout that
    // waited for one would not run for this picture.
    auto form = open(path, ScreenSizeTwips());
    Form2Controls& c = form->controls();
    EXPECT_EQ(c.Picture1->toolTip(), QStringLiteral("96x26，%1バイト").arg(QFile(path).size()));
    EXPECT_FALSE(c.HScroll1->isVisible());
    EXPECT_FALSE(c.VScroll1->isVisible());
    EXPECT_EQ(c.Picture1->surface().pixelColor(48, 13), QColor(Qt::darkGreen));
}

TEST_F(Form2Test, AnIconWrittenByAnotherProgramShows)
{
    auto form = open(testing::TestDataPath(QStringLiteral("ico/pictorn.ico")), ScreenSizeTwips());
    Form2Controls& c = form->controls();
    // 48 x 48 plus the border, so it is the icon's 48-pixel image that is shown.
    EXPECT_EQ(c.Picture2->size(), QSize(52, 52));
    EXPECT_EQ(c.Picture1->surface().pixelColor(24, 16), QColor(0xf5, 0xf5, 0xf5));
}

TEST_F(Form2Test, ALargePictureIsFittedUntilTheCheckBoxIsCleared)
{
    const QSize allowed(PixelsToTwips(400), PixelsToTwips(300));
    auto form = open(savePicture({ 2000, 1500 }), allowed);
    Form2Controls& c = form->controls();
    EXPECT_TRUE(form->fitFlag());
    // A window that takes up the whole allowed size leaves nothing to centre it in.
    EXPECT_EQ(form->positionTwips(), QPoint(0, 0));
    EXPECT_TRUE(c.Mode->isVisible());
    EXPECT_TRUE(c.Mode->isChecked());
    EXPECT_EQ(form->picBox().ViewMode(), 1);
    EXPECT_FALSE(c.HScroll1->isVisible());
    EXPECT_LE(form->picBox().paintRect().destWidth, c.Picture1->innerSize().width());

    // A real click also exercises the form's own handling of the check box, which setting the view
    // mode directly would pass by.
    QTest::mouseClick(c.Mode, Qt::LeftButton);
    EXPECT_EQ(form->picBox().ViewMode(), 0);
    EXPECT_TRUE(c.HScroll1->isVisible());
    EXPECT_TRUE(c.VScroll1->isVisible());
    EXPECT_EQ(form->picBox().paintRect().sourceX, 0);

    // Half way along shows the middle of the picture.
    c.HScroll1->setValue(50);
    const int hidden = 2000 - c.Picture1->innerSize().width();
    // Setting the bar's value is enough here, as the form passes it on to the box. The margin
    // covers an odd hidden width: 1699 has its middle at 849.5, and both 849 and 850 pass.
    EXPECT_NEAR(form->picBox().paintRect().sourceX, hidden / 2.0, 0.5);
}

TEST_F(Form2Test, AVeryWidePictureIsFittedToTheAllowedWidth)
{
    const QSize allowed(PixelsToTwips(800), PixelsToTwips(600));
    auto form = open(savePicture({ 3000, 100 }), allowed);
    EXPECT_TRUE(form->fitFlag());
    EXPECT_NEAR(form->windowTwips().width(), allowed.width(), TwipsPerPixel());
    EXPECT_EQ(form->picBox().ViewMode(), 1);
    const PicPaintRect& drawn = form->picBox().paintRect();
    EXPECT_EQ(drawn.destWidth, form->controls().Picture1->innerSize().width());
    // The height follows the drawn width and is rounded to a whole pixel: a width of 750 gives 25.
    // A half goes to the even number, so 735 gives 24.5 and then 24.
    EXPECT_EQ(drawn.destHeight, static_cast<int>(std::nearbyint(100.0 * drawn.destWidth / 3000)));
}

// Where the program cannot place windows or learn their frame (Wayland), a
// limit larger than the screen must still leave the whole window on it.
TEST_F(Form2Test, AWindowLargerThanTheScreenStaysInItsFreeAreaWithEveryControlInside)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Twice the free area, so the allowed size alone cannot keep the window on the screen; the
    // form has to look at the screen itself.
    const QSize allowed(PixelsToTwips(available.width() * 2), PixelsToTwips(available.height() * 2));
    auto form = open(savePicture(available.size() + QSize(200, 200)), allowed);
    Form2Controls& c = form->controls();
    EXPECT_TRUE(form->fitFlag());
    EXPECT_TRUE(available.contains(form->frameGeometry()))
        << form->frameGeometry().width() << "x" << form->frameGeometry().height();

    // Leaving the fitted mode brings up both bars, so that all four controls are on show when
    // their places are checked.
    QTest::mouseClick(c.Mode, Qt::LeftButton);
    ASSERT_TRUE(c.HScroll1->isVisible());
    ASSERT_TRUE(c.VScroll1->isVisible());
    for (const QWidget* control : { static_cast<QWidget*>(c.Mode), static_cast<QWidget*>(c.HScroll1),
             static_cast<QWidget*>(c.VScroll1), static_cast<QWidget*>(c.Picture1) }) {
        // mapTo gives the place within the form whatever the control's parent is, where geometry()
        // would be relative to that parent.
        const QRect inWindow(control->mapTo(form.get(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(form->rect().contains(inWindow)) << control->objectName().toStdString();
    }
}

TEST_F(Form2Test, ClickingThePictureClosesTheWindow)
{
    auto form = open(savePicture({ 100, 80 }), ScreenSizeTwips());
    ASSERT_TRUE(form->isVisible());
    QTest::mouseClick(form->controls().Picture1, Qt::LeftButton, {}, QPoint(10, 10));
    // The form is hidden but still owned by the unique_ptr, so its result can be read afterwards.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

} // namespace
} // namespace pictorn
