// The main window and the desktop's drag and drop: selected thumbnails are
// dragged out as files, and files dropped in are copied into the folder.

#include "browser/MAINFORM.h"

#include <algorithm>
#include <optional>

#include <QDrag>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "browser/PictureCanvas.h"
#include "base/ActionRules.h"
#include "base/Paths.h"
#include "fileops/CopyPanel.h"
#include "fileops/lib_FileCopy.h"
#include "platform/Prompt.h"
#include "platform/ShellBatch.h"
#include "platform/ShellOperations.h"

namespace pictorn {

void MAINFORM::dragSelection()
{
    const FolderListing& listing = model_.listing();
    // The press that began the drag toggled its thumbnail; the drag always
    // carries the thumbnail it started on.
    if (pressedCell_ && *pressedCell_ < listing.count() && !listing.selected(*pressedCell_)) {
        model_.setSelected(*pressedCell_, true);
        DrawCellFrame(*pressedCell_);
    }
    QList<QUrl> urls;
    QStringList paths;
    for (int index : listing.selectedIndexes()) {
        paths << JoinPath(listing.folderPath(), listing.name(index));
        urls << QUrl::fromLocalFile(paths.last());
    }
    if (urls.isEmpty())
        return;

    auto* data = new QMimeData;
    data->setUrls(urls); // text/uri-list, as file managers take it
    auto* drag = new QDrag(c_.Picture1);
    drag->setMimeData(data);
    const QString folder = listing.folderPath();
    const auto anyGone = [paths] {
        return std::any_of(paths.begin(), paths.end(), [](const QString& path) {
            const QFileInfo info(path);
            return !info.exists() && !info.isSymLink();
        });
    };
    // On X11 the drag returns as soon as the drop is sent, with the action the
    // target last agreed to; the target moves the files (or refuses them) only
    // after that, and the drag object lives until it has answered. Its end is
    // when the folder shows what the target really did.
    connect(drag, &QObject::destroyed, this, [this, folder, anyGone] {
        if (model_.listing().folderPath() == folder && anyGone())
            FolderChanged();
    });
    // Copy unless the user holds Shift (move), as between file managers.
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    // The Shift of a move is still down, or its release was taken by the
    // drag: either way it must not stop the painting that follows.
    model_.setShiftHeld(false);
    if (action == Qt::MoveAction || anyGone())
        FolderChanged(); // the files may have left the folder
    else
        PaintPage(); // the drag may have left the page unpainted
}

void MAINFORM::copyDroppedFiles(const QStringList& paths)
{
    const QString folder = c_.Dir1->path();
    int done = 0;
    {
        // One progress window, one replace answer and one cancel for all, as F1.
        ShellBatch batch(static_cast<int>(paths.size()));
        for (const QString& path : paths) {
            const ShellBatch::Entry inBatch(batch);
            // Only a file the shell really copied counts.
            if (ShellCopy(nullptr, path, JoinPath(folder, NameOfPath(path)), FofSimpleProgress) == 0)
                ++done;
        }
    }
    CurrentPrompt().message(this, CopyResultText(done, static_cast<int>(paths.size())));
    FolderChanged();
}

} // namespace pictorn
