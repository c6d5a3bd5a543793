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

// The user's data folder of the XDG base directories: $XDG_DATA_HOME when it
// is an absolute path, else ~/.local/share.
QString DataHome()
{
    const QString configured = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    if (QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

// A fresh account may not have its data folder yet; the home Trash lives in it.
void MakeDataHome()
{
    const QString home = DataHome();
    if (QFileInfo::exists(home) || !QDir().mkpath(home))
        return;
    QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Where a trashed file may lie: the files folder of the home Trash, or of a
// volume's Trash ($topdir/.Trash/$uid or $topdir/.Trash-$uid).
bool InAcceptedTrash(const QString& trashed)
{
    if (!QDir::isAbsolutePath(trashed))
        return false;
    const QFileInfo entry(QDir::cleanPath(trashed));
    const QDir files = entry.dir();
    if (files.dirName() != QStringLiteral("files"))
        return false;
    const QString trash = QFileInfo(files.absolutePath()).absolutePath();
    const QString uid = QString::number(::getuid());
    const QFileInfo trashInfo(trash);
    return trash == DataHome() + QStringLiteral("/Trash")
        || trashInfo.fileName() == QStringLiteral(".Trash-") + uid
        || (trashInfo.fileName() == uid && QFileInfo(trashInfo.absolutePath()).fileName() == QStringLiteral(".Trash"));
}

// Takes a file back from where the Trash put it; false when it cannot.
bool PutBack(const QString& trashed, const QString& path)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(trashed).constData(), AT_FDCWD,
               QFile::encodeName(path).constData(), RENAME_NOREPLACE)
        == 0;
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
    MakeDataHome();
    errno = 0;
    QString trashed;
    if (QFile::moveToTrash(path, &trashed)) {
        if (!trashed.isEmpty() && !InAcceptedTrash(trashed)) {
            // Qt falls back to a Trash relative to the working folder when it
            // cannot make the user's: that is no Trash at all.
            const QString record = RecordOf(trashed);
            if (PutBack(trashed, path)) {
                QFile::remove(record);
                const QDir stray = QFileInfo(trashed).dir();
                QDir(stray.absolutePath() + QStringLiteral("/..")).rmdir(QStringLiteral("info"));
                QDir(stray.absolutePath() + QStringLiteral("/..")).rmdir(QStringLiteral("files"));
            }
            if (error)
                *error = NoUsableTrash;
            return false;
        }
        const QString record = RecordOf(trashed);
        if (trashed.isEmpty() || RecordComplete(record))
            return true;
        // Put the file back where it was rather than leave it unrestorable.
        const int reason = WhyRecordFailed(record);
        if (!PutBack(trashed, path))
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
