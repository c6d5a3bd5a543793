// The viewer as a photo browser: stepping through the folder, zoom, scrolling
// with the wheel, the keys and the middle button, full screen, and that the
// described click and sizing stay as they were. Keys are typed into the
// window, as the desktop hands them, not to a chosen control.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "ModalWindows.h"
#include "RecordingContext.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "actions/ImageActions.h"
#include "base/ImageActionTable.h"
#include "platform/Screen.h"
#include "viewer/CPicBox.h"
#include "viewer/Form2.h"
#include "viewer/PictureBox.h"

namespace pictorn {
namespace {

// A picture whose every pixel tells where it lies: red = x / 8, green = y / 8,
// blue the picture's own mark.
QImage CoordinatePicture(QSize size, int mark)
{
    QImage image(size, QImage::Format_RGB32);
    // Dividing by 8 lets one colour byte cover 2048 pixels: x = 1999 gives red 249. From 2048 on
    // the values start again at 0 and no longer name one place.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x / 8) % 256, (y / 8) % 256, mark));
    }
    return image;
}

class ViewerStepsTest : public testing::AppTest {
protected:
    // The marks 10, 20 and 30 follow the order of paths, so a mark read from the screen is 10 *
    // (index + 1). BMP stores the colours exactly, which reading coordinates back from them relies
    // on.
    void SetUp() override
    {
        AppTest::SetUp();
        folder = tempPath(QStringLiteral("pictures"));
        QDir().mkpath(folder);
        // In name order: small, larger than any window, small again.
        paths << save(QStringLiteral("a.bmp"), { 100, 80 }, 10) << save(QStringLiteral("b.bmp"), { 2000, 1500 }, 20)
              << save(QStringLiteral("c.bmp"), { 120, 90 }, 30);
    }

    // Writes into folder but leaves paths alone; a test that wants the viewer to step to the new
    // picture has to put it into paths itself.
    QString save(const QString& name, QSize size, int mark)
    {
        const QString path = QDir(folder).filePath(name);
        EXPECT_TRUE(CoordinatePicture(size, mark).save(path, "BMP"));
        return path;
    }

    // Opened as the view action opens it, on the picture at index.
    std::unique_ptr<Form2> open(int index, QSize allowed = ScreenSizeTwips())
    {
        // The form is given its list and index as well as the path to load, and both have to name
        // the same picture. The callback supplies the title for the pictures stepped to later; the
        // first title and Tag are set here by hand.
        auto form = std::make_unique<Form2>(allowed);
        form->setPictures(paths, index, [](const QString& path) { return QStringLiteral("caption of ") + path; });
        form->setWindowTitle(QStringLiteral("caption of ") + paths[index]);
        form->setProperty("Tag", paths[index]);
        form->loadPicture(paths[index]);
        form->show();
        return form;
    }

    static void type(Form2& form, int key, Qt::KeyboardModifiers modifiers = {})
    {
        // windowHandle() is null until the native window exists, so the form must have been shown
        // before a key is typed.
        QTest::keyClick(form.windowHandle(), static_cast<Qt::Key>(key), modifiers);
    }

    // The point is in Picture1's own coordinates, border included. Qt counts the angle in eighths
    // of a degree, so 120 is one notch of a common wheel; a negative y turns towards the user. The
    // event is handled before sendEvent returns, so the result can be checked at once.
    static void turnWheel(Form2& form, QPoint at, QPoint angle, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* picture = form.controls().Picture1;
        QWheelEvent event(at, picture->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
            false);
        QApplication::sendEvent(picture, &event);
    }

    static void middleButton(Form2& form, QEvent::Type type, QPoint at)
    {
        QWidget* picture = form.controls().Picture1;
        // Qt reports the button that changed apart from the buttons held after the event. A press
        // is therefore middle and middle, a release middle and none, a move none and middle. A
        // move made here claims the button is held even when it follows a release.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MiddleButton;
        QMouseEvent event(type, at, picture->mapToGlobal(at),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::MiddleButton, held, {});
        QApplication::sendEvent(picture, &event);
    }

    // The picture point shown at a pixel of the picture area (to 8 pixels),
    // and the picture's mark.
    static QPoint shownAt(Form2& form, QPoint pixel)
    {
        // The pixel counts from inside the border, unlike the points given to turnWheel and
        // middleButton. A picture point with x = 1003 was painted with red 125 and is read back as
        // 1000, the left edge of its block of 8. A pixel beside the picture gives a meaningless
        // point.
        const QColor colour = form.controls().Picture1->surface().pixelColor(pixel);
        return { colour.red() * 8, colour.green() * 8 };
    }
    static int markAt(Form2& form, QPoint pixel)
    {
        // Blue is the same all over a picture, so the mark can be read at any scale, wherever the
        // picture covers the pixel.
        return form.controls().Picture1->surface().pixelColor(pixel).blue();
    }

    QString folder;
    // What open() hands to the form; a test with its own list replaces it before calling open().
    QStringList paths;
};

TEST_F(ViewerStepsTest, KeysStepThroughTheFolderInOrderAndStopAtTheEnds)
{
    auto form = open(0);
    const QRect geometry = form->geometry();
    struct Step {
        int key;
        int index;
    };
    // Each row is a key and the index expected after it, starting from 0. Both ends are also
    // pushed against: Left and PageUp at 0, Right, PageDown and End at 2 must leave the index
    // where it is.
    const Step steps[] = { { Qt::Key_Left, 0 }, { Qt::Key_PageUp, 0 }, { Qt::Key_Right, 1 }, { Qt::Key_PageDown, 2 },
        { Qt::Key_Right, 2 }, { Qt::Key_PageDown, 2 }, { Qt::Key_Left, 1 }, { Qt::Key_PageUp, 0 }, { Qt::Key_End, 2 },
        { Qt::Key_End, 2 }, { Qt::Key_Home, 0 } };
    for (const Step& step : steps) {
        type(*form, step.key);
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        ASSERT_EQ(form->currentIndex(), step.index);
        const QString& path = paths[step.index];
        EXPECT_EQ(form->property("Tag").toString(), path);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("caption of ") + path);
        EXPECT_EQ(markAt(*form, { 5, 5 }), 10 * (step.index + 1)) << "the picture shown";
        EXPECT_EQ(form->geometry(), geometry) << "the window keeps its place and size";
    }
}

TEST_F(ViewerStepsTest, EachPictureIsFittedOnlyWhenLargerThanTheAreaWithItsOwnSizeInTheToolTip)
{
    auto form = open(0);
    Form2Controls& c = form->controls();
    ASSERT_FALSE(form->fitFlag());
    const QSize area = c.Picture1->innerPixels();

    type(*form, Qt::Key_Right);
    EXPECT_TRUE(form->fitFlag());
    EXPECT_TRUE(c.Mode->isVisible());
    EXPECT_TRUE(c.Mode->isChecked());
    EXPECT_EQ(form->picBox().ViewMode(), 1);
    EXPECT_FALSE(c.HScroll1->isVisible());
    EXPECT_EQ(c.Picture1->toolTip(), QStringLiteral("2000x1500，%1バイト").arg(QFile(paths[1]).size()));
    // Decoded no larger than it is shown; every size rule keeps the file's own.
    EXPECT_LE(c.Picture2->picture().width(), area.width());
    EXPECT_LE(c.Picture2->picture().height(), area.height());
    EXPECT_EQ(c.Picture2->naturalSize(), QSize(2000, 1500));
    EXPECT_EQ(c.Picture1->innerPixels(), area) << "the area stays as the first picture made it";

    // Clearing the box shows natural size from the top-left corner, decoded whole.
    QTest::mouseClick(c.Mode, Qt::LeftButton);
    EXPECT_EQ(form->picBox().ViewMode(), 0);
    EXPECT_TRUE(c.HScroll1->isVisible());
    EXPECT_TRUE(c.VScroll1->isVisible());
    EXPECT_EQ(c.Picture2->picture().size(), QSize(2000, 1500));
    EXPECT_EQ(shownAt(*form, { 0, 0 }), QPoint(0, 0));

    type(*form, Qt::Key_Right);
    // The fit is decided anew for each picture: c.bmp fits the area, so the Mode box and both bars
    // go, although b.bmp was left at natural size with its bars showing.
    EXPECT_FALSE(form->fitFlag());
    EXPECT_FALSE(c.Mode->isVisible());
    EXPECT_EQ(form->picBox().ViewMode(), 0);
    EXPECT_FALSE(c.HScroll1->isVisible());
    EXPECT_FALSE(c.VScroll1->isVisible());
    EXPECT_EQ(QSize(form->picBox().paintRect().drawnWidth, form->picBox().paintRect().drawnHeight), QSize(120, 90));
    EXPECT_EQ(c.Picture1->toolTip(), QStringLiteral("120x90，%1バイト").arg(QFile(paths[2]).size()));
}

TEST_F(ViewerStepsTest, TheFirstPictureLargerThanTheScreenIsDecodedAtMostAtTheScreensSize)
{
    // Twice the screen in both directions is too large on whatever screen the tests run. The list
    // becomes this one picture, so index 0 is huge.bmp.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    paths = QStringList { save(QStringLiteral("huge.bmp"), screen * 2, 40) };
    auto form = open(0);
    Form2Controls& c = form->controls();
    EXPECT_TRUE(form->fitFlag());
    EXPECT_LE(c.Picture2->picture().width(), screen.width());
    EXPECT_EQ(c.Picture2->naturalSize(), screen * 2);
    EXPECT_EQ(c.Picture1->toolTip(),
        QStringLiteral("%1x%2，%3バイト").arg(screen.width() * 2).arg(screen.height() * 2).arg(QFile(paths[0]).size()));
    // Natural size asks for every pixel.
    type(*form, Qt::Key_1);
    EXPECT_EQ(c.Picture2->picture().size(), screen * 2);
    const PicPaintRect& drawn = form->picBox().paintRect();
    // At natural size surface pixel 40 shows picture pixel sourceX + 40. The integer division
    // rounds that down to its colour block as shownAt does: a sourceX of 403 gives 443 / 8 * 8 =
    // 440.
    EXPECT_EQ(shownAt(*form, { 40, 40 }), QPoint((drawn.sourceX + 40) / 8 * 8, (drawn.sourceY + 40) / 8 * 8));
}

TEST_F(ViewerStepsTest, APictureThatCannotBeShownIsReportedAndSteppedPast)
{
    // Overwrites the good b.bmp from SetUp under the same name, so paths still lists it and only
    // the decoding fails.
    writeFile(QStringLiteral("pictures/b.bmp"), "not a picture");
    auto form = open(0);
    testing::ScriptedPrompt prompt;
    // The answer is lined up before the key is typed, since the message appears while the key is
    // being handled.
    prompt.answer(QMessageBox::Ok);
    type(*form, Qt::Key_Right);
    ASSERT_EQ(prompt.records().size(), 1u);
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("ファイルが見つかりません！！"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("caption of ") + paths[0]) << "still showing the first picture";
    // The next Right arrives at c.bmp instead of trying b.bmp again: a failed picture uses up its
    // step even though the title and the picture stay those of a.bmp.
    type(*form, Qt::Key_Right);
    EXPECT_EQ(form->currentIndex(), 2);
    EXPECT_EQ(markAt(*form, { 5, 5 }), 30);
}

TEST_F(ViewerStepsTest, ZoomKeysStepAroundTheCentreAndOneAndZeroGoBackToNaturalAndFitted)
{
    auto form = open(0);
    Form2Controls& c = form->controls();
    const CPicBox& box = form->picBox();
    const QSize area = c.Picture1->innerPixels();
    const QPoint centre(area.width() / 2, area.height() / 2);
    struct Zoom {
        int key;
        double scale;
        int mode;
    };
    // The rows build on each other: three times Plus goes 1, 1.5, 2, 3, and Minus returns to 2.
    // The 1 key resets to natural size, so that the next Minus gives 2/3. A scale of -1 means not
    // compared, because the fitted scale depends on the size of the area.
    const Zoom zooms[] = { { Qt::Key_Plus, 1.5, 0 }, { Qt::Key_Plus, 2, 0 }, { Qt::Key_Plus, 3, 0 },
        { Qt::Key_Minus, 2, 0 }, { Qt::Key_1, 1, 0 }, { Qt::Key_Minus, 2.0 / 3, 0 }, { Qt::Key_0, -1, 1 },
        { Qt::Key_1, 1, 0 } };
    for (const Zoom& zoom : zooms) {
        SCOPED_TRACE(QKeySequence(zoom.key).toString().toStdString());
        const QPoint before = shownAt(*form, centre);
        const double from = box.shownScale();
        type(*form, zoom.key);
        EXPECT_EQ(box.ViewMode(), zoom.mode);
        if (zoom.scale > 0)
            EXPECT_DOUBLE_EQ(box.shownScale(), zoom.scale);
        // A zoomed picture wider or taller than the area has that bar.
        const bool wider = 100 * box.shownScale() > area.width();
        // 100 and 80 are the size of a.bmp, so at scale 3 it measures 300x240 and gets a bar in
        // each direction in which the area is smaller than that.
        const bool taller = 80 * box.shownScale() > area.height();
        EXPECT_EQ(c.HScroll1->isVisible(), wider && zoom.mode == 0);
        EXPECT_EQ(c.VScroll1->isVisible(), taller && zoom.mode == 0);
        // The picture point in the middle stays there, in each direction in
        // which the picture covered it and still overflows (to the colour steps).
        if (zoom.key != Qt::Key_0 && from >= 1 && box.shownScale() >= 1) {
            // The middle can only be compared if the picture reached it before the zoom; otherwise
            // the first reading was background. In an area 200 wide the middle is 100: going from
            // 2 to 3 it is compared, since 200 > 100 before and 300 > 200 after, while at scale 1
            // the picture ends just at the middle.
            if (wider && 100 * from > centre.x())
                EXPECT_NEAR(shownAt(*form, centre).x(), before.x(), 8);
            if (taller && 80 * from > centre.y())
                EXPECT_NEAR(shownAt(*form, centre).y(), before.y(), 8);
        }
    }
    // Fitted, the small picture fills the area's width or height.
    type(*form, Qt::Key_0);
    EXPECT_TRUE(c.Mode->isChecked());
    // Which side fills depends on the shape of the area: in 200x200 the 100x80 picture becomes
    // 200x160 and touches only in width.
    EXPECT_TRUE(box.paintRect().destWidth == area.width() || box.paintRect().destHeight == area.height());
}

TEST_F(ViewerStepsTest, CtrlWheelZoomsAroundThePointerWithinAQuarterToEightTimes)
{
    auto form = open(1);
    Form2Controls& c = form->controls();
    const CPicBox& box = form->picBox();
    ASSERT_EQ(box.ViewMode(), 1);
    const QPoint pointer(60, 50); // in Picture1, border included
    // The two points differ by the border of 2 on each side. Taking them as the same place holds
    // only while one logical pixel is one device pixel.
    const QPoint pixel(58, 48);   // the same place on its surface
    const QPoint before = shownAt(*form, pixel);

    turnWheel(*form, pointer, { 0, 120 }, Qt::ControlModifier);
    EXPECT_EQ(box.ViewMode(), 0);
    EXPECT_FALSE(c.Mode->isChecked());
    EXPECT_GT(box.shownScale(), 0.1);
    // Two colour steps are allowed: both readings are rounded down to 8, and in a shrunken picture
    // one shown pixel stands for several of the file's.
    EXPECT_NEAR(shownAt(*form, pixel).x(), before.x(), 16);
    EXPECT_NEAR(shownAt(*form, pixel).y(), before.y(), 16);

    // Half notches add up to one step.
    const double scale = box.shownScale();
    turnWheel(*form, pointer, { 0, 60 }, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(box.shownScale(), scale);
    turnWheel(*form, pointer, { 0, 60 }, Qt::ControlModifier);
    EXPECT_GT(box.shownScale(), scale);

    // Far more notches than the way to the limit needs, so the scale has to stop at exactly 8 and,
    // on the way back, at exactly 0.25.
    for (int notch = 0; notch < 20; ++notch)
        turnWheel(*form, pointer, { 0, 120 }, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(box.shownScale(), 8);
    EXPECT_EQ(c.Picture2->picture().size(), QSize(2000, 1500)) << "zoomed in, the picture is decoded whole";
    for (int notch = 0; notch < 20; ++notch)
        turnWheel(*form, pointer, { 0, -120 }, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(box.shownScale(), 0.25);
}

TEST_F(ViewerStepsTest, WheelKeysAndMiddleDragScrollAtNaturalSize)
{
    auto form = open(1);
    Form2Controls& c = form->controls();
    const CPicBox& box = form->picBox();
    // A picture this large opens fitted, with nothing to scroll; clearing the Mode box brings
    // natural size from the top-left corner, the starting point of the checks below.
    QTest::mouseClick(c.Mode, Qt::LeftButton);
    ASSERT_EQ(box.ViewMode(), 0);
    // Reads the paint rectangle afresh at each call, so it can be compared before and after an
    // event.
    const auto source = [&] { return QPoint(box.paintRect().sourceX, box.paintRect().sourceY); };
    ASSERT_EQ(source(), QPoint(0, 0));

    turnWheel(*form, { 50, 50 }, { 0, -120 });
    // The distance of one notch is measured rather than assumed, and is the unit for the arrow
    // keys further down: one Down has to scroll exactly as far as one notch.
    const int step = source().y();
    EXPECT_GT(step, 0) << "turning the wheel towards the user scrolls down";
    EXPECT_EQ(source().x(), 0);
    EXPECT_GT(c.VScroll1->value(), 0) << "the bar follows";
    turnWheel(*form, { 50, 50 }, { 0, 120 });
    EXPECT_EQ(source(), QPoint(0, 0));
    turnWheel(*form, { 50, 50 }, { 0, 120 });
    EXPECT_EQ(source(), QPoint(0, 0)) << "not beyond the top";

    turnWheel(*form, { 50, 50 }, { 0, -120 }, Qt::ShiftModifier);
    EXPECT_GT(source().x(), 0);
    EXPECT_EQ(source().y(), 0);
    EXPECT_GT(c.HScroll1->value(), 0);

    type(*form, Qt::Key_Down);
    type(*form, Qt::Key_Down);
    EXPECT_EQ(source().y(), 2 * step);
    type(*form, Qt::Key_Up);
    EXPECT_EQ(source().y(), step);

    // The picture follows the pointer while the middle button is held.
    const QPoint from = source();
    const qreal ratio = form->devicePixelRatioF();
    middleButton(*form, QEvent::MouseButtonPress, { 100, 100 });
    middleButton(*form, QEvent::MouseMove, { 80, 90 });
    middleButton(*form, QEvent::MouseMove, { 70, 70 });
    middleButton(*form, QEvent::MouseButtonRelease, { 70, 70 });
    // The moves are (-20, -10) and (-10, -20), together (-30, -30). Dragging up and to the left
    // uncovers what lies below and to the right, so the source grows by 30 each way, times the
    // ratio because the pointer moves in logical pixels and the source counts picture pixels.
    EXPECT_EQ(source(), from + QPoint(30, 30) * ratio);
    EXPECT_TRUE(form->isVisible()) << "the middle button does not close the viewer";
    // This move still reports the middle button as held, so it passes only if the release itself
    // ended the drag.
    middleButton(*form, QEvent::MouseMove, { 10, 10 });
    EXPECT_EQ(source(), from + QPoint(30, 30) * ratio) << "released, moving does nothing";

    // A bar moved by hand takes over again.
    c.VScroll1->setValue(100);
    // A value of 100 is the end of the bar: the last row of the picture sits at the bottom of the
    // area. With an area 600 high the source starts at 1500 - 600 = 900.
    EXPECT_EQ(source().y(), 1500 - c.Picture1->innerPixels().height());
}

TEST_F(ViewerStepsTest, EscClosesAndALeftClickClosesWhateverTheModifiers)
{
    auto form = open(0);
    type(*form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());

    for (const Qt::KeyboardModifiers modifiers : { Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
             Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier) }) {
        // The click closed the last viewer, so each pass needs a new one; assigning it destroys
        // the old form.
        form = open(1);
        type(*form, Qt::Key_Plus); // zoomed, with bars: a click still closes
        QTest::mouseClick(form->controls().Picture1, Qt::LeftButton, modifiers, QPoint(10, 10));
        EXPECT_FALSE(form->isVisible()) << modifiers.toInt();
        EXPECT_EQ(form->result(), QDialog::Accepted);
    }
}

TEST_F(ViewerStepsTest, KeysStillReachTheViewerAfterTheModeBoxIsClicked)
{
    auto form = open(1);
    // A clicked check box can take the keyboard focus, and Qt may use the arrow keys to move
    // between controls; Right has to step through the folder all the same.
    QTest::mouseClick(form->controls().Mode, Qt::LeftButton);
    type(*form, Qt::Key_Right);
    EXPECT_EQ(form->currentIndex(), 2);
    EXPECT_EQ(form->controls().Mode->toolTip(), QStringLiteral("全体表示 / 実寸表示"));
}

TEST_F(ViewerStepsTest, F11ShowsThePictureFittedOnBlackAndBack)
{
    auto form = open(0);
    Form2Controls& c = form->controls();
    // Window and picture area are noted before going full screen, because leaving it must restore
    // both exactly, even after stepping to a picture of another size.
    const QRect geometry = form->geometry();
    const QRect area = c.Picture1->geometry();

    type(*form, Qt::Key_F11);
    ASSERT_TRUE(form->isFullScreen());
    EXPECT_EQ(form->picBox().ViewMode(), 1);
    EXPECT_FALSE(c.HScroll1->isVisible());
    EXPECT_FALSE(c.VScroll1->isVisible());
    EXPECT_FALSE(c.Mode->isVisible());
    const QSize screen = c.Picture1->innerPixels();
    EXPECT_GT(screen.width(), area.width());
    const PicPaintRect& drawn = form->picBox().paintRect();
    // On a 1920x1080 screen the 100x80 picture grows to 1350x1080: the height is filled and 285
    // black columns remain on each side. The black corner checked next needs a screen that is not
    // itself 5:4, or the picture would cover it.
    EXPECT_TRUE(drawn.destWidth == screen.width() || drawn.destHeight == screen.height());
    // Black around the picture, which sits in the middle.
    EXPECT_EQ(c.Picture1->surface().pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(markAt(*form, { screen.width() / 2, screen.height() / 2 }), 10);

    // Stepping keeps it full screen and fitted.
    type(*form, Qt::Key_Right);
    EXPECT_TRUE(form->isFullScreen());
    EXPECT_EQ(form->picBox().ViewMode(), 1);
    EXPECT_EQ(markAt(*form, { screen.width() / 2, screen.height() / 2 }), 20);
    EXPECT_FALSE(c.HScroll1->isVisible());
    // Zoomed in, it pans without bars.
    type(*form, Qt::Key_1);
    EXPECT_EQ(form->picBox().ViewMode(), 0);
    EXPECT_FALSE(c.HScroll1->isVisible());
    EXPECT_FALSE(c.VScroll1->isVisible());
    // The 1 key need not start at the top, so the position is compared with itself. Down can only
    // move it while the screen is lower than the picture's 1500 rows.
    const int top = form->picBox().paintRect().sourceY;
    type(*form, Qt::Key_Down);
    EXPECT_GT(form->picBox().paintRect().sourceY, top);

    type(*form, Qt::Key_F11);
    EXPECT_FALSE(form->isFullScreen());
    EXPECT_EQ(form->geometry(), geometry);
    EXPECT_EQ(c.Picture1->geometry(), area);
    EXPECT_TRUE(c.Mode->isVisible()) << "the large picture is fitted in the window, not left zoomed";
    EXPECT_TRUE(c.Mode->isChecked());
    EXPECT_EQ(form->picBox().ViewMode(), 1);
    // area includes the border and the surface does not: with 2 pixels on each side the surface is
    // 4 smaller, so area.width() - 5 is its last column, at one device pixel per logical pixel.
    EXPECT_NE(c.Picture1->surface().pixelColor(area.width() - 5, area.height() - 5), QColor(Qt::black));
}

using testing::OnNextModal;

TEST_F(ViewerStepsTest, TheViewActionStepsThroughTheListingAndShowsAPictureOutsideItAlone)
{
    // Named d.jpg to sort after c.bmp. Its recorded date shows up in the caption, which the BMP
    // files have none of.
    QFile::copy(testing::TestDataPath(QStringLiteral("exif-samples/jpg/exif-org/kodak-dc210.jpg")),
        QDir(folder).filePath(QStringLiteral("d.jpg")));
    testing::RecordingContext context(folder, QStringLiteral("*.bmp;*.jpg"));
    QWidget parent;
    QStringList captions;
    // Runs while the viewer is open as a modal window. Each pass notes the title before pressing
    // Right, so starting from b.bmp the four titles are b, c, d and d again, the last Right but
    // one having found the end. Escape then closes the viewer, without which the action would not
    // return.
    const auto stepAndClose = [&](QWidget* modal) {
        auto* viewer = qobject_cast<Form2*>(modal);
        ASSERT_NE(viewer, nullptr);
        for (int i = 0; i < 4; ++i) {
            captions << viewer->windowTitle();
            QTest::keyClick(viewer->windowHandle(), Qt::Key_Right);
        }
        QTest::keyClick(viewer->windowHandle(), Qt::Key_Escape);
    };
    // Set up before the action starts, because RunImageAction does not return until the viewer is
    // closed. It serves one window, so the second run below sets it up again.
    OnNextModal(stepAndClose);
    RunImageAction(context, &parent, static_cast<int>(ImageAction::View), paths[1]);
    EXPECT_EQ(captions,
        (QStringList { QStringLiteral("b.bmp"), QStringLiteral("c.bmp"),
            QStringLiteral("d.jpg [ 撮影日時 2000:10:26 16:46:51 ]"),
            QStringLiteral("d.jpg [ 撮影日時 2000:10:26 16:46:51 ]") }));

    captions.clear();
    // It lies in the same folder, but .png matches neither *.bmp nor *.jpg, so the listing does
    // not contain it. Right then has nowhere to go and all four titles are the same.
    const QString outside = save(QStringLiteral("elsewhere.png"), { 50, 40 }, 50);
    OnNextModal(stepAndClose);
    RunImageAction(context, &parent, static_cast<int>(ImageAction::View), outside);
    EXPECT_EQ(captions, QStringList(4, QStringLiteral("elsewhere.png")));
}

} // namespace
} // namespace pictorn
