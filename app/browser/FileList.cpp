/*
 * Shows a folder listing that lives in the browser model, without a copy of the names or selection
 * flags. Clicks and the space key go to the browser model through toggle; its signals then come
 * back to the list model, which tells the view what to read again. Until showModel has been called
 * there is no browser model, and input falls through to the plain list view.
 */
#include "browser/FileList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include "base/BrowserModel.h"

namespace pictorn {

FolderListingModel::FolderListingModel(const FolderListing& listing, QObject* parent)
    : QAbstractListModel(parent)
    , listing_(listing)
{
}

int FolderListingModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : listing_.count();
}

QVariant FolderListingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= listing_.count())
        return {};
    const bool selected = listing_.selected(index.row());
    switch (role) {
    case Qt::DisplayRole: return listing_.name(index.row());
    case Qt::BackgroundRole: return selected ? QPalette().brush(QPalette::Highlight) : QVariant();
    case Qt::ForegroundRole: return selected ? QPalette().brush(QPalette::HighlightedText) : QVariant();
    default: return {};
    }
}

// The listing has already changed when this runs, so nothing happens between the two calls; they
// make the view drop its row state and ask again.
void FolderListingModel::resetFromListing()
{
    beginResetModel();
    endResetModel();
}

void FolderListingModel::entriesChanged(int index)
{
    // With no rows, the last index would be -1 and the range below would have no valid ends.
    if (listing_.count() == 0)
        return;
    if (index < 0)
        emit dataChanged(this->index(0), this->index(listing_.count() - 1));
    else if (index < listing_.count())
        emit dataChanged(this->index(index), this->index(index));
}

FileList::FileList(QWidget* parent)
    : QListView(parent)
{
    // Qt's own selection stays off: the listing holds the flags, and data() paints selected rows
    // with the highlight colours.
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(true); // keeps folders of many thousand names quick
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void FileList::showModel(BrowserModel& browser)
{
    browser_ = &browser;
    model_ = new FolderListingModel(browser.listing(), this);
    setModel(model_);
    connect(&browser, &BrowserModel::listingChanged, model_, &FolderListingModel::resetFromListing);
    connect(&browser, &BrowserModel::selectionChanged, model_, &FolderListingModel::entriesChanged);
}

// Needs an earlier showModel, as browser_ is null before it.
const FolderListing& FileList::listing() const
{
    return browser_->listing();
}

// Moves the keyboard cursor to the entry first, so that a later space key acts on the entry last
// clicked.
void FileList::toggle(int index)
{
    setCurrentIndex(model_->index(index));
    browser_->listEntryClicked(index);
}

void FileList::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && browser_) {
        toggle(index.row());
        return;
    }
    QListView::mousePressEvent(event);
}

void FileList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && currentIndex().isValid() && browser_) {
        toggle(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace pictorn
