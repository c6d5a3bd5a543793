#pragma once

// Where the settings dialog's controls sit, in twips. Plain data, no widgets.

#include <optional>

#include <QRect>
#include <QSize>
#include <QStringView>

namespace pictorn {

// The settings dialog's client area at its one and only size: the design's
// 6690 x 7365, and one row more for the other image types.
inline constexpr QSize SetFormClientTwips { 6690, 7785 };

// A control's design rectangle (left, top, width, height in twips) by its
// objectName; the type check boxes are placed relative to their frame.
std::optional<QRect> SetFormDesignRect(QStringView objectName);

} // namespace pictorn
