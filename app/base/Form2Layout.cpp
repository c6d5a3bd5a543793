/*
 * Works out window sizes, control places and zoom values from its arguments alone; nothing is kept
 * between calls. SizeViewerWindow picks an outer window size for a picture, and LayoutViewer
 * divides such a window into picture area, scroll bars and frame. Window and control places are in
 * twips and go through whole pixels by way of ToPixels and ToTwips, so a size may shift slightly
 * on the way. The zoom and fitting functions work in pixels.
 */
#include "base/Form2Layout.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"

namespace pictorn {
namespace {

// The design places of the controls, in twips.
constexpr int Picture1Left = 100;
constexpr int Picture1Top = 200;
constexpr int VScrollTop = 210;
constexpr int VScrollWidth = 252;
constexpr int HScrollLeft = 105;
constexpr int HScrollHeight = 252;
constexpr int ScrollGap = 50;
constexpr int EdgeRoom = 150;
constexpr int FrameMargin = 100;
constexpr int MinimumWidth = 3800;
constexpr int MinimumHeight = 3200;
constexpr int ExtraWidth = 700;
constexpr int ExtraHeight = 1000;

// Rounds to the nearest pixel. At 15 twips per pixel, 100 twips become 7 pixels, which ToTwips
// turns into 105.
int ToPixels(double twips, double twipsPerPixel)
{
    return static_cast<int>(std::nearbyint(twips / twipsPerPixel));
}

int ToTwips(double pixels, double twipsPerPixel)
{
    return static_cast<int>(std::nearbyint(pixels * twipsPerPixel));
}

} // namespace

ViewerWindowSize SizeViewerWindow(QSize pictureBoxPixels, QSize allowedTwips, double twipsPerPixel)
{
    ViewerWindowSize size;
    // At 15 twips per pixel a box 400 by 300 asks for 6700 by 5500. In an allowed 6000 by 9000 the
    // width is cut to 6000, fit is set, left is 0 and top is 1750.
    size.width = std::max(ToTwips(pictureBoxPixels.width(), twipsPerPixel) + ExtraWidth, MinimumWidth);
    size.height = std::max(ToTwips(pictureBoxPixels.height(), twipsPerPixel) + ExtraHeight, MinimumHeight);
    // Checked after the minimum, so an allowed area smaller than the minimum wins and sets fit
    // even for a tiny picture.
    if (size.width > allowedTwips.width()) {
        size.width = allowedTwips.width();
        size.fit = true;
    }
    if (size.height > allowedTwips.height()) {
        size.height = allowedTwips.height();
        size.fit = true;
    }
    size.top = (allowedTwips.height() - size.height) / 2;
    size.left = (allowedTwips.width() - size.width) / 2;
    return size;
}

ViewerLayout LayoutViewer(QSize windowTwips, double twipsPerPixel)
{
    const int windowWidthPixels = ToPixels(windowTwips.width(), twipsPerPixel);
    const int windowHeightPixels = ToPixels(windowTwips.height(), twipsPerPixel);
    // EdgeRoom equals ScrollGap plus FrameMargin, so the frame built below comes back to the
    // window's own pixels; change the three together. A window 6700 wide at 15 twips per pixel is
    // 447 pixels, leaving 435 inside and 6023 twips of room. In a window too small the room stops
    // at 0 and the frame comes out larger than the window given.
    const int roomWidth = std::max(0,
        ToTwips(windowWidthPixels - WindowBorderWidth, twipsPerPixel) - VScrollWidth - EdgeRoom - Picture1Left);
    const int roomHeight = std::max(0,
        ToTwips(windowHeightPixels - WindowBorderHeight, twipsPerPixel) - HScrollHeight - EdgeRoom - Picture1Top);

    ViewerLayout layout;
    layout.picture1 = QRect(Picture1Left, Picture1Top, roomWidth, roomHeight);
    const int scrollLeft = Picture1Left + roomWidth + ScrollGap;
    const int scrollTop = Picture1Top + roomHeight + ScrollGap;
    layout.vScroll = QRect(scrollLeft, VScrollTop, VScrollWidth, roomHeight);
    layout.hScroll = QRect(HScrollLeft, scrollTop, roomWidth, HScrollHeight);
    layout.mode = QRect(scrollLeft, scrollTop, VScrollWidth, HScrollHeight);
    layout.framePixels = QSize(ToPixels(scrollLeft + VScrollWidth + FrameMargin, twipsPerPixel),
        ToPixels(scrollTop + HScrollHeight + FrameMargin, twipsPerPixel));
    // Recomputed from whole pixels, so it may differ from the size passed in: 6700 comes back as
    // 6705.
    layout.windowTwips = QSize(ToTwips(layout.framePixels.width() + WindowBorderWidth, twipsPerPixel),
        ToTwips(layout.framePixels.height() + WindowBorderHeight, twipsPerPixel));
    return layout;
}

QSize LargestWindowInArea(QSize areaPixels, QSize frameExtraPixels, double twipsPerPixel)
{
    // Swaps the assumed border for the real one. With 1000 pixels of area and a real frame of 20,
    // the result stands for 992 pixels: 980 of contents, plus the assumed 12.
    return { ToTwips(areaPixels.width() - frameExtraPixels.width() + WindowBorderWidth, twipsPerPixel),
        ToTwips(areaPixels.height() - frameExtraPixels.height() + WindowBorderHeight, twipsPerPixel) };
}

double NextZoomStep(double shown, bool up)
{
    // A scale a rounding away from a step counts as that step.
    constexpr double Tolerance = 1e-6;
    if (up) {
        // Both searches take the first hit, so ZoomSteps must stay in ascending order.
        for (const double step : ZoomSteps) {
            if (step > shown * (1 + Tolerance))
                return step;
        }
        return shown;
    }
    for (auto step = ZoomSteps.rbegin(); step != ZoomSteps.rend(); ++step) {
        if (*step < shown * (1 - Tolerance))
            return *step;
    }
    return shown;
}

QSize FittedPictureSize(QSize picture, QSize container)
{
    // An empty picture would divide by zero below.
    if (picture.isEmpty())
        return {};
    const double widthRatio = static_cast<double>(container.width()) / picture.width();
    const double heightRatio = static_cast<double>(container.height()) / picture.height();
    // A 300 by 200 picture in 100 by 100 has ratios 0.33 and 0.5; the smaller gives 100 by 67.
    const double ratio = std::min(widthRatio, heightRatio);
    return { static_cast<int>(RoundHalfEven(picture.width() * ratio)),
        static_cast<int>(RoundHalfEven(picture.height() * ratio)) };
}

int ZoomedSourceOffset(int shownOffset, int anchor, double from, double to, int scaledLength, int containerLength)
{
    // Besides the division by from, this protects the clamp below, whose upper bound must not fall
    // under 0.
    if (scaledLength <= containerLength || from <= 0)
        return 0;
    // With anchor 100, shownOffset 50 and a zoom from 1 to 2, picture point 150 lies under the
    // anchor; it moves to 300, so the offset becomes 200.
    const double pictureAt = (anchor + shownOffset) / from;
    const double offset = std::nearbyint(pictureAt * to - anchor);
    return static_cast<int>(std::clamp(offset, 0.0, static_cast<double>(scaledLength - containerLength)));
}

} // namespace pictorn
