/*
 * Searches a window's descendants at every depth and lists the object names of those that cover
 * their area themselves.
 */
#include "WindowPaint.h"

#include <QPalette>
#include <QWidget>

namespace pictorn::testing {

QStringList OpaqueChildren(const QWidget& window)
{
    QStringList names;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        // A child that is itself a window paints on its own surface, so it takes no area from this
        // one.
        if (control->isWindow() || name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        const bool filled = control->autoFillBackground()
            && control->palette().brush(control->backgroundRole()).isOpaque();
        if (filled || control->testAttribute(Qt::WA_OpaquePaintEvent))
            names << name;
    }
    return names;
}

} // namespace pictorn::testing
