#pragma once

// The program's main window, for the program's start.

#include <memory>

#include <QString>
#include <QStringList>
#include <QWidget>

namespace pictorn {

// Creates the main window: settings read, lists on the start folder (or on
// startFolder when given, with startFiles selected and the first one's page
// shown; a file of a type the settings hide is offered to be shown). Closing
// it ends the program.
std::unique_ptr<QWidget> CreateMainWindow(const QString& startFolder = {}, const QStringList& startFiles = {});

} // namespace pictorn
