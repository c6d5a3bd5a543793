#pragma once

// Where the main window's controls sit, in twips, and how the window
// rearranges itself when its size changes. Plain arithmetic, no widgets.

#include <optional>
#include <vector>

#include <QRect>
#include <QSize>
#include <QStringList>
#include <QStringView>

namespace pictorn {

// Client area at design size, and the smallest outer size the window allows.
inline constexpr QSize DesignClientTwips { 10770, 7365 };
inline constexpr QSize MinimumOuterTwips { 10890, 7770 };

// A control's design rectangle (left, top, width, height in twips) by its
// objectName, relative to the window or to its panel.
std::optional<QRect> DesignRectTwips(QStringView objectName);

// What the resize handler moves, all in twips.
struct ResizeLayout {
    std::optional<QSize> snapTo; // set when the window is below its minimum size
    QSize pictureArea;           // Picture1's new width and height
    int fileListHeight = 0;      // File1's bottom edge meets Picture1's
    int bottomGroupTop = 0;      // A: the bottom group's reference line
};

// The layout for a window of this outer size (twips).
ResizeLayout ComputeResizeLayout(const QSize& outerTwips);

// The bottom group's controls with their offsets from A.
struct BottomOffset {
    const char* objectName;
    int offset;
};
const std::vector<BottomOffset>& BottomGroupOffsets();

} // namespace pictorn
