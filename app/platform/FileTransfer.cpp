#include "platform/FileTransfer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <QFile>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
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

// A fresh hidden name in the folder; short, so it fits whatever the real name's length.
QString RandomHiddenName()
{
    return QStringLiteral(".pictorn-%1.part")
        .arg(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFFull, 12, 16, QChar(u'0'));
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

// Creates a new file with a hidden random name in the folder.
Fd CreateTemporary(const QString& folder, QString& path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = JoinNative(folder, RandomHiddenName());
        const int fd = ::open(Native(path).constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return Fd(fd);
    }
    errno = EEXIST;
    return Fd();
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

TransferStatus CopyFileToTemporary(const QString& source, const QString& targetFolder,
    const CopyOptions& options, QString& tempPath)
{
    Fd out = CreateTemporary(targetFolder, tempPath);
    if (!out.valid())
        return Failure(targetFolder);
    TransferStatus status = CopyOpenFile(source, out.get(), tempPath, 0, options);
    if (status.ok() && out.close() != 0)
        status = Failure(tempPath);
    if (!status.ok()) {
        out.reset();
        ::unlink(Native(tempPath).constData());
        tempPath.clear();
    }
    return status;
}

TransferStatus CopyTreeToTemporary(const QString& source, const QString& targetFolder,
    const CopyOptions& options, QString& tempPath)
{
    bool made = false;
    for (int attempt = 0; attempt < 100 && !made; ++attempt) {
        tempPath = JoinNative(targetFolder, RandomHiddenName());
        made = ::mkdir(Native(tempPath).constData(), 0700) == 0;
        if (!made && errno != EEXIST)
            break;
    }
    if (!made) {
        const TransferStatus status = Failure(targetFolder);
        tempPath.clear();
        return status;
    }
    std::int64_t done = 0;
    const TransferStatus status = CopyTree(source, tempPath, done, options);
    if (!status.ok()) {
        RemoveRecursively(Native(tempPath));
        tempPath.clear();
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
