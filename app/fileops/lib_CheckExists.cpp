/*
 * One QFileInfo lookup that follows links, so a dangling link counts as missing.
 */
#include "fileops/lib_CheckExists.h"

#include <QFileInfo>

namespace pictorn {

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace pictorn
