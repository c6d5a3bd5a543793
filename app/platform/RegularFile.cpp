#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace pictorn {

std::unique_ptr<QFile> OpenRegularFile(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    // O_NONBLOCK lets the open of a FIFO return instead of waiting for a
    // writer; what it opened is then looked at, never read, unless regular.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat opened {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    return AdoptForReading(fd);
}

std::unique_ptr<QFile> AdoptForReading(int fd)
{
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

QString NameOfOpenFile(const QFile& file)
{
    const int fd = file.handle();
    return fd < 0 ? QString() : QStringLiteral("/proc/self/fd/%1").arg(fd);
}

} // namespace pictorn
