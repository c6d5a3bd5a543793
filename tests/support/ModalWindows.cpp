/*
 * Polls every 10 ms for an active modal window, which works because the modal's own event loop
 * still delivers timers.
 */
#include "ModalWindows.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace pictorn::testing {

void OnNextModal(std::function<void(QWidget*)> inspect)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopped before inspect, which may run an event loop where the timer would fire again.
        timer->stop();
        timer->deleteLater();
        inspect(modal);
    });
    timer->start(10);
}

} // namespace pictorn::testing
