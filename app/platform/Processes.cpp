#include "platform/Processes.h"

#include <cerrno>
#include <ctime>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>

#include "platform/ProgramFolder.h"

#include <sys/wait.h>
#include <unistd.h>

namespace pictorn {
namespace {

// Starts a program apart from this one (it outlives Pictorn) and watches it
// for a moment: false when it could not start or ended in failure at once,
// as a terminal does that cannot open its window. A terminal that hands its
// window to a server and ends at once with success counts as started.
bool StartsAndStays(const QString& path, const QStringList& arguments)
{
    // Everything the children need is made before fork: after it, only calls
    // that are safe in a copy of a threaded program are made.
    std::vector<QByteArray> words { QFile::encodeName(path) };
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t watcher = ::fork();
    if (watcher < 0)
        return false;
    if (watcher == 0) {
        const pid_t started = ::fork();
        if (started < 0)
            ::_exit(1);
        if (started == 0) {
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        const timespec pause { 0, 50'000'000 };
        for (int i = 0; i < 20; ++i) {
            int status = 0;
            if (::waitpid(started, &status, WNOHANG) == started)
                ::_exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1);
            ::nanosleep(&pause, nullptr);
        }
        ::_exit(0); // still running: it goes on, adopted by the system
    }
    int status = 0;
    while (::waitpid(watcher, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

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
        QString name;
        QString runOption; // what comes before the program and its arguments
    };
    QList<Terminal> terminals;
    const QString desktops = qEnvironmentVariable("TERMINAL");
    if (!desktops.isEmpty())
        terminals.append({ desktops, QStringLiteral("-e") });
    terminals.append({ { QStringLiteral("x-terminal-emulator"), QStringLiteral("-e") },
        { QStringLiteral("gnome-terminal"), QStringLiteral("--") }, { QStringLiteral("konsole"), QStringLiteral("-e") },
        { QStringLiteral("xfce4-terminal"), QStringLiteral("-x") },
        { QStringLiteral("xterm"), QStringLiteral("-e") } });
    for (const Terminal& terminal : terminals) {
        const QString path = QStandardPaths::findExecutable(terminal.name);
        if (path.isEmpty())
            continue;
        QStringList command { terminal.runOption, program };
        command += arguments;
        if (StartsAndStays(path, command))
            return true;
    }
    return false;
}

std::unique_ptr<QProcess> StartConsoleProgram(const QString& program, const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(program, arguments);
    if (!process->waitForStarted())
        return nullptr;
    process->closeWriteChannel();
    return process;
}

} // namespace pictorn
