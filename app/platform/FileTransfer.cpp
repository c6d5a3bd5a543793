#include "platform/FileTransfer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace pictorn {
namespace {

constexpr std::size_t RangeChunk = std::size_t { 64 } << 20;
constexpr std::size_t BufferSize = std::size_t { 1 } << 20;

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

QString JoinNative(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

TransferStatus Failure(const QString& path, int error = errno)
{
    return { error == 0 ? EIO : error, false, path };
}

TransferStatus Cancelled()
{
    return { 0, true, {} };
}

// Closes the descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1)
        : fd_(fd)
    {
    }
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, so that a failing close (a full disk on some file systems) is seen.
    int close()
    {
        const int result = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return result;
    }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

using Listing = std::unique_ptr<DIR, int (*)(DIR*)>;

// Lists an open folder through a descriptor of its own, so the folder's
// descriptor stays usable for the *at calls on its entries.
Listing ListFolder(int folder)
{
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return { nullptr, ::closedir };
    DIR* dir = ::fdopendir(copy);
    if (!dir)
        ::close(copy);
    return { dir, ::closedir };
}

bool IsDotOrDotDot(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

bool SameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A folder named by the user, reached as the system reaches it; O_PATH needs no
// right to read it, only to pass through.
int OpenFolderPath(const QString& folder)
{
    return ::open(Native(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int RemoveAt(int parent, const char* name);

// Removes everything inside an open folder, entry by entry relative to it.
int RemoveFolderContents(int folder)
{
    const Listing dir = ListFolder(folder);
    if (!dir)
        return errno;
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (IsDotOrDotDot(entry->d_name))
            continue;
        const int error = RemoveAt(folder, entry->d_name);
        if (error != 0)
            return error;
        errno = 0;
    }
    return errno;
}

// Removes the entry name of the open folder parent, and a folder's tree with
// it. A name that is a symbolic link is removed as the link; a subfolder is
// opened without following links and emptied through its descriptor, so a
// folder swapped for a link meanwhile fails the removal instead of leading it
// into the link's target.
int RemoveAt(int parent, const char* name)
{
    struct stat info {};
    if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(parent, name, 0) == 0 ? 0 : errno;
    const Fd folder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid())
        return errno;
    const int error = RemoveFolderContents(folder.get());
    if (error != 0)
        return error;
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

// The hidden name of the part for a target: short, so it fits whatever the
// real name's length, and the same every time, so a stale one is found again.
QString PartName(const QString& targetName)
{
    const QByteArray digest = QCryptographicHash::hash(targetName.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral(".pictorn-%1.part").arg(QString::fromLatin1(digest.toHex().left(12)));
}

// The name used when the target's own part is in use by another copy.
QString SparePartName(const QString& targetName)
{
    QString name = PartName(targetName);
    name.insert(name.size() - 5,
        QStringLiteral("-%1").arg(QRandomGenerator::global()->generate() & 0xFFFFFFu, 6, 16, QChar(u'0')));
    return name;
}

// Locks the entry behind fd when nobody else holds it and it is still the
// entry called name in folder.
bool LockEntry(int fd, int folder, const char* name)
{
    struct stat held {};
    struct stat named {};
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0
        && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameEntry(held, named);
}

// Removes a part that this user's killed run left behind and no running copy
// holds. A part of another account is never touched, nor anything that is not
// a plain file or folder: the name is predictable, so anybody who may write to
// the folder can plant one.
bool RemoveStalePart(int folder, const char* name)
{
    struct stat named {};
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_uid != ::geteuid()
        || !(S_ISDIR(named.st_mode) || S_ISREG(named.st_mode)))
        return false;
    const Fd held(::openat(folder, name,
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (S_ISDIR(named.st_mode) ? O_DIRECTORY : 0)));
    struct stat opened {};
    if (!held.valid() || ::fstat(held.get(), &opened) != 0 || !SameEntry(opened, named) || opened.st_uid != ::geteuid()
        || !LockEntry(held.get(), folder, name))
        return false;
    if (!S_ISDIR(opened.st_mode))
        return ::unlinkat(folder, name, 0) == 0;
    return RemoveFolderContents(held.get()) == 0 && ::unlinkat(folder, name, AT_REMOVEDIR) == 0;
}

// Creates the part for a target (a file, or a folder when folder is set) in
// the open folder targetFd and locks it. The new file's descriptor, open for
// writing, or the new folder's, is left in entryFd. Fails with errno set.
PartFile ClaimPart(int targetFd, const QString& targetFolder, const QString& targetName, bool folder, int& entryFd)
{
    entryFd = -1;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = attempt < 2 ? PartName(targetName) : SparePartName(targetName);
        const QByteArray native = Native(name);
        Fd fd;
        if (folder) {
            if (::mkdirat(targetFd, native.constData(), 0700) == 0)
                fd.reset(::openat(targetFd, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            else if (errno != EEXIST)
                return {};
        } else {
            fd.reset(
                ::openat(targetFd, native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (!fd.valid() && errno != EEXIST)
                return {};
        }
        if (!fd.valid()) {
            if (attempt == 0)
                RemoveStalePart(targetFd, native.constData());
            continue;
        }
        // The lock lives on a descriptor of its own, so closing the written file keeps it.
        const int lock = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0);
        if (lock >= 0 && LockEntry(lock, targetFd, native.constData())) {
            entryFd = fd.release();
            return PartFile(JoinNative(targetFolder, name), lock);
        }
        // Taken over between creating and locking; whatever is there now is not ours.
        if (lock >= 0)
            ::close(lock);
    }
    errno = EEXIST;
    return {};
}

// An entry that the target may not have (a device node without the right to
// make one, a pipe on a file system without them), as opposed to a target
// that is full or refuses everything.
bool NotMadeHere(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == EINVAL;
}

// Makes a symbolic link, pipe, socket or device node again as name in the open
// folder target: the entry sourceName of sourceFolder, described by info.
int RecreateEntry(int sourceFolder, const char* sourceName, const struct stat& info, int target, const char* name)
{
    if (S_ISLNK(info.st_mode)) {
        std::vector<char> link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4095) + 1);
        const ssize_t length = ::readlinkat(sourceFolder, sourceName, link.data(), link.size() - 1);
        if (length < 0)
            return errno;
        link[static_cast<std::size_t>(length)] = '\0';
        return ::symlinkat(link.data(), target, name) == 0 ? 0 : errno;
    }
    if (::mknodat(target, name, info.st_mode & (S_IFMT | 07777), info.st_rdev) != 0)
        return errno;
    ::fchmodat(target, name, info.st_mode & 07777, 0);
    const struct timespec times[2] = { info.st_atim, info.st_mtim };
    ::utimensat(target, name, times, AT_SYMLINK_NOFOLLOW);
    return 0;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

ssize_t ReadSome(int fd, char* data, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, data, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

// Copies from the current offsets to the end of input. The kernel copies
// directly where it can; otherwise the data goes through one buffer.
TransferStatus CopyData(int in, int out, const QString& source, const QString& target, std::int64_t base,
    const TransferProgress& progress)
{
    bool inKernel = true;
    std::vector<char> buffer;
    std::int64_t done = 0;
    for (;;) {
        ssize_t count = 0;
        if (inKernel) {
            count = ::copy_file_range(in, nullptr, out, nullptr, RangeChunk, 0);
            if (count < 0 && errno != EINTR
                && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF
                    || errno == EPERM)) {
                inKernel = false;
                continue;
            }
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                return Failure(errno == ENOSPC || errno == EDQUOT ? target : source);
            }
        } else {
            if (buffer.empty())
                buffer.resize(BufferSize);
            count = ReadSome(in, buffer.data(), buffer.size());
            if (count < 0)
                return Failure(source);
            if (count > 0 && !WriteAll(out, buffer.data(), static_cast<std::size_t>(count)))
                return Failure(target);
        }
        if (count == 0)
            return {};
        done += count;
        if (progress && !progress(base + done))
            return Cancelled();
    }
}

// Reads both files from the start and compares them byte for byte.
TransferStatus CompareFiles(int first, int second, const QString& firstPath, const QString& secondPath)
{
    struct stat a {};
    struct stat b {};
    if (::fstat(first, &a) != 0)
        return Failure(firstPath);
    if (::fstat(second, &b) != 0)
        return Failure(secondPath);
    if (a.st_size != b.st_size)
        return Failure(secondPath, EIO);
    std::vector<char> left(BufferSize);
    std::vector<char> right(BufferSize);
    off_t offset = 0;
    while (offset < a.st_size) {
        const ssize_t got = ::pread(first, left.data(), left.size(), offset);
        if (got <= 0)
            return Failure(firstPath, got == 0 ? EIO : errno);
        ssize_t filled = 0;
        while (filled < got) {
            const ssize_t more = ::pread(second, right.data() + filled, static_cast<std::size_t>(got - filled),
                offset + filled);
            if (more <= 0)
                return Failure(secondPath, more == 0 ? EIO : errno);
            filled += more;
        }
        if (std::memcmp(left.data(), right.data(), static_cast<std::size_t>(got)) != 0)
            return Failure(secondPath, EIO);
        offset += got;
    }
    return {};
}

// Keeps the user's extended attributes (the DOS attributes among them) with the copy.
void CopyUserAttributes(int in, int out)
{
    const ssize_t length = ::flistxattr(in, nullptr, 0);
    if (length <= 0)
        return;
    std::vector<char> names(static_cast<std::size_t>(length));
    const ssize_t listed = ::flistxattr(in, names.data(), names.size());
    if (listed <= 0)
        return;
    for (std::size_t at = 0; at < static_cast<std::size_t>(listed);) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        if (std::strncmp(name, "user.", 5) != 0)
            continue;
        char value[4096];
        const ssize_t size = ::fgetxattr(in, name, value, sizeof value);
        if (size >= 0)
            ::fsetxattr(out, name, value, static_cast<std::size_t>(size), 0);
    }
}

// Opens a regular file to copy from, not following a final link and never
// waiting on a pipe or device that took its place; ENOENT when the entry is no
// longer a regular file.
int OpenRegularSource(int folder, const char* name, struct stat& info)
{
    Fd in(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.valid())
        return -1;
    if (::fstat(in.get(), &info) != 0)
        return -1;
    if (!S_ISREG(info.st_mode)) {
        errno = ENOENT;
        return -1;
    }
    ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);
    return in.release();
}

// Where a copy is being written: the folder that holds it and its name there,
// for reading it back.
struct WrittenEntry {
    int folder;
    const char* name;
    const QString& path;
};

// Copies one open regular file's data, times, mode and user attributes into a
// descriptor already open for writing.
TransferStatus CopyOpenFile(int in, const struct stat& info, const QString& source, int out, const WrittenEntry& target,
    std::int64_t base, const CopyOptions& options)
{
    ::posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);

    TransferStatus status = CopyData(in, out, source, target.path, base, options.progress);
    if (!status.ok())
        return status;
    if ((options.verify || options.durable) && ::fdatasync(out) != 0)
        return Failure(target.path);
    if (options.verify) {
        // Dropping the written pages makes the comparison read what is on the disk.
        ::posix_fadvise(out, 0, 0, POSIX_FADV_DONTNEED);
        const Fd readBack(::openat(target.folder, target.name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!readBack.valid())
            return Failure(target.path);
        status = CompareFiles(in, readBack.get(), source, target.path);
        if (!status.ok())
            return status;
    }
    CopyUserAttributes(in, out);
    ::fchmod(out, info.st_mode & 07777);
    const struct timespec times[2] = { info.st_atim, info.st_mtim };
    ::futimens(out, times);
    return {};
}

// A folder tree being copied into a part folder.
struct TreeCopy {
    const CopyOptions& options;
    std::int64_t done = 0;
    struct stat part {}; // the folder being written, never to be copied from
};

TransferStatus CopyFolderContents(TreeCopy& copy, int from, const QString& fromPath, int to, const QString& toPath);

// Copies the entry name of the open folder from into the open folder to.
TransferStatus CopyEntryAt(TreeCopy& copy, int from, const QString& fromPath, int to, const QString& toPath,
    const char* name)
{
    const QString source = JoinNative(fromPath, QFile::decodeName(name));
    const QString target = JoinNative(toPath, QFile::decodeName(name));
    struct stat info {};
    if (::fstatat(from, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Failure(source);
    if (S_ISDIR(info.st_mode)) {
        const Fd folder(::openat(from, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder.valid() || ::fstat(folder.get(), &info) != 0)
            return Failure(source);
        if (SameEntry(info, copy.part)) {
            TransferStatus status;
            status.intoItself = true;
            status.failedPath = source;
            return status;
        }
        if (::mkdirat(to, name, 0700) != 0)
            return Failure(target);
        const Fd made(::openat(to, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!made.valid())
            return Failure(target);
        const TransferStatus status = CopyFolderContents(copy, folder.get(), source, made.get(), target);
        if (status.ok())
            ::fchmod(made.get(), info.st_mode & 07777);
        return status;
    }
    if (!S_ISREG(info.st_mode)) {
        // Links stay links; pipes, sockets and devices are made again, or the
        // copy fails naming the one that could not be.
        const int error = RecreateEntry(from, name, info, to, name);
        return error == 0 ? TransferStatus {} : Failure(NotMadeHere(error) ? source : target, error);
    }
    const Fd in(OpenRegularSource(from, name, info));
    if (!in.valid())
        return Failure(source);
    Fd out(::openat(to, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.valid())
        return Failure(target);
    TransferStatus status = CopyOpenFile(in.get(), info, source, out.get(), { to, name, target }, copy.done,
        copy.options);
    if (status.ok() && out.close() != 0)
        status = Failure(target);
    if (status.ok())
        copy.done += info.st_size;
    return status;
}

TransferStatus CopyFolderContents(TreeCopy& copy, int from, const QString& fromPath, int to, const QString& toPath)
{
    const Listing dir = ListFolder(from);
    if (!dir)
        return Failure(fromPath);
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (IsDotOrDotDot(entry->d_name))
            continue;
        const TransferStatus status = CopyEntryAt(copy, from, fromPath, to, toPath, entry->d_name);
        if (!status.ok())
            return status;
        errno = 0;
    }
    if (errno != 0)
        return Failure(fromPath);
    return {};
}

// The final name of a path, as the system spells it.
QByteArray NativeName(const QString& path)
{
    return Native(QFileInfo(path).fileName());
}

} // namespace

PartFile::PartFile(QString path, int lockFd)
    : path_(std::move(path))
    , lockFd_(lockFd)
{
}

PartFile::~PartFile()
{
    release();
}

PartFile::PartFile(PartFile&& other) noexcept
    : path_(std::move(other.path_))
    , lockFd_(std::exchange(other.lockFd_, -1))
{
    other.path_.clear();
}

PartFile& PartFile::operator=(PartFile&& other) noexcept
{
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        other.path_.clear();
        lockFd_ = std::exchange(other.lockFd_, -1);
    }
    return *this;
}

void PartFile::release()
{
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
    path_.clear();
}

QString PartFileName(const QString& targetName)
{
    return PartName(targetName);
}

TransferStatus CopyFileToTemporary(const QString& source, const QString& targetFolder, const QString& targetName,
    const CopyOptions& options, PartFile& part)
{
    part.release();
    const QByteArray sourcePath = Native(source);
    struct stat info {};
    if (::lstat(sourcePath.constData(), &info) != 0)
        return Failure(source);
    const Fd folder(OpenFolderPath(targetFolder));
    if (!folder.valid())
        return Failure(targetFolder);

    if (!S_ISREG(info.st_mode)) {
        // Made in one step, so it needs no lock: a spare name is never taken for stale.
        for (int attempt = 0; attempt < 8; ++attempt) {
            const QString name = SparePartName(targetName);
            const int error = RecreateEntry(AT_FDCWD, sourcePath.constData(), info, folder.get(),
                Native(name).constData());
            if (error == 0) {
                part = PartFile(JoinNative(targetFolder, name), -1);
                return {};
            }
            if (error != EEXIST)
                return Failure(NotMadeHere(error) ? source : targetFolder, error);
        }
        return Failure(targetFolder, EEXIST);
    }

    const Fd in(OpenRegularSource(AT_FDCWD, sourcePath.constData(), info));
    if (!in.valid())
        return Failure(source);
    int writeFd = -1;
    part = ClaimPart(folder.get(), targetFolder, targetName, false, writeFd);
    if (part.empty())
        return Failure(targetFolder);
    Fd out(writeFd);
    const QByteArray partName = NativeName(part.path());
    TransferStatus status = CopyOpenFile(in.get(), info, source, out.get(),
        { folder.get(), partName.constData(), part.path() }, 0, options);
    if (status.ok() && out.close() != 0)
        status = Failure(part.path());
    if (!status.ok()) {
        out.reset();
        ::unlinkat(folder.get(), partName.constData(), 0);
        part.release();
    }
    return status;
}

TransferStatus CopyTreeToTemporary(const QString& source, const QString& targetFolder, const QString& targetName,
    const CopyOptions& options, PartFile& part)
{
    part.release();
    const Fd from(::open(Native(source).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!from.valid() || ::fstat(from.get(), &info) != 0)
        return Failure(source);
    const Fd folder(OpenFolderPath(targetFolder));
    if (!folder.valid())
        return Failure(targetFolder);
    int partFd = -1;
    part = ClaimPart(folder.get(), targetFolder, targetName, true, partFd);
    if (part.empty())
        return Failure(targetFolder);
    const Fd to(partFd);
    TreeCopy copy { options, 0, {} };
    TransferStatus status = ::fstat(to.get(), &copy.part) == 0 ? TransferStatus {} : Failure(part.path());
    if (status.ok())
        status = CopyFolderContents(copy, from.get(), source, to.get(), part.path());
    if (status.ok()) {
        ::fchmod(to.get(), info.st_mode & 07777);
        return status;
    }
    if (RemoveFolderContents(to.get()) == 0)
        ::unlinkat(folder.get(), NativeName(part.path()).constData(), AT_REMOVEDIR);
    part.release();
    return status;
}

TransferStatus PlaceFile(const QString& from, const QString& to, bool replace)
{
    const QByteArray source = Native(from);
    const QByteArray target = Native(to);
    if (replace)
        return ::rename(source.constData(), target.constData()) == 0 ? TransferStatus {} : Failure(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return Failure(to);
    // File systems without the no-replace rename: a hard link fails when the
    // name is taken, which keeps the check and the placing one step.
    struct stat info {};
    if (::lstat(source.constData(), &info) != 0)
        return Failure(from);
    if (!S_ISDIR(info.st_mode)) {
        if (::link(source.constData(), target.constData()) != 0)
            return Failure(to);
        ::unlink(source.constData());
        return {};
    }
    if (::lstat(target.constData(), &info) == 0)
        return Failure(to, EEXIST);
    return ::rename(source.constData(), target.constData()) == 0 ? TransferStatus {} : Failure(to);
}

TransferStatus RemovePath(const QString& path)
{
    const QFileInfo entry(path);
    const QString name = entry.fileName();
    if (name.isEmpty() || name == u'.' || name == QStringLiteral(".."))
        return Failure(path, EINVAL);
    const Fd parent(OpenFolderPath(entry.absolutePath()));
    if (!parent.valid())
        return Failure(path);
    const int error = RemoveAt(parent.get(), Native(name).constData());
    return error == 0 ? TransferStatus {} : Failure(path, error);
}

std::int64_t TreeSize(const QString& path)
{
    struct stat info {};
    const QByteArray native = Native(path);
    if (::lstat(native.constData(), &info) != 0)
        return 0;
    if (S_ISREG(info.st_mode))
        return info.st_size;
    if (!S_ISDIR(info.st_mode))
        return 0;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(native.constData()), ::closedir);
    if (!dir)
        return 0;
    std::int64_t total = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            total += TreeSize(JoinNative(path, QFile::decodeName(entry->d_name)));
    }
    return total;
}

PathInfo InspectPath(const QString& path)
{
    struct stat info {};
    if (path.isEmpty() || ::lstat(Native(path).constData(), &info) != 0)
        return {};
    return { true, S_ISDIR(info.st_mode), static_cast<std::uint64_t>(info.st_dev),
        static_cast<std::uint64_t>(info.st_ino) };
}

bool PathIsGone(const QString& path)
{
    struct stat info {};
    if (::lstat(Native(path).constData(), &info) == 0)
        return false;
    return errno == ENOENT || errno == ENOTDIR;
}

bool FolderLiesWithin(const QString& folder, const PathInfo& tree)
{
    if (!tree.exists || !tree.isFolder)
        return false;
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    Fd at(OpenFolderPath(existing));
    while (!at.valid() && (errno == ENOENT || errno == ENOTDIR) && existing != QStringLiteral("/")) {
        existing = QFileInfo(existing).absolutePath();
        at.reset(OpenFolderPath(existing));
    }
    // Up through "..", which the system resolves from where the folder really
    // is, across mount points, to the root whose ".." is itself.
    struct stat info {};
    if (!at.valid() || ::fstat(at.get(), &info) != 0)
        return false;
    for (int depth = 0; depth < 4096; ++depth) {
        if (static_cast<std::uint64_t>(info.st_dev) == tree.device
            && static_cast<std::uint64_t>(info.st_ino) == tree.inode)
            return true;
        Fd up(::openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat above {};
        if (!up.valid() || ::fstat(up.get(), &above) != 0 || SameEntry(above, info))
            return false;
        at.reset(up.release());
        info = above;
    }
    return false;
}

} // namespace pictorn
