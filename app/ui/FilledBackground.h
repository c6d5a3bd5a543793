#pragma once

// Controls and windows with a background colour of their own (the colour
// swatches, the grey value boxes, the main window and its check boxes).

class QColor;
class QWidget;

namespace pictorn {

// Sets the widget's palette Window colour and fills its whole area with it
// before it paints itself. A window fills itself as Qt does; a control
// paints the colour from its own paint event rather than through Qt's
// autoFillBackground, which makes it an "opaque child" whose area Qt leaves
// out when it repaints the window. With client-side decorations on Wayland
// the window's buffer is replaced after it is first drawn, and such children
// were not drawn again: the desktop showed through them.
void FillBackground(QWidget* widget, const QColor& colour);

} // namespace pictorn
