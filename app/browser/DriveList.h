#pragma once

// Drive1: the mounted volumes, each shown by its root path and name. It
// remembers the last folder seen on each volume, as a drive's current folder.

#include <QComboBox>
#include <QHash>

namespace pictorn {

class DriveList final : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    // The root path of the volume shown.
    QString drive() const;

    // Shows the volume that holds the path, without raising driveChosen.
    void showVolumeOf(const QString& path);

    // Records the folder as its volume's current folder.
    void rememberFolder(const QString& folder);

    // The volume's current folder: the last one seen there, else its root.
    QString currentFolderOf(const QString& root) const;

    void reloadVolumes();

signals:
    // The user picked a volume.
    void driveChosen(const QString& root);

protected:
    // Page Up and Page Down turn the grid's pages, which the window does
    // before the key reaches the list; the list does not also change the
    // drive on them (it has the focus when the window opens).
    void keyPressEvent(QKeyEvent* event) override;

private:
    QHash<QString, QString> currentFolders_;
};

} // namespace pictorn
