#pragma once

// The viewer window's arithmetic, in twips: how big the window is made for a
// picture and where its controls go. Window sizes are outer sizes, borders
// (12 pixels across, 26 down with the title) included.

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

} // namespace pictorn
