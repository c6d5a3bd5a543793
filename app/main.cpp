#include <QApplication>

#include "browser/MainWindow.h"
#include "ui/QtTranslations.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pictorn"));
    pictorn::InstallQtJapanese(app);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pictorn.Pictorn"));
    const auto window = pictorn::CreateMainWindow();
    window->show();
    return QApplication::exec();
}
