// A copy or move batch run in a process of its own, so that a test can kill
// it between two files or in the middle of one.
// Usage: platform_batch_child copy|move <target folder> [--step] <source>...
// After each file it prints "done <n> <result>"; with --step it then waits for
// a line on standard input before it goes on with the next file.

#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "fileops/lib_FileCopy.h"
#include "platform/Prompt.h"

namespace {

// Says nothing to anybody: every message goes to standard error and is
// answered with its default.
class QuietPrompt final : public pictorn::Prompt {
public:
    QMessageBox::StandardButton message(QWidget*, const QString& text, QMessageBox::StandardButtons,
        QMessageBox::StandardButton defaultButton, const QString&, QMessageBox::Icon,
        const pictorn::ButtonTexts&) override
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return defaultButton == QMessageBox::NoButton ? QMessageBox::Ok : defaultButton;
    }
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> openFile(QWidget*, const pictorn::FileDialogRequest&) override { return {}; }
    std::optional<QString> saveFile(QWidget*, const pictorn::FileDialogRequest&) override { return {}; }
    std::optional<QString> folder(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QColor> colour(QWidget*, const QColor&) override { return {}; }
    void programOutput(QWidget*, const QString&, QProcess&) override {}
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 3)
        return 2;
    const bool move = arguments.takeFirst() == QStringLiteral("move");
    const QDir target(arguments.takeFirst());
    const bool step = arguments.removeAll(QStringLiteral("--step")) > 0;

    QuietPrompt prompt;
    pictorn::SetPrompt(&prompt);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& source = arguments[i];
        const QString destination = target.filePath(QFileInfo(source).fileName());
        const int flags = pictorn::FofSimpleProgress | pictorn::FofNoConfirmation;
        const int result = move ? pictorn::ShellMove(nullptr, source, destination, flags)
                                : pictorn::ShellCopy(nullptr, source, destination, flags);
        std::printf("done %d %d\n", static_cast<int>(i + 1), result);
        std::fflush(stdout);
        char line[16];
        if (step && i + 1 < arguments.size() && !std::fgets(line, sizeof line, stdin))
            return 1;
    }
    return 0;
}
