#pragma once

// Starting other programs: always with an argument list, never through a
// shell, so a URL or a path with blanks stays one argument.

#include <memory>

#include <QString>
#include <QStringList>

class QProcess;

namespace pictorn {

// The program's full path: the folder of pictorn itself first, then PATH;
// empty text when it is nowhere.
QString FindProgram(const QString& name);

// Starts a program without waiting for it; false when it could not start.
bool StartProgram(const QString& program, const QStringList& arguments);

// Starts a console program in a terminal window of its own, so the user sees
// it: the desktop's terminal ($TERMINAL), else the first of
// x-terminal-emulator, gnome-terminal, konsole, xfce4-terminal and xterm that
// starts and does not fail at once. False when none does.
bool StartInTerminal(const QString& program, const QStringList& arguments);

// Starts a console program without a terminal, its output and errors merged
// for the caller to show, its input closed so that a closing "press a key"
// ends at once; nullptr when it could not start.
std::unique_ptr<QProcess> StartConsoleProgram(const QString& program, const QStringList& arguments);

} // namespace pictorn
