#pragma once

// Where the program keeps its own files (pictorn.ini, pictorn.prn, Img.html):
// beside the program when that folder can be written, as a portable copy
// would, else in the per-user configuration folder ~/.config/pictorn. An
// installed copy always uses the per-user folder, whoever runs it.

#include <QString>

namespace pictorn {

// The folder, without a trailing separator; created when it is the user's.
QString ProgramFolder();

// The full path of one of the program's files in that folder.
QString ProgramFolderFile(const QString& name);

// Points ProgramFolder at another folder (tests); empty text restores the rule.
void SetProgramFolderOverride(const QString& folder);

// Whether a program folder belongs to an installed copy rather than a
// portable one: it lies under /usr or /opt, or its install prefix carries
// Pictorn's menu entry (share/applications).
bool IsInstalledFolder(const QString& folder);

// The folder the executable itself lies in (where gleanix and shotstamp ship).
QString ExecutableFolder();

} // namespace pictorn
