#include "ui/FilledBackground.h"

#include <QColor>
#include <QEvent>
#include <QObject>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace pictorn {
namespace {

// Paints the watched control's palette Window colour ahead of the control's
// own paint event; event filters run inside the paint event, so the painter
// is clipped to the area being repainted.
class BackgroundPainter : public QObject {
public:
    explicit BackgroundPainter(QWidget* control)
        : QObject(control)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* control = static_cast<QWidget*>(watched);
            QPainter painter(control);
            painter.fillRect(control->rect(), control->palette().brush(QPalette::Window));
        }
        return false;
    }
};

} // namespace

void FillBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    if (widget->isWindow()) {
        widget->setAutoFillBackground(true);
        return;
    }
    if (!widget->findChild<BackgroundPainter*>(QString(), Qt::FindDirectChildrenOnly))
        widget->installEventFilter(new BackgroundPainter(widget));
}

} // namespace pictorn
