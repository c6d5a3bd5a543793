#pragma once

// The network folder button (Command8): shows a folder picked among the
// mounted network folders; the drive list keeps its drive, and the next time
// it gets the focus the view goes back to that drive.

class QWidget;

namespace pictorn {

class DriveList;
class FolderList;

// The picker belongs to owner.
void NetworkFolderCommand(DriveList& drives, FolderList& folders, QWidget* owner);

// Watches the drive list's focus for the way back.
void InstallNetworkReturn(DriveList& drives);

} // namespace pictorn
