#pragma once

// The network folder button (Command8): shows a folder picked among the
// mounted network folders; the drive list keeps its drive, and the next time
// it gets the focus the view goes back to that drive.

namespace pictorn {

class MAINFORM;

void NetworkFolderCommand(MAINFORM& form);

// Watches the drive list's focus for the way back.
void InstallNetworkReturn(MAINFORM& form);

} // namespace pictorn
