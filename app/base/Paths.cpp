/*
 * Splits and joins paths as plain text; only FileExists looks at the disk.
 */
#include "base/Paths.h"

#include <QFileInfo>

namespace pictorn {

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

PathParts SplitPath(const QString& path)
{
    PathParts parts;
    // Without a separator this is -1, which leaves the folder empty and the whole path as the
    // name.
    const qsizetype separator = path.lastIndexOf(u'/');
    parts.folder = path.left(separator + 1);
    parts.name = path.mid(separator + 1);
    const qsizetype dot = parts.name.indexOf(u'.');
    if (dot >= 0) {
        parts.extension = parts.name.mid(dot);
        parts.name.truncate(dot);
    }
    return parts;
}

QString JoinPath(const QString& folder, const QString& name)
{
    // A slash added here would turn a relative name into one at the root.
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

} // namespace pictorn
