#include "fileops/FolderCommands.h"

#include <QDir>
#include <QFileInfo>

#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "browser/MAINFORM.h"
#include "fileops/StringLib.h"
#include "fileops/lib_FileCopy.h"
#include "platform/Prompt.h"
#include "platform/Volumes.h"

namespace pictorn {
namespace {

// Shows the folder in the folder and file lists, as after choosing it.
void ShowFolder(MAINFORM& form, const QString& folder)
{
    MainFormControls& c = form.controls();
    c.Dir1->setPath(folder);
    c.Dir1->refresh();
    c.File1->setFolder(c.Dir1->path());
    c.File1->refresh();
}

QString ParentFolder(const QString& folder)
{
    return SplitPath(folder.endsWith(u'/') && folder.size() > 1 ? folder.chopped(1) : folder).folder;
}

} // namespace

void CreateFolderCommand(MAINFORM& form)
{
    MainFormControls& c = form.controls();
    const auto name = CurrentPrompt().input(&form, QStringLiteral("新しく作成するフォルダ名を入力してください"));
    if (!name || name->isEmpty())
        return;
    // A name that exists, is invalid or may not be created is silently not created;
    // a name with a separator would create folders elsewhere, so it is not created either.
    if (!name->contains(u'/') && *name != QStringLiteral(".") && *name != QStringLiteral(".."))
        QDir().mkdir(JoinPath(c.Dir1->path(), *name));
    c.Dir1->refresh();
}

void DeleteFolderCommand(MAINFORM& form)
{
    const QString folder = form.controls().Dir1->path();
    if (IsDriveRoot(folder))
        return;
    ShellDelete(&form, folder, FofAllowUndo);
    if (QFileInfo::exists(folder))
        return;
    ShowFolder(form, ParentFolder(folder));
}

void RenameFolderCommand(MAINFORM& form)
{
    const QString folder = form.controls().Dir1->path();
    if (IsDriveRoot(folder))
        return;
    const auto name = CurrentPrompt().input(&form, QStringLiteral("新しいフォルダ名を入力してください"));
    if (!name || name->isEmpty())
        return;
    const QString parent = ParentFolder(folder);
    const QString newPath = (parent.endsWith(u'/') ? parent : parent + u'/') + *name;
    const bool taken = QFileInfo::exists(newPath);
    ShellRename(&form, folder, newPath, FofRenameOnCollision);
    if (QFileInfo::exists(folder))
        return;
    // On a taken name the shell chose another one; the parent folder then shows
    // the renamed folder, where the new path would show the other folder.
    ShowFolder(form, taken ? parent : newPath);
}

} // namespace pictorn
