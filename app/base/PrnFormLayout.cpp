/*
 * Answers two questions about the print dialog from fixed data: where a control sits, and in what
 * order Tab visits the input controls. A rectangle request goes by objectName through a linear
 * search of one constant table, and the matching row comes back as a QRect or as nothing. The tab
 * order is a separate list of the same names, so a renamed control has to be renamed in both
 * places.
 */
#include "base/PrnFormLayout.h"

#include <algorithm>
#include <array>

namespace pictorn {
namespace {

// One row of the table below. The array's size is written out, so it has to change with the rows:
// too small does not compile, and too large leaves trailing rows with a null name, which equals an
// empty objectName and would give an unnamed widget a rectangle of zeros.
struct Placement {
    const char16_t* name;
    const char16_t* parent; // u"" for the dialog itself
    // Offsets count from the parent's corner, so children move with their frame: pmode(1) at 1520,
    // 180 in Frame5 at 120, 6000 lands at 1640, 6180 in the dialog.
    int left, top, width, height;
};

// The design positions of every control, in twips. Labels without a name of
// their own in the design are named after their text here.
constexpr std::array<Placement, 64> Placements { {
    { u"Combo1", u"", 120, 120, 4215, 300 },
    { u"Command1(2)", u"", 4440, 120, 975, 375 },
    { u"Picture1(0)", u"", 3600, 480, 375, 375 },
    { u"Picture1(1)", u"", 4080, 480, 375, 375 },
    { u"rangeLabel", u"", 120, 600, 975, 615 },
    { u"SelectFile", u"", 1200, 600, 2175, 255 },
    { u"hani(0)", u"", 1200, 960, 855, 285 },
    { u"rangeDash", u"", 2160, 960, 255, 255 },
    { u"hani(1)", u"", 2520, 960, 855, 285 },
    { u"unitLabel", u"", 4560, 960, 855, 285 },
    { u"Frame2", u"", 600, 1440, 2055, 2535 },
    { u"Label2(0)", u"Frame2", 240, 1200, 1695, 255 },
    { u"Frame1", u"", 120, 1680, 3015, 1935 },
    { u"Label2(1)", u"Frame1", 1080, 720, 975, 495 },
    { u"t_mgLabel", u"", 3480, 1320, 1095, 285 },
    { u"t_mg", u"", 4560, 1320, 855, 285 },
    { u"b_mgLabel", u"", 3480, 1656, 1095, 285 },
    { u"b_mg", u"", 4560, 1656, 855, 285 },
    { u"l_mgLabel", u"", 3480, 1992, 1095, 285 },
    { u"l_mg", u"", 4560, 1992, 855, 285 },
    { u"r_mgLabel", u"", 3480, 2328, 1095, 285 },
    { u"r_mg", u"", 4560, 2328, 855, 285 },
    { u"x_kankakuLabel", u"", 3480, 2664, 1095, 285 },
    { u"x_kankaku", u"", 4560, 2664, 855, 285 },
    { u"y_kankakuLabel", u"", 3480, 3000, 1095, 285 },
    { u"y_kankaku", u"", 4560, 3000, 855, 285 },
    { u"Check2(0)", u"", 3720, 3360, 735, 255 },
    { u"Check2(1)", u"", 4560, 3360, 735, 255 },
    { u"SIZE(0)Label", u"", 3000, 3720, 1575, 285 },
    { u"SIZE(0)", u"", 4560, 3720, 855, 285 },
    { u"SIZE(1)Label", u"", 3000, 4080, 1575, 285 },
    { u"SIZE(1)", u"", 4560, 4080, 855, 285 },
    { u"printAreaLabel", u"", 120, 4080, 1035, 285 },
    { u"PrintW", u"", 1200, 4080, 615, 285 },
    { u"timesLabel", u"", 1920, 4155, 195, 255 },
    { u"PrintH", u"", 2160, 4080, 615, 285 },
    { u"Frame4", u"", 120, 4440, 2655, 495 },
    { u"Option1(1)", u"Frame4", 480, 240, 735, 180 },
    { u"Option1(2)", u"Frame4", 1440, 240, 735, 180 },
    { u"ratioLabel", u"", 3000, 4440, 555, 315 },
    { u"Combo2", u"", 3600, 4440, 975, 315 },
    { u"Command1(3)", u"", 4560, 4440, 855, 315 },
    { u"Frame3", u"", 120, 4920, 2655, 1095 },
    { u"countLabel", u"Frame3", 120, 240, 1455, 285 },
    { u"FileCount", u"Frame3", 1680, 240, 735, 285 },
    { u"columnsLabel", u"Frame3", 120, 720, 255, 255 },
    { u"YOKO", u"Frame3", 375, 600, 315, 285 },
    { u"byLabel", u"Frame3", 720, 720, 240, 255 },
    { u"rowsLabel", u"Frame3", 960, 720, 240, 255 },
    { u"TATE", u"Frame3", 1200, 600, 435, 285 },
    { u"Page", u"Frame3", 1680, 600, 555, 285 },
    { u"pagesLabel", u"Frame3", 2280, 720, 255, 255 },
    { u"Check1(0)", u"", 3000, 4920, 2415, 255 },
    { u"Check1(1)", u"", 3000, 5280, 2415, 255 },
    { u"Check1(2)", u"", 3000, 5640, 2415, 255 },
    { u"Frame5", u"", 120, 6000, 5295, 495 },
    { u"pmode(0)", u"Frame5", 240, 180, 1095, 255 },
    { u"pmode(1)", u"Frame5", 1520, 180, 1095, 255 },
    { u"pmode(2)", u"Frame5", 2800, 180, 1095, 255 },
    { u"pmode(3)", u"Frame5", 4080, 180, 1095, 255 },
    { u"Command1(4)", u"", 120, 6600, 1215, 375 },
    { u"Command1(5)", u"", 1440, 6600, 1215, 375 },
    { u"Command1(0)", u"", 2880, 6600, 1215, 375 },
    { u"Command1(1)", u"", 4200, 6600, 1215, 375 },
} };

const Placement* Find(QStringView objectName)
{
    // The match is exact, case and index included, so SIZE(0) and SIZE(0)Label stay apart. The
    // first hit wins, which would make a second row of the same name unreachable.
    const auto found = std::find_if(Placements.begin(), Placements.end(),
        [&](const Placement& p) { return objectName == QStringView(p.name); });
    return found == Placements.end() ? nullptr : &*found;
}

} // namespace

std::optional<QRect> PrnFormDesignRect(QStringView objectName)
{
    const Placement* p = Find(objectName);
    if (!p)
        return std::nullopt;
    // The parent's name is not passed on, so the caller has to put the control inside the right
    // frame itself.
    return QRect(p->left, p->top, p->width, p->height);
}

// Labels, frames, pictures and calculated figures such as PrintW and Page are left out.
// Command1(1) comes before Command1(0) although it sits further right, so this order cannot be
// derived from the positions.
const std::vector<QString>& PrnFormTabOrder()
{
    // Built on the first call and shared by later ones, so the returned reference does not dangle.
    static const std::vector<QString> order {
        QStringLiteral("Combo1"),
        QStringLiteral("Command1(2)"),
        QStringLiteral("SelectFile"),
        QStringLiteral("hani(0)"),
        QStringLiteral("hani(1)"),
        QStringLiteral("t_mg"),
        QStringLiteral("b_mg"),
        QStringLiteral("l_mg"),
        QStringLiteral("r_mg"),
        QStringLiteral("x_kankaku"),
        QStringLiteral("y_kankaku"),
        QStringLiteral("Check2(0)"),
        QStringLiteral("Check2(1)"),
        QStringLiteral("SIZE(0)"),
        QStringLiteral("SIZE(1)"),
        QStringLiteral("Combo2"),
        QStringLiteral("Command1(3)"),
        QStringLiteral("Option1(1)"),
        QStringLiteral("Option1(2)"),
        QStringLiteral("Check1(0)"),
        QStringLiteral("Check1(1)"),
        QStringLiteral("Check1(2)"),
        QStringLiteral("pmode(0)"),
        QStringLiteral("pmode(1)"),
        QStringLiteral("pmode(2)"),
        QStringLiteral("pmode(3)"),
        QStringLiteral("Command1(4)"),
        QStringLiteral("Command1(5)"),
        QStringLiteral("Command1(1)"),
        QStringLiteral("Command1(0)"),
    };
    return order;
}

} // namespace pictorn
