#pragma once

// Where the print dialog's controls sit, in twips, and the order the Tab key
// visits them. Plain data, no widgets.

#include <optional>
#include <vector>

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

namespace pictorn {

// The dialog's client area at design size.
inline constexpr QSize PrnFormClientTwips { 5490, 7050 };

// A control's design rectangle (left, top, width, height in twips) by its
// objectName, relative to the dialog or to the frame that holds it.
std::optional<QRect> PrnFormDesignRect(QStringView objectName);

// objectNames in Tab order.
const std::vector<QString>& PrnFormTabOrder();

} // namespace pictorn
