#pragma once

// The recycle bin: the freedesktop.org Trash of the user or of the volume.

#include <cerrno>

#include <QString>

namespace pictorn {

// The reason given when no Trash folder could be made or found for a file.
inline constexpr int NoUsableTrash = ENOTSUP;

// Moves a file or folder into the Trash; false (with errno-style reason in
// error when given) when it could not be moved there. Nothing is deleted then.
bool MoveToTrash(const QString& path, int* error = nullptr);

} // namespace pictorn
