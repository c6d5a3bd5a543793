#pragma once

// The program's main window, for the program's start.

#include <memory>

#include <QWidget>

namespace pictorn {

// Creates the main window: settings read, lists on the start folder. Closing
// it ends the program.
std::unique_ptr<QWidget> CreateMainWindow();

} // namespace pictorn
