#pragma once

// Where the program keeps its own files (pictorn.ini, pictorn.prn, Img.html):
// beside the program when that folder can be written, as a portable copy
// would, else in the per-user configuration folder ~/.config/pictorn.

#include <QString>

namespace pictorn {

// The folder, without a trailing separator; created when it is the user's.
QString ProgramFolder();

// The full path of one of the program's files in that folder.
QString ProgramFolderFile(const QString& name);

// Points ProgramFolder at another folder (tests); empty text restores the rule.
void SetProgramFolderOverride(const QString& folder);

// The folder the executable itself lies in (where gleanix and shotstamp ship).
QString ExecutableFolder();

} // namespace pictorn
