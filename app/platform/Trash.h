#pragma once

// The recycle bin: the freedesktop.org Trash of the user or of the volume,
// written by this program itself so that its records read the same in every
// other program that keeps that Trash (file managers, trash-cli).

#include <cerrno>

#include <QByteArray>
#include <QString>

namespace pictorn {

// The reason given when the file's volume has no Trash folder that could be
// made or used (none may be made there, or the one there is not the user's).
inline constexpr int NoUsableTrash = ENOTSUP;

// Moves a file or folder into the Trash; false (with errno-style reason in
// error when given) when it could not be moved there. Nothing is deleted then:
// the file stays where it was. A symlink is trashed as the link itself.
bool MoveToTrash(const QString& path, int* error = nullptr);

// The same for a path given as the file system's own bytes, which may name a
// file whose name is not UTF-8 (a QString cannot carry such a name).
bool MoveNativePathToTrash(const QByteArray& path, int* error = nullptr);

} // namespace pictorn
