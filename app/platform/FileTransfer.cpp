#include "platform/FileTransfer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <QCryptographicHash>
#include <QFile>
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
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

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

int RemoveRecursively(const QByteArray& path);

// Locks the entry at path when nobody else holds it and it is still the
// entry at path; the descriptor holding the lock, or -1.
int LockEntry(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat held {};
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0
        || ::lstat(path.constData(), &named) != 0 || held.st_dev != named.st_dev
        || held.st_ino != named.st_ino) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes a part that no running copy holds (one a killed run left behind).
bool RemoveStalePart(const QByteArray& path)
{
    const int lock = LockEntry(path);
    if (lock < 0)
        return false;
    const bool removed = RemoveRecursively(path) == 0;
    ::close(lock);
    return removed;
}

// Creates the part for a target (a file, or a folder when folder is set) and
// locks it. The descriptor of a new file is left in writeFd. Fails with errno set.
PartFile ClaimPart(const QString& targetFolder, const QString& targetName, bool folder, int& writeFd)
{
    writeFd = -1;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = attempt < 2 ? PartName(targetName) : SparePartName(targetName);
        const QString path = JoinNative(targetFolder, name);
        const QByteArray native = Native(path);
        int fd = -1;
        const bool made = folder ? ::mkdir(native.constData(), 0700) == 0
                                 : (fd = ::open(native.constData(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600))
                >= 0;
        if (!made) {
            if (errno != EEXIST)
                return {};
            if (attempt == 0)
                RemoveStalePart(native);
            continue;
        }
        const int lock = LockEntry(native);
        if (lock >= 0) {
            writeFd = fd;
            return PartFile(path, lock);
        }
        // Taken over between creating and locking; whatever is there now is not ours.
        if (fd >= 0)
            ::close(fd);
    }
    errno = EEXIST;
    return {};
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
TransferStatus CopyData(int in, int out, const QString& source, const QString& target,
    std::int64_t base, const TransferProgress& progress)
{
    bool inKernel = true;
    std::vector<char> buffer;
    std::int64_t done = 0;
    for (;;) {
        ssize_t count = 0;
        if (inKernel) {
            count = ::copy_file_range(in, nullptr, out, nullptr, RangeChunk, 0);
            if (count < 0 && errno != EINTR
                && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP
                    || errno == EBADF || errno == EPERM)) {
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
TransferStatus CompareFiles(int first, int second, const QString& firstPath,
    const QString& secondPath)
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
            const ssize_t more = ::pread(second, right.data() + filled,
                static_cast<std::size_t>(got - filled), offset + filled);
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

// Copies one regular file's data, times, mode and user attributes into a
// descriptor already open for writing.
TransferStatus CopyOpenFile(const QString& source, int out, const QString& target,
    std::int64_t base, const CopyOptions& options)
{
    Fd in(::open(Native(source).constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        return Failure(source);
    struct stat info {};
    if (::fstat(in.get(), &info) != 0)
        return Failure(source);
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    TransferStatus status = CopyData(in.get(), out, source, target, base, options.progress);
    if (!status.ok())
        return status;
    if ((options.verify || options.durable) && ::fdatasync(out) != 0)
        return Failure(target);
    if (options.verify) {
        // Dropping the written pages makes the comparison read what is on the disk.
        ::posix_fadvise(out, 0, 0, POSIX_FADV_DONTNEED);
        const int reader = ::open(Native(target).constData(), O_RDONLY | O_CLOEXEC);
        if (reader < 0)
            return Failure(target);
        Fd readBack(reader);
        status = CompareFiles(in.get(), readBack.get(), source, target);
        if (!status.ok())
            return status;
    }
    CopyUserAttributes(in.get(), out);
    ::fchmod(out, info.st_mode & 07777);
    const struct timespec times[2] = { info.st_atim, info.st_mtim };
    ::futimens(out, times);
    return {};
}

TransferStatus CopyTree(const QString& source, const QString& target, std::int64_t& done,
    const CopyOptions& options);

TransferStatus CopyEntry(const QString& source, const QString& target, std::int64_t& done,
    const CopyOptions& options)
{
    struct stat info {};
    if (::lstat(Native(source).constData(), &info) != 0)
        return Failure(source);
    if (S_ISDIR(info.st_mode)) {
        if (::mkdir(Native(target).constData(), 0700) != 0)
            return Failure(target);
        return CopyTree(source, target, done, options);
    }
    if (S_ISLNK(info.st_mode)) {
        std::vector<char> link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4095) + 1);
        const ssize_t length = ::readlink(Native(source).constData(), link.data(), link.size() - 1);
        if (length < 0)
            return Failure(source);
        link[static_cast<std::size_t>(length)] = '\0';
        if (::symlink(link.data(), Native(target).constData()) != 0)
            return Failure(target);
        return {};
    }
    if (!S_ISREG(info.st_mode))
        return {}; // sockets, pipes and devices are not data to copy
    Fd out(::open(Native(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out.valid())
        return Failure(target);
    TransferStatus status = CopyOpenFile(source, out.get(), target, done, options);
    if (status.ok() && out.close() != 0)
        status = Failure(target);
    if (status.ok())
        done += info.st_size;
    return status;
}

TransferStatus CopyTree(const QString& source, const QString& target, std::int64_t& done,
    const CopyOptions& options)
{
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(Native(source).constData()), ::closedir);
    if (!dir)
        return Failure(source);
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        const TransferStatus status = CopyEntry(JoinNative(source, name), JoinNative(target, name),
            done, options);
        if (!status.ok())
            return status;
        errno = 0;
    }
    if (errno != 0)
        return Failure(source);
    struct stat info {};
    if (::stat(Native(source).constData(), &info) == 0)
        ::chmod(Native(target).constData(), info.st_mode & 07777);
    return {};
}

int RemoveRecursively(const QByteArray& path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ::unlink(path.constData()) == 0 ? 0 : errno;
    {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.constData()), ::closedir);
        if (!dir)
            return errno;
        while (const dirent* entry = ::readdir(dir.get())) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const int error = RemoveRecursively(path + '/' + entry->d_name);
            if (error != 0)
                return error;
        }
    }
    return ::rmdir(path.constData()) == 0 ? 0 : errno;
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

TransferStatus CopyFileToTemporary(const QString& source, const QString& targetFolder,
    const QString& targetName, const CopyOptions& options, PartFile& part)
{
    int writeFd = -1;
    part = ClaimPart(targetFolder, targetName, false, writeFd);
    if (part.empty())
        return Failure(targetFolder);
    Fd out(writeFd);
    TransferStatus status = CopyOpenFile(source, out.get(), part.path(), 0, options);
    if (status.ok() && out.close() != 0)
        status = Failure(part.path());
    if (!status.ok()) {
        out.reset();
        ::unlink(Native(part.path()).constData());
        part.release();
    }
    return status;
}

TransferStatus CopyTreeToTemporary(const QString& source, const QString& targetFolder,
    const QString& targetName, const CopyOptions& options, PartFile& part)
{
    int unused = -1;
    part = ClaimPart(targetFolder, targetName, true, unused);
    if (part.empty())
        return Failure(targetFolder);
    std::int64_t done = 0;
    const TransferStatus status = CopyTree(source, part.path(), done, options);
    if (!status.ok()) {
        RemoveRecursively(Native(part.path()));
        part.release();
    }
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
    const int error = RemoveRecursively(Native(path));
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
    if (path.isEmpty() || ::stat(Native(path).constData(), &info) != 0)
        return {};
    return { true, S_ISDIR(info.st_mode), static_cast<std::uint64_t>(info.st_dev),
        static_cast<std::uint64_t>(info.st_ino) };
}

std::uint64_t DeviceOf(const QString& folder)
{
    struct stat info {};
    if (::stat(Native(folder).constData(), &info) != 0)
        return 0;
    return static_cast<std::uint64_t>(info.st_dev);
}

} // namespace pictorn
