#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace pictorn {
namespace {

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

QString ExecutableFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString ProgramFolder()
{
    if (!OverrideFolder().isEmpty())
        return OverrideFolder();

    const QString beside = ExecutableFolder();
    if (FolderIsWritable(beside))
        return beside;

    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/pictorn");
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
