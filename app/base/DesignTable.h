#pragma once

// A window's layout table: each control's design rectangle in twips, by the
// control's objectName. Plain data; the windows place their controls from it.

#include <algorithm>
#include <optional>
#include <span>

#include <QRect>
#include <QStringView>

namespace pictorn {

// One row of a window's layout table: a control's design rectangle in twips.
struct DesignPlacement {
    const char16_t* name;
    int left, top, width, height;
};

// The design rectangle of the control with this objectName, if the table has it.
inline std::optional<QRect> FindDesignRect(std::span<const DesignPlacement> table, QStringView name)
{
    const auto found = std::find_if(table.begin(), table.end(),
        [&](const DesignPlacement& p) { return name == QStringView(p.name); });
    if (found == table.end())
        return std::nullopt;
    return QRect(found->left, found->top, found->width, found->height);
}

} // namespace pictorn
