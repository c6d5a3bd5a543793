#pragma once

// Files by their bytes (names need not be UTF-8) and a full disk for the
// Trash tests (their small volumes are tests/support's TmpfsMount).

#include <QByteArray>
#include <QString>

#include "TmpfsMount.h"

namespace pictorn::testing {

// Writes bytes to a new or emptied file at path; false when it could not.
bool WriteBytes(const QByteArray& path, const QByteArray& bytes);

// The file's bytes, or empty when it cannot be read.
QByteArray ReadBytes(const QByteArray& path);

// Whether anything (a dangling link too) has that name.
bool Exists(const QByteArray& path);

// The folder part of a path.
QByteArray ParentPath(const QByteArray& path);

// Fills the file system that folder lies on until no byte more fits.
void FillUp(const QByteArray& folder);

} // namespace pictorn::testing
