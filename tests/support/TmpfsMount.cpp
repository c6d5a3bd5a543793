/*
 * Mounts a tmpfs when constructed and detaches it when destroyed; a failed mount throws nothing
 * but leaves mounted_ false, with the system's reason in error_.
 */
#include "TmpfsMount.h"

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>

#include <sys/mount.h>

namespace pictorn::testing {

TmpfsMount::TmpfsMount(const QString& folder, const QString& size, bool readOnly, const char* mode)
    : folder_(QFile::encodeName(folder))
{
    QDir().mkpath(folder);
    // For "256k" and "0777" this gives size=256k,mode=0777.
    const QByteArray options = "size=" + size.toLatin1() + ",mode=" + mode;
    const unsigned long flags = readOnly ? MS_RDONLY : 0;
    if (::mount("tmpfs", folder_.constData(), "tmpfs", flags, options.constData()) == 0)
        mounted_ = true;
    else
        error_ = QString::fromLocal8Bit(std::strerror(errno));
}

bool TmpfsMount::remountReadOnly()
{
    return mounted_ && ::mount("tmpfs", folder_.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

TmpfsMount::~TmpfsMount()
{
    // MNT_DETACH takes the folder off the tree even while files on it are open.
    if (mounted_)
        ::umount2(folder_.constData(), MNT_DETACH);
}

} // namespace pictorn::testing
