#include "actions/DownloadCommand.h"

#include <QPushButton>

#include "browser/FileList.h"
#include "browser/MAINFORM.h"
#include "fileops/lib_GetShortName.h"
#include "platform/Processes.h"
#include "platform/Prompt.h"

namespace pictorn {

void RunDownloadCommand(MAINFORM& form)
{
    const QString defaultUrl = QStringLiteral("http://");
    const auto url = CurrentPrompt().input(&form, QStringLiteral("URLを入力してください"), defaultUrl);
    if (!url || url->isEmpty() || *url == defaultUrl)
        return;

    // The address and the folder are arguments of their own: nothing the user
    // typed ever reaches a shell.
    const QString folder = ShortPathOf(form.controls().File1->listing().folderPath());
    const QString gleanix = FindProgram(QStringLiteral("gleanix"));
    if (!gleanix.isEmpty())
        StartInTerminal(gleanix, { *url, folder });

    CurrentPrompt().message(&form,
        QStringLiteral("ダウンロードが終了したら [OK] をクリックしてください。再表示します。"));
    form.RefreshCommand();
    form.controls().RePaintCmd->setEnabled(true);
}

} // namespace pictorn
