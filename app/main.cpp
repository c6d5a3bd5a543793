#include <cstdio>

#include <QApplication>

#include "base/StartArguments.h"
#include "base/Version.h"
#include "browser/MainWindow.h"
#include "platform/Prompt.h"
#include "ui/QtTranslations.h"

int main(int argc, char* argv[])
{
    // Help and version need no display, so the command line is read first.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const pictorn::StartArguments start = pictorn::ParseStartArguments(arguments);
    if (start.exitCode) {
        std::fputs(start.output.toLocal8Bit().constData(), stdout);
        std::fputs(start.errorOutput.toLocal8Bit().constData(), stderr);
        return *start.exitCode;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pictorn"));
    QApplication::setApplicationVersion(QString::fromLatin1(pictorn::PictornVersion));
    pictorn::InstallQtJapanese(app);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pictorn.Pictorn"));
    if (!start.problem.isEmpty())
        pictorn::CurrentPrompt().message(nullptr, start.problem, QMessageBox::Ok, QMessageBox::NoButton,
            pictorn::ApplicationTitle, QMessageBox::Warning);
    const auto window = pictorn::CreateMainWindow(start.folder, start.files);
    window->show();
    return QApplication::exec();
}
