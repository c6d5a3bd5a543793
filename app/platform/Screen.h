#pragma once

// The window layout is designed in twips (1440 per inch); these helpers are
// the one place that turns twips into pixels of the screen and back.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace pictorn {

// Twips per logical pixel of the primary screen: 15 at 96 dpi.
double TwipsPerPixel();

int TwipsToPixels(double twips);
int PixelsToTwips(double pixels);
QRect TwipsToPixels(int left, int top, int width, int height);

// The primary screen's full size in twips.
QSize ScreenSizeTwips();

// Whether drawing a picture scaled into a rectangle is done by the display
// surface itself; false when the query cannot be answered.
bool QueryStretchCapable();

// The windows' Gothic at a design point size (IPA Gothic), and its
// proportional form (IPA P Gothic) for the controls designed with one.
QFont UiGothic(double points, bool bold = false);
QFont UiPGothic(double points);

} // namespace pictorn
