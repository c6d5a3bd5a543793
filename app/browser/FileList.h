#pragma once

// File1: the list of the current folder's image files with simple multiple
// selection, where a click toggles one entry. It shows the browser model's
// listing and hands its clicks to the model.

#include <QAbstractListModel>
#include <QListView>

#include "base/FolderListing.h"

namespace pictorn {

class BrowserModel;

class FolderListingModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FolderListingModel(const FolderListing& listing, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void resetFromListing();
    // One entry's flag (its index) or every flag (-1) changed.
    void entriesChanged(int index);

private:
    const FolderListing& listing_;
};

class FileList final : public QListView {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    // Shows the model's listing and selection; a click toggles through it.
    void showModel(BrowserModel& browser);
    const FolderListing& listing() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toggle(int index);

    BrowserModel* browser_ = nullptr;
    FolderListingModel* model_ = nullptr;
};

} // namespace pictorn
