#pragma once

// Hands one file or folder at a time to the shell for copying, moving,
// recycling or renaming. The shell shows its own progress, questions and
// errors; these calls only give back a result code:
// 0 success, another positive code (ShellOperations.h) failure or cancel,
// -2 the source does not exist (nothing attempted), -1 an unexpected error.

#include <QString>

#include "platform/ShellOperations.h"

class QWidget;

namespace pictorn {

inline constexpr int ShellSourceMissing = -2;
inline constexpr int ShellUnexpected = -1;

// destination is the target's full path (folder + name), not its folder.
int ShellCopy(QWidget* owner, const QString& source, const QString& destination, int flags);
int ShellMove(QWidget* owner, const QString& source, const QString& destination, int flags);
int ShellDelete(QWidget* owner, const QString& source, int flags);
// newPath is the full path of the new name, in the same folder.
int ShellRename(QWidget* owner, const QString& source, const QString& newPath, int flags);

} // namespace pictorn
