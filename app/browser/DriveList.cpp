/*
 * Fills a combo box with the mounted volumes, keeping the root path as item data behind the label,
 * so lookups do not depend on volume names. User picks leave through driveChosen, while changes
 * made by code are silent. A separate hash maps volume roots to last folders and survives a
 * reload.
 */
#include "browser/DriveList.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include "platform/Volumes.h"

namespace pictorn {

DriveList::DriveList(QWidget* parent)
    : QComboBox(parent)
{
    reloadVolumes();
    connect(this, &QComboBox::activated, this, [this](int index) { emit driveChosen(itemData(index).toString()); });
}

void DriveList::reloadVolumes()
{
    const QSignalBlocker blocker(this);
    // Read before clear(), which empties the current item. If that volume is gone, the first one
    // added stays shown.
    const QString shown = drive();
    clear();
    for (const Volume& volume : MountedVolumes()) {
        const QString label = volume.name.isEmpty() ? volume.rootPath
                                                    : QStringLiteral("%1 [%2]").arg(volume.rootPath, volume.name);
        addItem(label, volume.rootPath);
    }
    const int index = findData(shown);
    if (index >= 0)
        setCurrentIndex(index);
}

QString DriveList::drive() const
{
    return currentData().toString();
}

void DriveList::showVolumeOf(const QString& path)
{
    const QString root = VolumeOf(path).rootPath;
    int index = findData(root);
    // A volume mounted since the last reload is missing from the list, so it is read again once;
    // if still unknown, the shown drive stays.
    if (index < 0) {
        reloadVolumes();
        index = findData(root);
    }
    if (index >= 0) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
    }
}

void DriveList::rememberFolder(const QString& folder)
{
    currentFolders_.insert(VolumeOf(folder).rootPath, folder);
}

void DriveList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

QString DriveList::currentFolderOf(const QString& root) const
{
    return currentFolders_.value(root, root);
}

} // namespace pictorn
