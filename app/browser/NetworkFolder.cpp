#include "browser/NetworkFolder.h"

#include <QEvent>

#include "browser/DriveList.h"
#include "browser/FolderList.h"
#include "platform/Volumes.h"
#include "ui/FolderPicker.h"

namespace pictorn {
namespace {

const QString NetworkMarker = QStringLiteral("NET");

class NetworkReturn final : public QObject {
public:
    explicit NetworkReturn(DriveList& drives)
        : QObject(&drives)
        , drives_(drives)
    {
        drives.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        if (drives_.property("Tag").toString() != NetworkMarker)
            return false;
        emit drives_.driveChosen(drives_.drive());
        drives_.setProperty("Tag", QString());
        return false;
    }

private:
    DriveList& drives_;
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
    drives.setProperty("Tag", NetworkMarker);
}

void InstallNetworkReturn(DriveList& drives)
{
    new NetworkReturn(drives);
}

} // namespace pictorn
