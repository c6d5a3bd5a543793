#include "fileops/TrashCommand.h"

#include <QApplication>

#include "base/BrowserContext.h"
#include "base/Paths.h"
#include "fileops/lib_FileCopy.h"
#include "platform/FileTransfer.h"
#include "platform/Prompt.h"
#include "platform/ShellBatch.h"

namespace pictorn {
namespace {

QString TrashResultText(int gone, int asked)
{
    QString text = QStringLiteral("%1個のファイルをごみ箱に入れました").arg(gone);
    if (gone < asked)
        text += QStringLiteral("\n%1個のファイルはごみ箱に入れませんでした").arg(asked - gone);
    return text;
}

} // namespace

void TrashSelectedFiles(BrowserContext& context, QWidget* parent)
{
    const FolderListing& listing = context.listing();
    const std::vector<int> selected = listing.selectedIndexes();
    if (selected.empty()) {
        CurrentPrompt().message(parent, QStringLiteral("ファイルが選択されていません"));
        return;
    }
    const auto answer = CurrentPrompt().message(parent, QStringLiteral("選択したファイルをごみ箱に入れますか？"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The paths are taken first: the listing is re-read at the end only.
    QStringList paths;
    for (int index : selected)
        paths << JoinPath(listing.folderPath(), listing.name(index));
    {
        // One progress window for the whole selection, whose cancel leaves the rest in place.
        ShellBatch batch(static_cast<int>(paths.size()));
        const ShellBatch::Entry inBatch(batch);
        for (const QString& path : paths)
            ShellDelete(nullptr, path, FofSimpleProgress | FofAllowUndo | FofNoConfirmation);
    }
    // The count is what left its place: a file deleted meanwhile is gone as
    // the user wanted, one kept by a cancel or a refusal is not.
    int gone = 0;
    for (const QString& path : paths) {
        if (PathIsGone(path))
            ++gone;
    }
    // The folder is read again and painted before the message, as after a
    // folder change; the window answers while it is read.
    context.model().listAgain();
    context.model().waitForListing();
    QApplication::restoreOverrideCursor();
    CurrentPrompt().message(parent, TrashResultText(gone, static_cast<int>(paths.size())));
}

} // namespace pictorn
