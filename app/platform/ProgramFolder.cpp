/*
 * Picks the folder for the program's own files: the override if one is set, else the executable's
 * folder when it is writable and not an installed one, else a per-user configuration folder. The
 * choice is made anew on every call, so a new override counts at once.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace pictorn {
namespace {

// Built on first use, so no call can come before the string exists.
QString& OverrideFolder()
{
    static QString folder;
    return folder;
}

bool FolderIsWritable(const QString& folder)
{
    return !folder.isEmpty() && ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

} // namespace

bool IsInstalledFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    for (const QString& system : { QStringLiteral("/usr"), QStringLiteral("/opt") }) {
        // The added slash keeps a sibling such as /usrlocal from counting as /usr.
        if (clean == system || clean.startsWith(system + u'/'))
            return true;
    }
    // For /home/me/app/bin this looks in /home/me/app/share/applications.
    return QFileInfo::exists(
        QDir::cleanPath(clean + QStringLiteral("/../share/applications/org.pictorn.Pictorn.desktop")));
}

QString ExecutableFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString ProgramFolder()
{
    if (!OverrideFolder().isEmpty())
        return OverrideFolder();

    // Root may write into /usr/bin, but files left there outlive the package.
    const QString beside = ExecutableFolder();
    if (!IsInstalledFolder(beside) && FolderIsWritable(beside))
        return beside;

    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/pictorn");
    // Succeeds when the folder is already there, so repeated calls do no harm.
    QDir().mkpath(config);
    return config;
}

QString ProgramFolderFile(const QString& name)
{
    return QDir(ProgramFolder()).filePath(name);
}

void SetProgramFolderOverride(const QString& folder)
{
    OverrideFolder() = folder;
}

} // namespace pictorn
