/*
 * These helpers make raw POSIX calls on byte paths. Errors are not thrown: WriteBytes reports them
 * as false, ReadBytes leaves out what it could not read, and FillUp says nothing, so a test has to
 * check the outcome itself.
 */
#include "TrashTestSupport.h"

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pictorn::testing {

bool WriteBytes(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool whole = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    // close is called first so that the descriptor is released even after a short write.
    return ::close(fd) == 0 && whole;
}

QByteArray ReadBytes(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    char block[4096];
    for (ssize_t got; (got = ::read(fd, block, sizeof block)) > 0;)
        bytes.append(block, got);
    ::close(fd);
    return bytes;
}

bool Exists(const QByteArray& path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

QByteArray ParentPath(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // For "/a" the last slash is at 0 and left(0) would be empty, so the root is returned; "/a/b"
    // gives "/a".
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

void FillUp(const QByteArray& folder)
{
    const int fd = ::open((folder + "/filler").constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {}
    // The last partial block, byte by byte.
    while (::write(fd, "f", 1) > 0) {}
    ::close(fd);
}

} // namespace pictorn::testing
