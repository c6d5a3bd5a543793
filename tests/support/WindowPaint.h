#pragma once

// Whether a window's own controls are drawn again whenever the window is.

#include <QStringList>

class QWidget;

namespace pictorn::testing {

// The names of window's controls that Qt treats as opaque children: those
// with autoFillBackground and an opaque brush, or WA_OpaquePaintEvent. Qt
// leaves their area out when it repaints the window, and on Wayland with
// client-side decorations they were then not drawn into the window's new
// buffer. Qt's own inner widgets (unnamed, or named "qt_…") are not counted.
QStringList OpaqueChildren(const QWidget& window);

} // namespace pictorn::testing
