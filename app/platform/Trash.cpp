#include "platform/Trash.h"

#include <cerrno>

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace pictorn {

bool MoveToTrash(const QString& path, int* error)
{
    if (error)
        *error = 0;
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = ENOENT;
        return false;
    }
    // Trashing needs the right to remove the entry from its folder; asking
    // first gives a clearer reason than the failing rename would.
    const QString folder = QFileInfo(path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) {
        if (error)
            *error = errno;
        return false;
    }
    errno = 0;
    if (QFile::moveToTrash(path))
        return true;
    if (error)
        *error = errno != 0 ? errno : EIO;
    return false;
}

} // namespace pictorn
