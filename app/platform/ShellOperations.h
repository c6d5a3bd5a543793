#pragma once

// Copies, moves, recycles and renames one file or folder the way a desktop
// shell does: it shows its own progress window, asks before replacing a file
// and reports its own errors, all in Japanese through the prompt interface.
// Calls made inside a ShellBatch (ShellBatch.h) share one progress window,
// "for all" answers and a cancel.

#include <QString>

#include "platform/Prompt.h"

class QWidget;

namespace pictorn {

enum class ShellOperation { Move = 1, Copy = 2, Delete = 3, Rename = 4 };

// Operation flags.
inline constexpr int FofRenameOnCollision = 0x0008; // a taken target name gets "name (2).ext"
inline constexpr int FofNoConfirmation = 0x0010;    // answer yes to every question
inline constexpr int FofAllowUndo = 0x0040;         // a delete goes to the Trash
inline constexpr int FofSimpleProgress = 0x0100;    // progress window without file names

// Results other than 0 (success).
inline constexpr int ShellSameFile = 0x71;     // source and target are one file
inline constexpr int ShellTargetInside = 0x76; // a folder into its own subfolder
inline constexpr int ShellBadName = 0x7C;      // the new name is not a plain name
inline constexpr int ShellNameTaken = 0xB7;    // the target exists and may not be replaced
inline constexpr int ShellFailed = 0x45D;      // the file system refused (message shown)
inline constexpr int ShellCancelled = 0x4C7;   // the user said no or cancelled

struct ShellOpRequest {
    QWidget* owner = nullptr; // parent of the shell's windows; nullptr for none
    ShellOperation operation = ShellOperation::Copy;
    QString source;
    QString destination; // the target's full path; unused for Delete
    int flags = 0;
};

// Carries out the request; 0 on success, else one of the results above.
// The source must exist (the caller checks).
int RunShellOperation(const ShellOpRequest& request);

// The first free name of the form "name (n).ext" (n from 2) beside path.
QString CollisionFreeName(const QString& path);

// The captions of a batch's question whether to make a missing folder and
// of its replace question, each with the key that answers it.
const ButtonTexts& CreateFolderCaptions();
const ButtonTexts& BatchReplaceCaptions();

} // namespace pictorn
