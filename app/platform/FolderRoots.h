#pragma once

#include <QString>
#include <QStringList>

namespace pictorn {

// The folder a folder picker opens on for a root number: 0 the home folder,
// 17 "/", 18 the first mounted network folder (NFS, SMB/CIFS, SSHFS, GVFS),
// or /mnt when none is mounted.
QString StartFolderForRoot(int root);

// The mount points of network file systems, GVFS shares included.
QStringList NetworkFolders();

} // namespace pictorn
