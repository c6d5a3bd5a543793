#pragma once

// Captions that show whole at the design sizes. The design's font measured
// differently from the fonts here; where a caption would be cut off by its
// control, the control's font is made a little smaller until it fits, as the
// design's own font size did.

#include <optional>

class QWidget;

namespace pictorn {

// A caption's width against the room its control gives it, in pixels.
struct CaptionSpace {
    int needed = 0;
    int room = 0;
    bool fits() const { return needed <= room; }
};

// The space of a button's, check box's, option button's, label's or frame's
// caption; std::nullopt for a control without one. A control with the
// property "wrapsCaption" wraps its caption at blanks and between Japanese
// characters, so only a caption that wraps past its height is too wide.
std::optional<CaptionSpace> MeasureCaption(const QWidget& control);

// Shrinks, a quarter point at a time down to 6 points, the font of every
// control of window whose caption does not fit.
void FitCaptions(QWidget& window);

} // namespace pictorn
