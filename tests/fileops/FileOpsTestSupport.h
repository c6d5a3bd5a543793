#pragma once

// Small helpers shared by the file operation tests: file contents, a private
// Trash, and a tmpfs of a chosen size for disk-full and read-only cases.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProgressDialog;

namespace pictorn::testing {

// Bytes that differ from file to file, so a mixed-up copy is noticed.
QByteArray PatternBytes(qsizetype size, int seed);

// A fast checksum of bytes, for telling whole copies from damaged ones.
quint64 Checksum(const char* data, qint64 size);

// The same checksum of a file's contents, read in pieces; 0 when it cannot be read.
quint64 FileChecksum(const QString& path);

// The names in a folder, hidden ones included, sorted.
QStringList EntriesOf(const QString& folder);

// The shell's progress window while it is on screen, or nullptr.
QProgressDialog* VisibleProgressWindow();

// Clicks the window's "キャンセル" button as a user would; false when it has none.
bool ClickCancel(QProgressDialog& window);

// Points XDG_DATA_HOME at dataHome while it lives, so the Trash is private.
class PrivateTrash {
public:
    explicit PrivateTrash(const QString& dataHome);
    ~PrivateTrash();
    QString filesFolder() const;
    QString infoFolder() const;

private:
    QString dataHome_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// A tmpfs mounted on a folder (only as root); unmounted when destroyed.
class TmpfsMount {
public:
    // size like "256k"; readOnly mounts it read-only.
    TmpfsMount(const QString& folder, const QString& size, bool readOnly = false);
    ~TmpfsMount();
    bool mounted() const { return mounted_; }
    // Makes the mounted file system read-only from now on.
    bool remountReadOnly();
    QString error() const { return error_; }

private:
    QString folder_;
    bool mounted_ = false;
    QString error_;
};

} // namespace pictorn::testing
