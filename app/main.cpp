#include <QApplication>

#include "browser/MAINFORM.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pictorn"));
    pictorn::MAINFORM window;
    window.show();
    return QApplication::exec();
}
