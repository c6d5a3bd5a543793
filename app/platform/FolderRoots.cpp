/*
 * Reads the mounts afresh on every call and keeps no list between calls, so the folder returned
 * for root 18 can change as shares come and go.
 */
#include "platform/FolderRoots.h"

#include <QDir>
#include <QStorageInfo>

namespace pictorn {
namespace {

bool IsNetworkFileSystem(const QByteArray& type)
{
    // The prefix test accepts nfs4 as well as nfs, while the other types must match exactly.
    return type.startsWith("nfs") || type == "cifs" || type == "smb3" || type == "smbfs" || type == "fuse.sshfs"
        || type == "9p" || type == "afs";
}

} // namespace

QStringList NetworkFolders()
{
    QStringList folders;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (IsNetworkFileSystem(volume.fileSystemType()))
            folders << volume.rootPath();
    }
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        // GVFS shares are subfolders here, not mounts of their own, so they are added separately
        // and come after the mounted volumes.
        const QDir gvfs(QString::fromLocal8Bit(runtime) + QStringLiteral("/gvfs"));
        for (const QString& share : gvfs.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            folders << gvfs.filePath(share);
    }
    return folders;
}

QString StartFolderForRoot(int root)
{
    switch (root) {
    case 17: return QStringLiteral("/");
    case 18: {
        const QStringList network = NetworkFolders();
        return network.isEmpty() ? QStringLiteral("/mnt") : network.constFirst();
    }
    default: return QDir::homePath();
    }
}

} // namespace pictorn
