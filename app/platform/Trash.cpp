#include "platform/Trash.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdio.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace pictorn {

namespace {

// The record of a trashed file, beside the Trash's files folder.
QString RecordOf(const QString& trashed)
{
    const QFileInfo info(trashed);
    return QDir(info.absolutePath() + QStringLiteral("/../info")).absoluteFilePath(info.fileName() + QStringLiteral(".trashinfo"));
}

// A record that a full disk cut short names no original place: the file
// could never be restored from it.
bool RecordComplete(const QString& record)
{
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    return text.startsWith("[Trash Info]\n") && text.contains("\nPath=") && text.contains("\nDeletionDate=")
        && text.endsWith('\n');
}

int WhyRecordFailed(const QString& record)
{
    struct statvfs info {};
    const bool full = ::statvfs(QFile::encodeName(QFileInfo(record).absolutePath()).constData(), &info) == 0
        && info.f_bavail == 0;
    return full ? ENOSPC : EIO;
}

} // namespace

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
    QString trashed;
    if (QFile::moveToTrash(path, &trashed)) {
        const QString record = RecordOf(trashed);
        if (trashed.isEmpty() || RecordComplete(record))
            return true;
        // Put the file back where it was rather than leave it unrestorable.
        const int reason = WhyRecordFailed(record);
        if (::renameat2(AT_FDCWD, QFile::encodeName(trashed).constData(), AT_FDCWD,
                QFile::encodeName(path).constData(), RENAME_NOREPLACE)
            != 0)
            return true; // it stays in the Trash, the one place it is now
        QFile::remove(record);
        if (error)
            *error = reason;
        return false;
    }
    if (error)
        *error = errno != 0 ? errno : EIO;
    return false;
}

} // namespace pictorn
