/*
 * Holds a folder by descriptor and reaches its subfolders and files relative to that descriptor,
 * so renaming the folder's path meanwhile does not redirect later calls. Open yields the first
 * folder, openFolder steps down from it, and openFile and writeFile work on single entries.
 * Without a descriptor, openFolder passes the refused state on and the file calls fail.
 */
#include "platform/PrivateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <QFile>
#include <QRandomGenerator>

#include "platform/RegularFile.h"

namespace pictorn {
namespace {

// A folder the user owns; made private (0700) when it is not yet.
bool MakeOwnPrivate(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // The mask includes the set-id and sticky bits, so 01700 is reset to 0700 just as 0755 is.
    return (info.st_mode & 07777) == 0700 || ::fchmod(fd, 0700) == 0;
}

// Makes the folder and any missing parent, private as XDG base folders are made.
bool MakeFolders(const QByteArray& path)
{
    // With only /a present, /a/b/c fails with ENOENT, the recursion makes /a/b, and the second
    // mkdir makes c. EEXIST counts as success because another process may have been faster.
    if (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST)
        return true;
    const int slash = path.lastIndexOf('/');
    return errno == ENOENT && slash > 0 && MakeFolders(path.left(slash))
        && (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST);
}

} // namespace

PrivateFolder::PrivateFolder(int fd, bool refused)
    : fd_(fd)
    , refused_(refused)
{
}

PrivateFolder::~PrivateFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
    , refused_(other.refused_)
{
}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept
{
    // The swap hands the old descriptor to other, whose destructor closes it.
    std::swap(fd_, other.fd_);
    refused_ = other.refused_;
    return *this;
}

PrivateFolder PrivateFolder::Failed()
{
    // Reads errno, so it must directly follow the failed call; ENOENT means merely absent, not
    // refused.
    return { -1, errno != ENOENT };
}

PrivateFolder PrivateFolder::Open(const QString& path, bool create)
{
    constexpr int Flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), Flags);
    if (fd < 0 && errno == ENOENT && create && MakeFolders(native))
        fd = ::open(native.constData(), Flags);
    if (fd < 0)
        return Failed();
    PrivateFolder folder(fd, false);
    struct stat info {};
    // Only the owner is checked here and the mode stays as it is; the early return closes fd
    // through folder.
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid())
        return Refused();
    return folder;
}

PrivateFolder PrivateFolder::openFolder(const QByteArray& name, bool create) const
{
    if (fd_ < 0)
        return { -1, refused_ };
    constexpr int Flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(fd_, name.constData(), Flags);
    if (fd < 0 && errno == ENOENT && create) {
        if (::mkdirat(fd_, name.constData(), 0700) != 0 && errno != EEXIST)
            return Refused();
        fd = ::openat(fd_, name.constData(), Flags);
    }
    if (fd < 0)
        return Failed();
    PrivateFolder folder(fd, false);
    if (!MakeOwnPrivate(fd))
        return Refused();
    return folder;
}

std::unique_ptr<QFile> PrivateFolder::openFile(const QByteArray& name, qint64 largestBytes) const
{
    if (fd_ < 0)
        return nullptr;
    // O_NONBLOCK keeps a pipe under this name from blocking the open before fstat can reject it.
    const int fd = ::openat(fd_, name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > largestBytes) {
        ::close(fd);
        return nullptr;
    }
    return AdoptForReading(fd);
}

bool PrivateFolder::writeFile(const QByteArray& name, const std::function<bool(QIODevice&)>& write) const
{
    if (fd_ < 0)
        return false;
    // O_EXCL makes a new file at the random hidden name or fails: whatever
    // was planted there is never followed or written into.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::openat(fd_, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name collision is worth another attempt with a new random name.
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool written = false;
    {
        QFile file;
        written = file.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) && write(file) && file.flush();
    }
    // Close comes first in the expression so that it runs even after a failed write, and its own
    // error also prevents the rename.
    written = ::close(fd) == 0 && written;
    if (!written || ::renameat(fd_, temporary.constData(), fd_, name.constData()) != 0) {
        ::unlinkat(fd_, temporary.constData(), 0);
        return false;
    }
    return true;
}

} // namespace pictorn
