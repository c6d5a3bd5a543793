#include "browser/MainFormContext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Numbers.h"
#include "base/Paging.h"
#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "browser/MAINFORM.h"
#include "fileops/AttributesPanel.h"

namespace pictorn {

MainFormContext::MainFormContext(MAINFORM& form)
    : BrowserContext(&form)
    , form_(form)
{
}

QString MainFormContext::currentFolder() const
{
    return form_.c_.Dir1->path();
}

FolderListing& MainFormContext::listing()
{
    return form_.c_.File1->listing();
}

const FolderListing& MainFormContext::listing() const
{
    return form_.c_.File1->listing();
}

PageRange MainFormContext::pageRange() const
{
    return { BoxNumber(form_.c_.StartNo[0]->text()), BoxNumber(form_.c_.StartNo[1]->text()) };
}

QString MainFormContext::filePattern() const
{
    return form_.c_.File1->pattern();
}

void MainFormContext::setFilePattern(const QString& pattern)
{
    form_.c_.File1->setPattern(pattern);
}

QSize MainFormContext::largestWindowTwips() const
{
    const auto& maxsize = form_.c_.maxsize;
    return { static_cast<int>(NumericValue(maxsize[0]->text())),
        static_cast<int>(NumericValue(maxsize[1]->text())) };
}

bool MainFormContext::painting() const
{
    return form_.painting();
}

void MainFormContext::showFolder(const QString& folder)
{
    const MainFormControls& c = form_.c_;
    c.Dir1->setPath(folder);
    c.Dir1->refresh();
    c.File1->setFolder(c.Dir1->path());
    c.File1->refresh();
}

void MainFormContext::reloadFolderTree()
{
    form_.c_.Dir1->refresh();
}

void MainFormContext::listAgain()
{
    form_.FolderChanged();
}

void MainFormContext::refresh()
{
    form_.RefreshCommand();
}

void MainFormContext::refreshSoon()
{
    // As the refresh button's own command.
    form_.c_.RePaintCmd->setFocus();
    QMetaObject::invokeMethod(&form_, &MAINFORM::RefreshCommand, Qt::QueuedConnection);
}

void MainFormContext::allowRepaint()
{
    form_.c_.RePaintCmd->setEnabled(true);
}

void MainFormContext::paintPage()
{
    form_.PaintPage();
}

void MainFormContext::drawCellFrame(int index)
{
    form_.DrawCellFrame(index);
}

void MainFormContext::selectAll(bool selected)
{
    form_.SelectCommand(selected ? 0 : 1);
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
