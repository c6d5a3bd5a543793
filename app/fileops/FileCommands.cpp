/*
 * Connects the main window's file buttons to the command functions that carry them out, and
 * installs the two event-driven helpers, the panel drag and the return from a network folder. No
 * state is kept here: each handler passes the window on to its command.
 */
#include "fileops/FileCommands.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

#include "browser/MAINFORM.h"
#include "fileops/AttributesPanel.h"
#include "fileops/CopyPanel.h"
#include "fileops/FolderCommands.h"
#include "fileops/NetworkFolder.h"
#include "fileops/PanelDrag.h"
#include "fileops/TrashCommand.h"

namespace pictorn {

// The controls must already exist, since their pointers are used at once. Call it once per window:
// a second call would add a second set of connections, and each click would run its command twice.
void ConnectFileCommands(MAINFORM& form)
{
    MainFormControls& c = form.controls();
    // The lambdas copy this pointer, as they outlive the call. The window is also the context
    // object, so Qt drops the connections when it is destroyed.
    MAINFORM* window = &form;

    QObject::connect(c.Command2[0], &QPushButton::clicked, window, [window] { OpenCopyPanel(*window, CopyMode::Copy); });
    QObject::connect(c.Command2[1], &QPushButton::clicked, window, [window] { OpenCopyPanel(*window, CopyMode::Move); });
    QObject::connect(c.Command9, &QPushButton::clicked, window, [window] { BrowseCopyDestination(*window); });
    QObject::connect(c.Command11[0], &QPushButton::clicked, window, [window] { ExecuteCopyPanel(*window); });
    QObject::connect(c.Command11[1], &QPushButton::clicked, window, [window] { CloseCopyPanel(*window); });

    QObject::connect(c.Command3, &QToolButton::clicked, window, [window] { TrashSelectedFiles(*window); });

    QObject::connect(c.Command7[0], &QPushButton::clicked, window, [window] { CreateFolderCommand(*window); });
    QObject::connect(c.Command7[1], &QPushButton::clicked, window, [window] { DeleteFolderCommand(*window); });
    QObject::connect(c.Command7[2], &QPushButton::clicked, window, [window] { RenameFolderCommand(*window); });

    QObject::connect(c.Command10[0], &QPushButton::clicked, window, [window] { ApplyAttrPanel(*window); });
    QObject::connect(c.Command10[1], &QPushButton::clicked, window, [window] { HideAttrPanel(*window); });
    InstallPanelDrag(form);

    QObject::connect(c.Command8, &QToolButton::clicked, window, [window] { NetworkFolderCommand(*window); });
    InstallNetworkReturn(form);
}

} // namespace pictorn
