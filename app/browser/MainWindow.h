#pragma once

// The program's main window, for the program's start.

#include <memory>

#include <QString>
#include <QWidget>

namespace pictorn {

// Creates the main window: settings read, lists on the start folder (or on
// startFolder when given, with startFile selected on its page). Closing it
// ends the program.
std::unique_ptr<QWidget> CreateMainWindow(const QString& startFolder = {}, const QString& startFile = {});

} // namespace pictorn
