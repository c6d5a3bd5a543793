/*
 * Gives the places of the settings dialog's controls as fixed data: a request by objectName is
 * handed, with the constant table, to the shared lookup FindDesignRect. Rows have no column for a
 * parent, so only a comment in the table marks the type check boxes as belonging to Frame1.
 */
#include "base/SetFormLayout.h"

#include <array>

#include "base/DesignTable.h"

namespace pictorn {
namespace {

// The design positions of every control, in twips.
constexpr std::array<DesignPlacement, 39> Placements { {
    { u"Command1(8)", 4320, 120, 1095, 375 },
    { u"Command1(9)", 5520, 120, 1095, 375 },
    { u"Label1(5)", 120, 720, 3855, 255 },
    { u"Option1(0)", 4440, 720, 975, 255 },
    { u"Option1(1)", 5640, 720, 975, 255 },
    { u"Label1(3)", 120, 1200, 3855, 255 },
    { u"Command1(6)", 4920, 1200, 1695, 375 },
    { u"Text1(5)", 840, 1560, 5055, 375 },
    { u"Command1(5)", 5880, 1560, 735, 375 },
    { u"Label1(2)", 120, 2160, 3855, 255 },
    { u"Frame1", 120, 2520, 6495, 615 },
    { u"Label1(4)", 120, 3360, 3855, 255 },
    { u"maincolor", 4320, 3360, 1575, 375 },
    { u"Command2(0)", 5880, 3360, 735, 375 },
    { u"Label1(1)", 120, 3960, 3855, 255 },
    { u"bkColor", 4320, 3960, 1575, 375 },
    { u"Command2(1)", 5880, 3960, 735, 375 },
    { u"Label1(0)", 120, 4560, 3855, 255 },
    { u"Label2(0)", 120, 4920, 735, 375 },
    { u"Text1(0)", 840, 4920, 5055, 375 },
    { u"Command1(0)", 5880, 4920, 735, 375 },
    { u"Label2(1)", 120, 5400, 735, 375 },
    { u"Text1(1)", 840, 5400, 5055, 375 },
    { u"Command1(1)", 5880, 5400, 735, 375 },
    { u"Label2(2)", 120, 5880, 735, 375 },
    { u"Text1(2)", 840, 5880, 5055, 375 },
    { u"Command1(2)", 5880, 5880, 735, 375 },
    { u"Label2(3)", 120, 6360, 735, 375 },
    { u"Text1(3)", 840, 6360, 5055, 375 },
    { u"Command1(3)", 5880, 6360, 735, 375 },
    { u"Label2(4)", 120, 6840, 735, 375 },
    { u"Text1(4)", 840, 6840, 5055, 375 },
    { u"Command1(4)", 5880, 6840, 735, 375 },
    // Below the described controls, in the room the dialog grows by.
    { u"extraTypes", 120, 7380, 6495, 255 },
    // Inside Frame1
    { u"bmp", 240, 240, 735, 255 },
    { u"ico", 1590, 240, 735, 255 },
    { u"wmf", 2940, 240, 735, 255 },
    { u"jpg", 4290, 240, 735, 255 },
    { u"gif", 5640, 240, 735, 255 },
} };

} // namespace

// The lowest row, extraTypes, ends at 7380 + 255 = 7635, which leaves 150 twips of the client
// height of 7785. A further row needs a taller SetFormClientTwips as well.
std::optional<QRect> SetFormDesignRect(QStringView objectName)
{
    // The rectangle is returned as the lookup gives it, with no frame offset added: bmp at 240,
    // 240 in Frame1 at 120, 2520 belongs at 360, 2760 in the dialog.
    return FindDesignRect(Placements, objectName);
}

} // namespace pictorn
