/*
 * Drives a CPicBox with real picture boxes and scroll bars and checks what it paints. The fixture
 * builds the widgets, configure hands them to a box together with the view mode, and setting a
 * file name then loads and paints the picture. Tests read the result twice: as numbers from
 * paintRect, and as pixels from the container's surface, whose colours tell which part of the
 * picture was drawn. Refusals and load errors arrive as messages, so those tests queue their
 * answers in a ScriptedPrompt before the calls that fail.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>

#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "viewer/CPicBox.h"
#include "viewer/PictureBox.h"

namespace pictorn {
namespace {

// A picture whose every pixel tells where it lies: red = x / 8, green = y / 8.
QImage CoordinatePicture(QSize size)
{
    // Steps of 8 stretch the 256 values of a colour byte over 2048 pixels, so the largest picture
    // here, 2000 x 1500, never repeats a coordinate.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x / 8) % 256, (y / 8) % 256, 0));
    }
    return image;
}

class CPicBoxTest : public testing::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window.resize(800, 600);
        container = new PictureBox(&window);
        container->setObjectName(QStringLiteral("Picture1"));
        // The border is added on both sides, so the area left for painting is exactly 500 x 400,
        // the numbers the tests below count on.
        container->resize(500 + 2 * PictureBox::Border, 400 + 2 * PictureBox::Border);
        picture = new PictureBox(container);
        picture->setObjectName(QStringLiteral("Picture2"));
        picture->hide();
        hBar = new QScrollBar(Qt::Horizontal, &window);
        vBar = new QScrollBar(Qt::Vertical, &window);
        // With this range a bar's value is the percentage of the hidden part that has been
        // scrolled past.
        hBar->setRange(0, 100);
        vBar->setRange(0, 100);
        // A child of a hidden window reports isVisible() as false, so the bars could not be
        // checked without this.
        window.show();
    }

    QString savePicture(QSize size)
    {
        const QString path = tempPath(QStringLiteral("picture%1x%2.bmp").arg(size.width()).arg(size.height()));
        // BMP stores the pixels without loss; JPEG would alter the colours that carry the
        // coordinates.
        CoordinatePicture(size).save(path, "BMP");
        return path;
    }

    void configure(CPicBox& box, int mode = 0)
    {
        box.setPicFileName({});
        box.setContainer(container);
        box.setPicture(picture);
        box.setHScroll(hBar);
        box.setVScroll(vBar);
        // The mode is set before a test names its file, because mode 2 at that moment keeps the
        // box from becoming ready.
        box.setViewMode(mode);
    }

    // The container's pixel, as coordinates in the picture.
    QPoint shownAt(int x, int y)
    {
        const QColor colour = container->surface().pixelColor(x, y);
        // Gives the multiple of 8 at or below the true coordinate.
        return { colour.red() * 8, colour.green() * 8 };
    }

    QWidget window;
    PictureBox* container = nullptr;
    PictureBox* picture = nullptr;
    QScrollBar* hBar = nullptr;
    QScrollBar* vBar = nullptr;
};

TEST_F(CPicBoxTest, NaturalSizePansOverALargePictureWithBothBars)
{
    CPicBox box;
    configure(box);
    EXPECT_FALSE(box.ready());
    ASSERT_TRUE(box.setPicFileName(savePicture({ 2000, 1500 })));
    EXPECT_TRUE(box.ready());
    EXPECT_EQ(picture->innerSize(), QSize(2000, 1500));
    EXPECT_TRUE(hBar->isVisible());
    EXPECT_TRUE(vBar->isVisible());
    EXPECT_EQ(box.paintRect().drawnWidth, 500);
    EXPECT_EQ(box.paintRect().drawnHeight, 400);
    EXPECT_EQ(shownAt(0, 0), QPoint(0, 0));

    hBar->setValue(100);
    vBar->setValue(100);
    box.HScroll_Change();
    box.VScroll_Change();
    // A full bar leaves the last screenful in view: 2000 - 500 = 1500 across and 1500 - 400 = 1100
    // down.
    EXPECT_EQ(box.paintRect().sourceX, 1500);
    EXPECT_EQ(box.paintRect().sourceY, 1100);
    EXPECT_EQ(shownAt(0, 0), QPoint(1496, 1096)); // 1500 and 1100, to the colour step
    // The last container pixel shows 1500 + 499 = 1999 and 1100 + 399 = 1499, which the colour
    // steps bring down to 1992 and 1496.
    EXPECT_EQ(shownAt(499, 399), QPoint(1992, 1496));

    hBar->setValue(50);
    box.HScroll_Change();
    EXPECT_EQ(box.paintRect().sourceX, 750);
}

TEST_F(CPicBoxTest, FitModeScalesLargeAndSmallPicturesAndHidesTheBars)
{
    struct Case {
        QSize picture;
        QSize drawn;
    };
    // The smaller of the two ratios decides. For 2000 x 1500 it is 500 / 2000 = 0.25, giving 500 x
    // 375; for 100 x 50 it is 500 / 100 = 5, giving 500 x 250.
    for (const Case& c : { Case { { 2000, 1500 }, { 500, 375 } }, Case { { 100, 50 }, { 500, 250 } } }) {
        CPicBox box;
        configure(box, 1);
        ASSERT_TRUE(box.setPicFileName(savePicture(c.picture)));
        EXPECT_EQ(QSize(box.paintRect().destWidth, box.paintRect().destHeight), c.drawn) << c.picture.width();
        EXPECT_FALSE(hBar->isVisible());
        EXPECT_FALSE(vBar->isVisible());
        // Below the drawn picture the cleared container shows through.
        EXPECT_EQ(container->surface().pixelColor(10, c.drawn.height() + 2),
            container->palette().color(QPalette::Window));
    }
}

TEST_F(CPicBoxTest, ASmallPictureAtNaturalSizeNeedsNoBars)
{
    CPicBox box;
    configure(box);
    ASSERT_TRUE(box.setPicFileName(savePicture({ 100, 50 })));
    EXPECT_EQ(QSize(box.paintRect().drawnWidth, box.paintRect().drawnHeight), QSize(100, 50));
    EXPECT_FALSE(hBar->isVisible());
    EXPECT_FALSE(vBar->isVisible());
}

// A repaint after scrolling or resizing draws over the old contents: a
// half-transparent picture must still be laid on the background only once.
TEST_F(CPicBoxTest, HalfTransparentPixelsAreLaidOnTheBackgroundOnce)
{
    QImage image(100, 50, QImage::Format_ARGB32);
    image.fill(QColor(255, 0, 0, 128));
    for (int y = 0; y < 50; ++y)
        image.setPixelColor(10, y, Qt::transparent);
    const QString path = tempPath(QStringLiteral("half.png"));
    ASSERT_TRUE(image.save(path, "PNG"));
    const QColor background = container->palette().color(QPalette::Window);

    for (const int mode : { 0, 1 }) {
        SCOPED_TRACE(mode);
        CPicBox box;
        configure(box, mode);
        ASSERT_TRUE(box.setPicFileName(path));
        // Two more repaints after the one on loading. Blending over the previous result each time
        // would push the colour further towards pure red.
        ASSERT_TRUE(box.Size_Change());
        ASSERT_TRUE(box.HScroll_Change());
        // Mode 1 enlarges the picture five times, so this pixel comes from column 30 in mode 0 and
        // column 6 in mode 1, both clear of the transparent column 10.
        const QColor once = container->surface().pixelColor(30, 20);
        // Alpha 128 mixes 128 parts of the picture with 127 of the background; the margin of 2
        // allows for rounding.
        EXPECT_NEAR(once.red(), (background.red() * 127 + 255 * 128) / 255, 2);
        EXPECT_NEAR(once.green(), background.green() * 127 / 255, 2);
        EXPECT_NEAR(once.blue(), background.blue() * 127 / 255, 2);
        // In mode 1 container column 10 shows picture column 2, which is half red, so the check
        // fits mode 0 alone.
        if (mode == 0)
            EXPECT_EQ(container->surface().pixelColor(10, 20), background)
                << "a transparent pixel shows the background";
    }
}

TEST_F(CPicBoxTest, ModeTwoKeepsItFromBecomingReadyButPaintsLikeModeZeroOnceReady)
{
    const QString path = savePicture({ 2000, 1500 });
    CPicBox early;
    configure(early, 2);
    early.setPicFileName(path);
    EXPECT_FALSE(early.ready());

    CPicBox late;
    configure(late);
    late.setPicFileName(path);
    ASSERT_TRUE(late.ready());
    late.setViewMode(2);
    EXPECT_TRUE(late.ready());
    EXPECT_EQ(late.paintRect().drawnWidth, 500);
    EXPECT_TRUE(hBar->isVisible());

    late.setPicFileName({});
    EXPECT_FALSE(late.ready());
}

TEST_F(CPicBoxTest, ControlsOfTheWrongKindAreRefusedByName)
{
    CPicBox box;
    configure(box);
    QLineEdit text(&window);
    text.setObjectName(QStringLiteral("Text1"));
    testing::ScriptedPrompt prompt;
    prompt.answer(QMessageBox::Ok).answer(QMessageBox::Ok).answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    box.setContainer(&text);
    box.setPicture(&text);
    // Both bars are QScrollBars, so nothing but their orientation tells the wrong one from the
    // right one.
    box.setHScroll(vBar);
    box.setVScroll(hBar);

    ASSERT_EQ(prompt.records().size(), 4u);
    EXPECT_EQ(prompt.records()[0].text,
        QStringLiteral("Text1 is not a PictureBox. Cannot make it a new container. Ignored."));
    EXPECT_EQ(prompt.records()[0].title, QStringLiteral("CPicBoxClass Error"));
    // Messages are compared letter by letter, spelling and spacing included, so a change to their
    // wording must be made here too.
    EXPECT_EQ(prompt.records()[1].text,
        QStringLiteral("Text1 Is not a PictureBox Cannot male it a new viewable picture Ignored."));
    EXPECT_EQ(prompt.records()[2].text, vBar->objectName() + QStringLiteral(" Is notan HScrollBar Ignored"));
    EXPECT_EQ(prompt.records()[3].text, hBar->objectName() + QStringLiteral(" is not a VScrollBar Ignored."));
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(prompt.records()[i].title, QStringLiteral("CPicBox Class Error"));
    EXPECT_EQ(box.Container(), container);
    EXPECT_EQ(box.Picture(), picture);
    EXPECT_EQ(box.HScroll(), hBar);
    EXPECT_EQ(box.VScroll(), vBar);
}

TEST_F(CPicBoxTest, AFileThatCannotBeDecodedKeepsTheOldOne)
{
    CPicBox box;
    configure(box);
    const QString good = savePicture({ 100, 50 });
    box.setPicFileName(good);
    testing::ScriptedPrompt prompt;
    prompt.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    box.setPicFileName(tempPath(QStringLiteral("missing.jpg")));
    box.setPicFileName(writeFile(QStringLiteral("broken.jpg"), "not a picture"));
    ASSERT_EQ(prompt.records().size(), 2u);
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("ファイルが見つかりません！！"));
    EXPECT_EQ(prompt.records()[0].title, QStringLiteral("Corvane BitMap Viewer Error"));
    // Neither failure may touch the name or the picture already loaded.
    EXPECT_EQ(box.PicFileName(), good);
    EXPECT_EQ(picture->innerSize(), QSize(100, 50));
}

} // namespace
} // namespace pictorn
