#include "browser/FileList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

namespace pictorn {

FolderListingModel::FolderListingModel(FolderListing& listing, QObject* parent)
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
    case Qt::DisplayRole:
        return listing_.name(index.row());
    case Qt::BackgroundRole:
        return selected ? QPalette().brush(QPalette::Highlight) : QVariant();
    case Qt::ForegroundRole:
        return selected ? QPalette().brush(QPalette::HighlightedText) : QVariant();
    default:
        return {};
    }
}

void FolderListingModel::resetFromListing()
{
    beginResetModel();
    endResetModel();
}

void FolderListingModel::entryChanged(int index)
{
    const QModelIndex changed = this->index(index);
    emit dataChanged(changed, changed);
}

FileList::FileList(QWidget* parent)
    : QListView(parent)
    , model_(listing_)
{
    setModel(&model_);
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(true); // keeps folders of many thousand names quick
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

bool FileList::setFolder(const QString& folderPath)
{
    const bool ok = listing_.read(folderPath, pattern_);
    model_.resetFromListing();
    return ok;
}

void FileList::setPattern(const QString& pattern)
{
    pattern_ = pattern;
}

void FileList::refresh()
{
    setFolder(listing_.folderPath());
}

void FileList::setSelected(int index, bool selected)
{
    if (index < 0 || index >= listing_.count())
        return;
    listing_.setSelected(index, selected);
    model_.entryChanged(index);
    emit entryClicked(listing_.currentIndex());
}

void FileList::setAllSelected(bool selected)
{
    listing_.setAllSelected(selected);
    if (listing_.count() > 0)
        emit model_.dataChanged(model_.index(0), model_.index(listing_.count() - 1));
}

void FileList::toggle(int index)
{
    listing_.setCurrentIndex(index);
    listing_.setSelected(index, !listing_.selected(index));
    model_.entryChanged(index);
    setCurrentIndex(model_.index(index));
    emit entryClicked(index);
}

void FileList::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        toggle(index.row());
        return;
    }
    QListView::mousePressEvent(event);
}

void FileList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && currentIndex().isValid()) {
        toggle(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace pictorn
