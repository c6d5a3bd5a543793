#include "browser/MainFormContext.h"

#include <QPushButton>

#include "browser/FolderList.h"
#include "browser/MAINFORM.h"
#include "fileops/AttributesPanel.h"

namespace pictorn {

MainFormContext::MainFormContext(BrowserModel& model, MAINFORM& form)
    : BrowserContext(model)
    , form_(form)
{
}

void MainFormContext::showFolder(const QString& folder)
{
    FolderList& folders = *form_.c_.Dir1;
    // A new path is listed and painted by the folder list's change; the same
    // path is read again, as its content has changed.
    const QString before = folders.path();
    folders.setPath(folder);
    folders.refresh();
    if (folders.path() == before)
        model().readFolder(folders.path());
}

void MainFormContext::reloadFolderTree()
{
    form_.c_.Dir1->refresh();
}

void MainFormContext::refreshSoon()
{
    // As the refresh button's own command.
    form_.c_.RePaintCmd->setFocus();
    QMetaObject::invokeMethod(&form_, &MAINFORM::RefreshCommand, Qt::QueuedConnection);
}

void MainFormContext::showAttributes(const QString& path, const QString& caption)
{
    form_.c_.Frame1->showFor(path, caption);
}

void MainFormContext::saveSettings()
{
    form_.SaveSettings();
}

} // namespace pictorn
