#include "browser/NetworkFolder.h"

#include <QEvent>

#include "browser/DriveList.h"
#include "browser/FolderList.h"
#include "platform/Volumes.h"
#include "ui/FolderPicker.h"

namespace pictorn {
namespace {

// Goes back to the drive list's drive when the list next gets the focus,
// once a network folder has been shown.
class NetworkReturn final : public QObject {
public:
    explicit NetworkReturn(DriveList& drives)
        : QObject(&drives)
        , drives_(drives)
    {
        drives.installEventFilter(this);
    }

    void arm() { armed_ = true; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn || !armed_)
            return false;
        armed_ = false;
        emit drives_.driveChosen(drives_.drive());
        return false;
    }

private:
    DriveList& drives_;
    bool armed_ = false;
};

} // namespace

void NetworkFolderCommand(DriveList& drives, FolderList& folders, QWidget* owner)
{
    const QString folder = BrowseFolder(owner, QStringLiteral("ネットワークフォルダを指定して下さい"),
        QString::number(RootNetwork));
    if (folder.isEmpty())
        return;
    // Showing the folder makes the drive list follow it and remember it as its
    // volume's current folder; the drive shown and the folders remembered are
    // put back, so that the way back leads where the user came from.
    const QString drive = drives.drive();
    const QString networkVolume = VolumeOf(folder).rootPath;
    const QString driveFolder = drives.currentFolderOf(drive);
    const QString volumeFolder = drives.currentFolderOf(networkVolume);
    folders.setPath(folder);
    drives.rememberFolder(volumeFolder);
    drives.rememberFolder(driveFolder);
    drives.showVolumeOf(drive);
    for (QObject* child : drives.children()) {
        if (auto* back = dynamic_cast<NetworkReturn*>(child))
            back->arm();
    }
}

void InstallNetworkReturn(DriveList& drives)
{
    new NetworkReturn(drives);
}

} // namespace pictorn
