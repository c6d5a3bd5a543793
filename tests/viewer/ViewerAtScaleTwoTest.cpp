// The viewer on a screen that scales windows by 2 (this program runs with
// QT_SCALE_FACTOR=2): pictures must keep every pixel, not be drawn at the
// logical resolution and doubled.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include "TestEnvironment.h"
#include "platform/Screen.h"
#include "viewer/CPicBox.h"
#include "viewer/Form2.h"
#include "viewer/PictureBox.h"

namespace pictorn {
namespace {

constexpr qreal Ratio = 2.0;

// Black and white squares of the given side, starting with black.
QImage Checkerboard(QSize size, int side)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x / side + y / side) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    return image;
}

// How many device pixels of the box, from inside its border, differ from
// a 1-pixel checkerboard of this size.
int PixelsOffTheCheckerboard(PictureBox& box, QSize size)
{
    const QImage shown = box.grab().toImage();
    EXPECT_EQ(shown.devicePixelRatio(), Ratio);
    const QImage expected = Checkerboard(size, 1);
    const int inset = static_cast<int>(PictureBox::Border * Ratio);
    int wrong = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            wrong += shown.pixel(inset + x, inset + y) != expected.pixel(x, y);
    }
    return wrong;
}

class ViewerAtScaleTwo : public testing::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(qApp->devicePixelRatio(), Ratio) << "run with QT_SCALE_FACTOR=2";
    }

    QString savePicture(const QImage& image, const QString& name)
    {
        const QString path = tempPath(name);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
};

TEST_F(ViewerAtScaleTwo, NaturalSizeShowsEachPicturePixelOnOneDevicePixel)
{
    const QSize size(64, 48);
    const QString path = savePicture(Checkerboard(size, 1), QStringLiteral("fine.bmp"));
    Form2 form(ScreenSizeTwips());
    form.setWindowTitle(QStringLiteral("fine"));
    form.setProperty("Tag", path);
    form.loadPicture(path);
    form.show();
    Form2Controls& c = form.controls();
    ASSERT_EQ(form.devicePixelRatioF(), Ratio);

    EXPECT_FALSE(form.fitFlag());
    EXPECT_EQ(form.picBox().ViewMode(), 0);
    // The window is sized in logical pixels: the picture covers half its pixel count.
    EXPECT_EQ(c.Picture2->innerSize(), size / 2);
    EXPECT_EQ(c.Picture1->toolTip(), QStringLiteral("64x48，%1バイト").arg(QFile(path).size()));
    EXPECT_EQ(PixelsOffTheCheckerboard(*c.Picture1, size), 0);
}

TEST_F(ViewerAtScaleTwo, ASteppedPictureAndAPanKeepEachPicturePixelOnOneDevicePixel)
{
    const QString first = savePicture(Checkerboard({ 64, 48 }, 1), QStringLiteral("a.bmp"));
    const QString second = savePicture(Checkerboard({ 80, 60 }, 1), QStringLiteral("b.bmp"));
    Form2 form(ScreenSizeTwips());
    form.setPictures({ first, second }, 0, {});
    form.setProperty("Tag", first);
    form.loadPicture(first);
    form.show();
    Form2Controls& c = form.controls();

    QTest::keyClick(form.windowHandle(), Qt::Key_Right);
    ASSERT_EQ(form.property("Tag").toString(), second);
    EXPECT_EQ(form.picBox().ViewMode(), 0);
    EXPECT_EQ(c.Picture1->toolTip(), QStringLiteral("80x60，%1バイト").arg(QFile(second).size()));
    EXPECT_EQ(PixelsOffTheCheckerboard(*c.Picture1, { 80, 60 }), 0);

    // Zoomed in until it overflows, dragging by one logical pixel pans by
    // the two device pixels it covers.
    for (int step = 0; step < 6; ++step)
        QTest::keyClick(form.windowHandle(), Qt::Key_Plus);
    ASSERT_DOUBLE_EQ(form.picBox().shownScale(), 8);
    ASSERT_TRUE(c.HScroll1->isVisible());
    const int before = form.picBox().paintRect().sourceX;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 20), c.Picture1->mapToGlobal(QPointF(50, 20)),
        Qt::MiddleButton, Qt::MiddleButton, {});
    QApplication::sendEvent(c.Picture1, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(49, 20), c.Picture1->mapToGlobal(QPointF(49, 20)), Qt::NoButton,
        Qt::MiddleButton, {});
    QApplication::sendEvent(c.Picture1, &move);
    EXPECT_EQ(form.picBox().paintRect().sourceX, before + 2);
}

TEST_F(ViewerAtScaleTwo, AFittedPictureIsScaledToDevicePixels)
{
    QWidget window;
    auto* container = new PictureBox(&window);
    container->resize(QSize(100, 80) + QSize(2 * PictureBox::Border, 2 * PictureBox::Border));
    auto* picture = new PictureBox(container);
    picture->hide();
    auto* hBar = new QScrollBar(Qt::Horizontal, &window);
    auto* vBar = new QScrollBar(Qt::Vertical, &window);
    window.show();

    CPicBox box;
    box.setPicFileName({});
    box.setContainer(container);
    box.setPicture(picture);
    box.setHScroll(hBar);
    box.setVScroll(vBar);
    box.setViewMode(1);
    // Squares of 2 pixels halved to the container's 200 x 160 device pixels
    // become a checkerboard of single device pixels.
    ASSERT_TRUE(box.setPicFileName(savePicture(Checkerboard({ 400, 320 }, 2), QStringLiteral("squares.bmp"))));
    EXPECT_EQ(QSize(box.paintRect().destWidth, box.paintRect().destHeight), QSize(200, 160));
    EXPECT_EQ(PixelsOffTheCheckerboard(*container, { 200, 160 }), 0);
}

} // namespace
} // namespace pictorn
