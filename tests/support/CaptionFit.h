#pragma once

// Whether every caption of a window shows whole at the window's design size.

#include <QStringList>

class QWidget;

namespace pictorn::testing {

// One line for every control of window (buttons, check boxes, option
// buttons, labels, frames) whose caption is wider than the room it has:
// "name: needs N px, has M (P pt)". Empty when all fit.
QStringList CutCaptions(const QWidget& window);

} // namespace pictorn::testing
