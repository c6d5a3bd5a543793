/*
 * Hands a local path, turned into a file URL, to the desktop's opener.
 */
#include "actions/LinkOpen.h"

#include <QDesktopServices>
#include <QUrl>

namespace pictorn {

bool ShellOpen(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace pictorn
