#include "actions/DownloadCommand.h"

#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>

#include "base/BrowserContext.h"
#include "platform/ShortPath.h"
#include "platform/Processes.h"
#include "platform/Prompt.h"

namespace pictorn {
namespace {

// The download's console output in a window that closes on OK. A download
// still running then goes on, and its process ends with it.
void ShowOutputOf(QWidget* parent, std::unique_ptr<QProcess> process)
{
    if (!process)
        return;
    CurrentPrompt().programOutput(parent, QString::fromLatin1(ApplicationTitle), *process);
    if (process->state() == QProcess::NotRunning)
        return;
    QProcess* running = process.release();
    running->setParent(qApp);
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
}

} // namespace

void RunDownloadCommand(BrowserContext& context, QWidget* parent)
{
    const QString defaultUrl = QStringLiteral("http://");
    const auto url = CurrentPrompt().input(parent, QStringLiteral("URLを入力してください"), defaultUrl);
    if (!url || url->isEmpty() || *url == defaultUrl)
        return;

    // The address and the folder are arguments of their own: nothing the user
    // typed ever reaches a shell.
    const QString folder = ShortPathName(context.listing().folderPath());
    const QString gleanix = FindProgram(QStringLiteral("gleanix"));
    const QStringList arguments { *url, folder };
    if (!gleanix.isEmpty() && !StartInTerminal(gleanix, arguments)) {
        // No terminal would start: run it here and show what it writes.
        ShowOutputOf(parent, StartConsoleProgram(gleanix, arguments));
    } else {
        CurrentPrompt().message(parent,
            QStringLiteral("ダウンロードが終了したら [OK] をクリックしてください。再表示します。"));
    }
    context.model().refresh();
    context.model().waitForListing();
    // An empty folder leaves 再表示 unavailable after a refresh; the download
    // may have filled it.
    context.model().releaseRefresh();
}

} // namespace pictorn
