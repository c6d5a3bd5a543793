/*
 * Makes an existing path absolute, resolving relative ones against the working directory.
 */
#include "platform/ShortPath.h"

#include <QFileInfo>

namespace pictorn {

QString ShortPathName(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    // A dangling symbolic link also yields empty.
    if (!info.exists())
        return {};
    return info.absoluteFilePath();
}

} // namespace pictorn
