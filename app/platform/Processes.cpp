#include "platform/Processes.h"

#include <array>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/ProgramFolder.h"

namespace pictorn {

QString FindProgram(const QString& name)
{
    const QFileInfo beside(QDir(ExecutableFolder()).filePath(name));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(name);
}

bool StartProgram(const QString& program, const QStringList& arguments)
{
    return !program.isEmpty() && QProcess::startDetached(program, arguments);
}

bool StartInTerminal(const QString& program, const QStringList& arguments)
{
    struct Terminal {
        const char* name;
        const char* runOption; // what comes before the program and its arguments
    };
    static constexpr std::array<Terminal, 5> terminals { {
        { "x-terminal-emulator", "-e" },
        { "gnome-terminal", "--" },
        { "konsole", "-e" },
        { "xfce4-terminal", "-x" },
        { "xterm", "-e" },
    } };
    for (const Terminal& terminal : terminals) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(terminal.name));
        if (path.isEmpty())
            continue;
        QStringList command { QString::fromLatin1(terminal.runOption), program };
        command += arguments;
        if (QProcess::startDetached(path, command))
            return true;
    }
    return false;
}

} // namespace pictorn
