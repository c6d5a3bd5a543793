#pragma once

// Files by their bytes (names need not be UTF-8) and small tmpfs volumes for
// the Trash tests.

#include <QByteArray>
#include <QString>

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

// A tmpfs mounted on a folder (only as root); unmounted when destroyed.
class TmpfsMount {
public:
    // size like "256k".
    TmpfsMount(const QString& folder, const QString& size);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    bool mounted() const { return mounted_; }
    // Makes the mounted file system read-only from now on.
    bool remountReadOnly();
    QString error() const { return error_; }

private:
    QByteArray folder_;
    bool mounted_ = false;
    QString error_;
};

} // namespace pictorn::testing
