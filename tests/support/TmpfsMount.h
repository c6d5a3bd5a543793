#pragma once

// A small tmpfs mounted on a folder for one test (only as root): another
// disk, a full one or a read-only one. Unmounted when destroyed.

#include <QByteArray>
#include <QString>

namespace pictorn::testing {

class TmpfsMount {
public:
    // size like "256k"; mode is the root folder's ("0755" keeps others out);
    // readOnly mounts it read-only.
    TmpfsMount(const QString& folder, const QString& size, bool readOnly = false, const char* mode = "0777");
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
