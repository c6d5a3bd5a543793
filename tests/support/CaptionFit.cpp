/*
 * Walks the widgets below the window and reports each shown caption whose measured need exceeds
 * its room, one formatted line apiece.
 */
#include "CaptionFit.h"

#include <QWidget>

#include "ui/CaptionFit.h"

namespace pictorn::testing {

QStringList CutCaptions(const QWidget& window)
{
    QStringList cut;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        // Asks whether the control would show along with its window, so the window itself may
        // still be hidden.
        if (!control->isVisibleTo(&window))
            continue;
        const auto space = MeasureCaption(*control);
        if (space && !space->fits()) {
            cut << QStringLiteral("%1: needs %2 px, has %3 (%4 pt)")
                       .arg(control->objectName())
                       .arg(space->needed)
                       .arg(space->room)
                       .arg(control->font().pointSizeF());
        }
    }
    return cut;
}

} // namespace pictorn::testing
