#pragma once

// Dir1: the chain of folders from the root down to the current folder, then
// the current folder's subfolders, each a step further in. Double-click or
// Enter on a line opens that folder.

#include <QListWidget>

namespace pictorn {

class FolderList final : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    const QString& path() const { return path_; }

    // Opens the folder. A folder that cannot be read changes nothing and
    // gives false; opening the folder already shown reports no change.
    bool setPath(const QString& folder);

    // Lists the subfolders again, as they are now on disk.
    void refresh();

signals:
    // The path changed, by the user or by code.
    void pathChanged();

private:
    void rebuild();
    void openItem(QListWidgetItem* item);

    QString path_;
};

// The chain of folders from the root to the folder itself: "/a/b" gives "/", "/a", "/a/b".
QStringList FolderChain(const QString& folder);

// The subfolders that a folder list shows: not hidden, sorted without regard to case.
QStringList VisibleSubfolders(const QString& folder);

} // namespace pictorn
