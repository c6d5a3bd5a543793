/*
 * Holds the main window's design table and the arithmetic that refits the window to a new outer
 * size. ComputeResizeLayout reads the design rectangles of Picture1 and File1 through
 * DesignRectTwips and derives the new picture area, list height and bottom line from them. The
 * controls below the picture are then placed by adding their entry in BottomGroupOffsets to that
 * line. Everything stays in twips, and nothing here moves a control itself.
 */
#include "base/MainFormLayout.h"

#include <array>
#include <vector>

#include "base/DesignTable.h"

namespace pictorn {
namespace {

// The design positions of every control, in twips.
constexpr std::array<DesignPlacement, 51> Placements { {
    { u"Drive1", 120, 200, 2655, 345 },
    { u"Dir1", 120, 585, 3255, 2790 },
    { u"Command7(0)", 120, 3410, 1095, 330 },
    { u"Command7(1)", 1215, 3410, 1095, 330 },
    { u"Command7(2)", 2310, 3410, 1095, 330 },
    { u"File1", 120, 3760, 3255, 2430 },
    { u"Command8", 2880, 200, 495, 350 },
    { u"上", 3480, 200, 400, 375 },
    { u"Command1(0)", 3960, 200, 400, 375 },
    { u"Command1(1)", 4365, 200, 400, 375 },
    { u"Label5", 3840, 0, 2055, 255 },
    { u"StartNo(0)", 4920, 270, 795, 240 },
    { u"Label2", 5760, 300, 240, 300 },
    { u"StartNo(1)", 6030, 270, 795, 240 },
    { u"Label6", 6840, 0, 1035, 180 },
    { u"Label1", 6975, 300, 795, 300 },
    { u"Command6(0)", 7920, 200, 600, 375 },
    { u"Command6(1)", 8520, 200, 600, 375 },
    { u"Check2", 9240, 0, 660, 300 },
    { u"Check1", 9240, 240, 660, 300 },
    { u"Label3", 10000, 30, 540, 225 },
    { u"WSIZE", 10000, 220, 480, 285 },
    { u"Picture1", 3465, 585, 7140, 5535 },
    { u"Picture2", 7560, 6120, 435, 330 },
    { u"maxsize(0)", 735, 0, 540, 225 },
    { u"maxsize(1)", 1575, 0, 540, 225 },
    { u"Label4(0)", 3600, 6240, 3135, 255 },
    { u"Combo1", 3600, 6480, 4935, 315 },
    { u"Command2(0)", 120, 6360, 2550, 450 },
    { u"Command2(1)", 120, 6840, 2550, 450 },
    { u"Command3", 2760, 6360, 615, 930 },
    { u"Command4", 8640, 6360, 1995, 450 },
    { u"Command5(0)", 3600, 6840, 1000, 450 },
    { u"Command5(1)", 4605, 6840, 1000, 450 },
    { u"RePaintCmd", 5610, 6840, 1000, 450 },
    { u"印刷", 6615, 6840, 1000, 450 },
    { u"DownLoad", 7620, 6840, 1000, 450 },
    { u"設定", 8625, 6840, 1000, 450 },
    { u"終了", 9630, 6840, 1000, 450 },
    { u"Frame2", 1200, 4920, 6615, 1095 },
    { u"Frame1", 1440, 1560, 2415, 1815 },
    // Inside Frame2
    { u"Combo2", 240, 240, 5415, 315 },
    { u"Command9", 5760, 240, 615, 315 },
    { u"msg_filename", 240, 720, 4215, 255 },
    { u"Command11(0)", 4560, 650, 855, 350 },
    { u"Command11(1)", 5520, 650, 855, 350 },
    // Inside Frame1
    { u"Attr(0)", 240, 240, 1575, 375 },
    { u"Attr(1)", 240, 600, 1575, 375 },
    { u"Attr(2)", 240, 960, 1575, 375 },
    { u"Command10(0)", 360, 1440, 855, 255 },
    { u"Command10(1)", 1320, 1440, 855, 255 },
} };

} // namespace

// A control inside a panel is measured from the panel's corner: Combo2 at 240, 240 in Frame2 at
// 1200, 4920 lies at 1440, 5160 in the window.
std::optional<QRect> DesignRectTwips(QStringView objectName)
{
    return FindDesignRect(Placements, objectName);
}

ResizeLayout ComputeResizeLayout(const QSize& outerTwips)
{
    ResizeLayout layout;
    QSize outer = outerTwips;
    if (outer.width() < MinimumOuterTwips.width() || outer.height() < MinimumOuterTwips.height()) {
        // expandedTo raises only the side that is too small, so 12000 by 7000 becomes 12000 by
        // 7770. The rest of the layout uses the raised size, matching the window once it has
        // snapped.
        outer = outer.expandedTo(MinimumOuterTwips);
        layout.snapTo = outer;
    }
    // Both results are dereferenced unchecked, so Picture1 and File1 must keep their names in
    // Placements.
    const QRect picture = *DesignRectTwips(u"Picture1");
    const QRect fileList = *DesignRectTwips(u"File1");
    // At the minimum size this gives 10890 - 3465 - 300 = 7125 by 7770 - 585 - 1700 = 5485.
    layout.pictureArea = QSize(outer.width() - picture.left() - 300, outer.height() - picture.top() - 1700);
    layout.fileListHeight = picture.top() + layout.pictureArea.height() - fileList.top();
    // Picture1 ends 1700 above the outer bottom, so this line always runs 100 twips below it.
    layout.bottomGroupTop = outer.height() - 1600;
    return layout;
}

const std::vector<BottomOffset>& BottomGroupOffsets()
{
    static const std::vector<BottomOffset> offsets {
        { "Label4(0)", 0 },
        { "Combo1", 240 },
        { "Command3", 180 },
        { "Command4", 180 },
        { "Command2(0)", 180 },
        { "終了", 650 },
        { "Command5(0)", 650 },
        { "Command5(1)", 650 },
        { "RePaintCmd", 650 },
        { "印刷", 650 },
        { "DownLoad", 650 },
        { "設定", 650 },
        { "Command2(1)", 650 },
    };
    return offsets;
}

} // namespace pictorn
