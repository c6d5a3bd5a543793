#include "fileops/FolderCommands.h"

#include <QDir>
#include <QFileInfo>

#include "base/BrowserContext.h"
#include "base/Paths.h"
#include "fileops/lib_FileCopy.h"
#include "platform/Prompt.h"
#include "platform/Volumes.h"

namespace pictorn {
namespace {

QString ParentFolder(const QString& folder)
{
    return SplitPath(folder.endsWith(u'/') && folder.size() > 1 ? folder.chopped(1) : folder).folder;
}

} // namespace

void CreateFolderCommand(BrowserContext& context, QWidget* parent)
{
    const auto name = CurrentPrompt().input(parent, QStringLiteral("新しく作成するフォルダ名を入力してください"));
    if (!name || name->isEmpty())
        return;
    // A name that exists, is invalid or may not be created is silently not created;
    // a name with a separator would create folders elsewhere, so it is not created either.
    if (!name->contains(u'/') && *name != QStringLiteral(".") && *name != QStringLiteral(".."))
        QDir().mkdir(JoinPath(context.model().folder(), *name));
    context.reloadFolderTree();
}

void DeleteFolderCommand(BrowserContext& context, QWidget* parent)
{
    const QString folder = context.model().folder();
    if (IsDriveRoot(folder))
        return;
    ShellDelete(parent, folder, FofAllowUndo);
    if (QFileInfo::exists(folder))
        return;
    context.showFolder(ParentFolder(folder));
}

void RenameFolderCommand(BrowserContext& context, QWidget* parent)
{
    const QString folder = context.model().folder();
    if (IsDriveRoot(folder))
        return;
    const auto name = CurrentPrompt().input(parent, QStringLiteral("新しいフォルダ名を入力してください"));
    if (!name || name->isEmpty())
        return;
    const QString parentFolder = ParentFolder(folder);
    const QString newPath = (parentFolder.endsWith(u'/') ? parentFolder : parentFolder + u'/') + *name;
    const bool taken = QFileInfo::exists(newPath);
    ShellRename(parent, folder, newPath, FofRenameOnCollision);
    if (QFileInfo::exists(folder))
        return;
    // On a taken name the shell chose another one; the parent folder then shows
    // the renamed folder, where the new path would show the other folder.
    context.showFolder(taken ? parentFolder : newPath);
}

} // namespace pictorn
