/*
 * Gives the file tests repeatable bytes and sorted folder listings, and two guards that change the
 * environment or the mounts for their own lifetime and undo it in their destructors.
 */
#include "FileOpsTestSupport.h"

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>

#include <sys/mount.h>

namespace pictorn::testing {

QByteArray PatternBytes(qsizetype size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 2166136261u ^ static_cast<quint32>(seed);
    for (qsizetype i = 0; i < size; ++i) {
        // The state wraps at 32 bits. Its top byte is used because the low bits of such a sequence
        // repeat after a few steps.
        state = state * 1664525u + 1013904223u;
        bytes[i] = static_cast<char>(state >> 24);
    }
    return bytes;
}

QStringList EntriesOf(const QString& folder)
{
    // A missing folder gives an empty list too, so an empty result does not prove that the folder
    // exists.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Name);
}

// An unset variable and an empty one both read as empty, so hadPrevious_ tells them apart for the
// destructor.
PrivateTrash::PrivateTrash(const QString& dataHome)
    : dataHome_(dataHome)
    , previous_(qgetenv("XDG_DATA_HOME"))
    , hadPrevious_(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
{
    QDir().mkpath(dataHome);
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
}

PrivateTrash::~PrivateTrash()
{
    if (hadPrevious_)
        qputenv("XDG_DATA_HOME", previous_);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString PrivateTrash::filesFolder() const
{
    return dataHome_ + QStringLiteral("/Trash/files");
}

QString PrivateTrash::infoFolder() const
{
    return dataHome_ + QStringLiteral("/Trash/info");
}

TmpfsMount::TmpfsMount(const QString& folder, const QString& size, bool readOnly)
    : folder_(folder)
{
    QDir().mkpath(folder);
    const QByteArray options = "size=" + size.toLatin1() + ",mode=0777";
    const unsigned long flags = readOnly ? MS_RDONLY : 0;
    // A failed mount does not throw; callers have to check mounted() before using the folder.
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", flags, options.constData()) == 0)
        mounted_ = true;
    else
        error_ = QString::fromLocal8Bit(std::strerror(errno));
}

bool TmpfsMount::remountReadOnly()
{
    return mounted_
        && ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

TmpfsMount::~TmpfsMount()
{
    // MNT_DETACH takes the mount off the folder even while a file in it is open.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

} // namespace pictorn::testing
