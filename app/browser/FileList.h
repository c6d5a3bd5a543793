#pragma once

// File1: the list of the current folder's image files with simple multiple
// selection, where a click toggles one entry. It owns the FolderListing.

#include <QAbstractListModel>
#include <QListView>

#include "base/FolderListing.h"

namespace pictorn {

class FolderListingModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FolderListingModel(FolderListing& listing, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void resetFromListing();
    void entryChanged(int index);

private:
    FolderListing& listing_;
};

class FileList final : public QListView {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    FolderListing& listing() { return listing_; }
    const FolderListing& listing() const { return listing_; }

    // Re-reads the folder with the current pattern; every selection is cleared.
    bool setFolder(const QString& folderPath);
    void setPattern(const QString& pattern);
    const QString& pattern() const { return pattern_; }
    void refresh();

    // Changes one entry's selected flag. Like a click on it, this raises
    // entryClicked, which the main window's click handler answers.
    void setSelected(int index, bool selected);
    // Sets every entry's flag at once, without click events.
    void setAllSelected(bool selected);

signals:
    // An entry's selected flag was toggled or set; index is the current index.
    void entryClicked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toggle(int index);

    FolderListing listing_;
    FolderListingModel model_;
    QString pattern_;
};

} // namespace pictorn
