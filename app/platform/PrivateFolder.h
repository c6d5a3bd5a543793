#pragma once

// A folder of the user's own kept open by its descriptor, for data that
// other programs share with this one and that another account or a planted
// symlink must never redirect: every folder and file below it is opened
// through the one above, never through a symlink, and a write is either
// complete under its name or not there at all.

#include <functional>
#include <memory>

#include <QByteArray>
#include <QString>

class QFile;
class QIODevice;

namespace pictorn {

class PrivateFolder {
public:
    // Not open and not refused: a folder that is not there.
    PrivateFolder() = default;
    ~PrivateFolder();
    PrivateFolder(PrivateFolder&& other) noexcept;
    PrivateFolder& operator=(PrivateFolder&& other) noexcept;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // The folder at path, reached through any symlinks (where the user keeps
    // it is the user's choice), when the user owns it. With create, a missing
    // folder is made with its missing parents, each private (0700).
    static PrivateFolder Open(const QString& path, bool create);

    // A folder in this one, never reached through a symlink, that the user
    // owns; made private (0700) when it is not yet, and made so when missing
    // and create is set. A folder that is not open gives one like itself.
    PrivateFolder openFolder(const QByteArray& name, bool create) const;

    // A regular file in this one, no larger than largestBytes, open for
    // reading; null for anything else. A symlink at the name is not followed
    // and a FIFO or device is never waited on.
    std::unique_ptr<QFile> openFile(const QByteArray& name, qint64 largestBytes) const;

    // Writes a file in this one atomically: write fills a new hidden file,
    // readable by the user alone from its creation, which then replaces the
    // name. False when write fails or the file could not be made or placed;
    // then nothing is left and a file already at the name is untouched.
    bool writeFile(const QByteArray& name, const std::function<bool(QIODevice&)>& write) const;

    bool isOpen() const { return fd_ >= 0; }
    // Found but not to be used: a symlink where a folder should be, another
    // account's folder, or one that could not be opened or made for any
    // reason but its absence.
    bool refused() const { return refused_; }

private:
    PrivateFolder(int fd, bool refused);
    static PrivateFolder Refused() { return { -1, true }; }
    // Not open; refused unless the last call failed for a missing name.
    static PrivateFolder Failed();

    int fd_ = -1;
    bool refused_ = false;
};

} // namespace pictorn
