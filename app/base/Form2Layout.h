#pragma once

// The viewer window's arithmetic, in twips: how big the window is made for a
// picture and where its controls go. Window sizes are outer sizes, borders
// (12 pixels across, 26 down with the title) included.

#include <array>

#include <QRect>
#include <QSize>

namespace pictorn {

struct ViewerWindowSize {
    int width = 0; // twips
    int height = 0;
    int left = 0; // twips from the top-left of the allowed area
    int top = 0;
    bool fit = false; // the window had to be made smaller than the picture needs
};

// The window for a picture box of this many pixels (border included), kept
// within the allowed size and centred in it.
ViewerWindowSize SizeViewerWindow(QSize pictureBoxPixels, QSize allowedTwips, double twipsPerPixel);

struct ViewerLayout {
    QRect picture1; // twips, inside the frame
    QRect vScroll;
    QRect hScroll;
    QRect mode;
    QSize framePixels;
    QSize windowTwips; // the outer window size that fits the frame
};

// Places the picture area and its scroll bars in a window of the given outer size.
ViewerLayout LayoutViewer(QSize windowTwips, double twipsPerPixel);

// Pixels between the window's outer size and its frame.
inline constexpr int WindowBorderWidth = 12;
inline constexpr int WindowBorderHeight = 26;

// The largest outer window size, in twips, whose window still fits in an
// area of areaPixels when the window manager's frame around the contents
// really takes frameExtraPixels, not the border the sizes above assume.
QSize LargestWindowInArea(QSize areaPixels, QSize frameExtraPixels, double twipsPerPixel);

// The viewer's zoom: scales of the picture's own pixels that + and - step
// through, from a quarter to eight times.
inline constexpr std::array<double, 11> ZoomSteps { 0.25, 1.0 / 3, 0.5, 2.0 / 3, 1, 1.5, 2, 3, 4, 6, 8 };

// The step after (up) or before the scale shown; the scale shown itself when
// there is none that way, so that a fitted picture smaller than the
// smallest step is not enlarged by zooming out.
double NextZoomStep(double shown, bool up);

// A picture of this many pixels drawn whole into the container, its sides
// kept in proportion: the smaller of the two ratios (the width's when they are
// equal), made whole half to even.
QSize FittedPictureSize(QSize picture, QSize container);

// Whether the picture needs more room than the area in either direction.
inline bool LargerThan(QSize picture, QSize area)
{
    return picture.width() > area.width() || picture.height() > area.height();
}

// Zooming in one direction: the new source offset into the picture scaled to
// scaledLength that keeps the picture point under anchor (a position in the
// container) where it is. shownOffset is the picture's scaled position at the
// container's edge before (its source offset, less where it was drawn from).
// Kept within the picture; 0 when it fits.
int ZoomedSourceOffset(int shownOffset, int anchor, double from, double to, int scaledLength, int containerLength);

} // namespace pictorn
