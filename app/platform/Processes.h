#pragma once

// Starting other programs: always with an argument list, never through a
// shell, so a URL or a path with blanks stays one argument.

#include <QString>
#include <QStringList>

namespace pictorn {

// The program's full path: the folder of pictorn itself first, then PATH;
// empty text when it is nowhere.
QString FindProgram(const QString& name);

// Starts a program without waiting for it; false when it could not start.
bool StartProgram(const QString& program, const QStringList& arguments);

// Starts a console program in a terminal window of its own, so the user sees
// it: x-terminal-emulator, else the first of gnome-terminal, konsole,
// xfce4-terminal and xterm that exists. False when none could start it.
bool StartInTerminal(const QString& program, const QStringList& arguments);

} // namespace pictorn
