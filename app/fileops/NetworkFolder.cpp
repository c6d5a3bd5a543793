#include "fileops/NetworkFolder.h"

#include <QEvent>

#include "browser/DriveList.h"
#include "browser/FolderList.h"
#include "browser/MAINFORM.h"
#include "fileops/lib_APIDialog.h"
#include "platform/Volumes.h"

namespace pictorn {
namespace {

const QString NetworkMarker = QStringLiteral("NET");

class NetworkReturn final : public QObject {
public:
    explicit NetworkReturn(MAINFORM& form)
        : QObject(&form)
        , form_(form)
    {
        form.controls().Drive1->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        DriveList* drives = form_.controls().Drive1;
        if (drives->property("Tag").toString() != NetworkMarker)
            return false;
        emit drives->driveChosen(drives->drive());
        drives->setProperty("Tag", QString());
        return false;
    }

private:
    MAINFORM& form_;
};

} // namespace

void NetworkFolderCommand(MAINFORM& form)
{
    MainFormControls& c = form.controls();
    const QString folder = BrowseFolder(&form, QStringLiteral("ネットワークフォルダを指定して下さい"),
        QString::number(RootNetwork));
    if (folder.isEmpty())
        return;
    // Showing the folder makes the drive list follow it and remember it as its
    // volume's current folder; the drive shown and the folders remembered are
    // put back, so that the way back leads where the user came from.
    const QString drive = c.Drive1->drive();
    const QString networkVolume = VolumeOf(folder).rootPath;
    const QString driveFolder = c.Drive1->currentFolderOf(drive);
    const QString volumeFolder = c.Drive1->currentFolderOf(networkVolume);
    c.Dir1->setPath(folder);
    c.Drive1->rememberFolder(volumeFolder);
    c.Drive1->rememberFolder(driveFolder);
    c.Drive1->showVolumeOf(drive);
    c.Drive1->setProperty("Tag", NetworkMarker);
}

void InstallNetworkReturn(MAINFORM& form)
{
    new NetworkReturn(form);
}

} // namespace pictorn
