/*
 * Takes size and modification time from a single stat call, and gives the current time in the same
 * unit so the two can be compared.
 */
#include "platform/FileSnapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <QString>

namespace pictorn {

std::optional<FileSnapshot> SnapshotReadableFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // AT_EACCESS tests the effective user; without it the real user's rights would decide.
    if (::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode)
        || ::faccessat(AT_FDCWD, native.constData(), R_OK, AT_EACCESS) != 0)
        return std::nullopt;
    // 2 s and 5 ns become 2,000,000,005.
    return FileSnapshot { qint64(info.st_size),
        qint64(info.st_mtim.tv_sec) * NanosecondsPerSecond + info.st_mtim.tv_nsec };
}

qint64 NowNanoseconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

} // namespace pictorn
