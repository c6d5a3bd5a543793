#include <QApplication>

#include "browser/MAINFORM.h"
#include "core/QtTranslations.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pictorn"));
    pictorn::InstallQtJapanese(app);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pictorn.Pictorn"));
    pictorn::MAINFORM window;
    window.show();
    return QApplication::exec();
}
