/*
 * Runs the download command against a real main form, with shell scripts standing in for the
 * terminal it would start. The fixture puts a recording script first on PATH and clears TERMINAL.
 * A test queues its prompt answers before calling RunDownloadCommand, which returns once they are
 * used up. What follows is checked from two sides: the arguments that reached the script, and the
 * form's listing, which must have picked up files added after it was opened.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "MainFormDriver.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "actions/DownloadCommand.h"
#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "base/BrowserContext.h"
#include "browser/MAINFORM.h"
#include "browser/PictureCanvas.h"
#include "platform/ProgramFolder.h"

namespace pictorn {
namespace {

class DownloadCommandTest : public testing::AppTest {
protected:
    // Changes the environment of the whole test process, so what it saves here has to be put back
    // in TearDown.
    void SetUp() override
    {
        AppTest::SetUp();
        // A terminal that records what it was asked to run, first on PATH.
        const QString bin = tempPath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        record_ = tempPath(QStringLiteral("terminal-args.txt"));
        // The script writes to a .part file and then renames it within the same folder. The record
        // therefore appears in one step, and a reader that waits only for its existence cannot see
        // half the arguments.
        const QString script = writeFile(QStringLiteral("bin/x-terminal-emulator"),
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record_.toUtf8()
                + ".part\"\n"
                  "mv \""
                + record_.toUtf8() + ".part\" \"" + record_.toUtf8() + "\"\n");
        // Without the execute bit a search of PATH would pass the script over and could reach a
        // real terminal.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath_ = qgetenv("PATH");
        // The old PATH stays behind the new folder because the script itself needs mv.
        qputenv("PATH", QFile::encodeName(bin) + ":" + oldPath_);
        oldTerminal_ = qgetenv("TERMINAL");
        // A TERMINAL value from the developer's own session must not influence which terminal is
        // started.
        qunsetenv("TERMINAL");
    }

    void TearDown() override
    {
        qputenv("PATH", oldPath_);
        // An empty saved value means TERMINAL was unset or empty before the test; in both cases it
        // is left unset.
        if (!oldTerminal_.isEmpty())
            qputenv("TERMINAL", oldTerminal_);
        AppTest::TearDown();
    }

    // A terminal of that name first on PATH that cannot open its window.
    void failingTerminal(const QString& name)
    {
        const QString script = writeFile(QStringLiteral("bin/") + name,
            "#!/bin/sh\necho 'cannot open display' >&2\nexit 1\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Waits up to ten seconds for the script to finish. The check is EXPECT because ASSERT cannot
    // be used in a function that returns a value, so after a timeout the caller goes on to compare
    // whatever could be read.
    QStringList recordedArguments()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record_); }, 10000));
        // Skipping empty parts removes the piece after the last newline. An empty argument would
        // vanish in the same way.
        return QString::fromUtf8(readFile(record_)).split(u'\n', Qt::SkipEmptyParts);
    }

    QString record_;
    QByteArray oldPath_;
    QByteArray oldTerminal_;
};

TEST_F(DownloadCommandTest, StartsGleanixWithTheAddressAndFolderAsArgumentsThenRefreshes)
{
    // The blanks, the semicolon and the tilde would split or change this name if the arguments
    // passed through a shell.
    const QString folder = tempPath(QStringLiteral("my photos; rm -rf ~"));
    QDir().mkpath(folder);
    // The form is opened while the folder is still empty, so the picture saved below can enter the
    // listing only through a refresh.
    const auto window = testing::OpenMainFormOn(programFolder(), folder);
    MAINFORM& form = *window;
    // A picture that arrives while the user waits.
    QImage arrived(64, 48, QImage::Format_RGB32);
    arrived.fill(Qt::red);
    ASSERT_TRUE(arrived.save(QDir(folder).filePath(QStringLiteral("new.jpg")), "JPG"));
    QSignalSpy painted(&form, &MAINFORM::pagePainted);

    testing::ScriptedPrompt prompt;
    const QString url = QStringLiteral("http://127.0.0.1:9/page.html?a=1&b=\"2\"");
    prompt.answerText(url).answer(QMessageBox::Ok);
    RunDownloadCommand(form.context(), &form);

    ASSERT_EQ(prompt.records().size(), 2u);
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("URLを入力してください"));
    EXPECT_EQ(prompt.records()[0].defaultText, QStringLiteral("http://"));
    EXPECT_EQ(prompt.records()[1].text,
        QStringLiteral("ダウンロードが終了したら [OK] をクリックしてください。再表示します。"));
    EXPECT_EQ(prompt.records()[1].title, QStringLiteral("PICTORN"));
    // Exactly four entries: the folder with its blanks and the address with its & and quotes each
    // arrive as one argument.
    EXPECT_EQ(recordedArguments(),
        QStringList(
            { QStringLiteral("-e"), QDir(ExecutableFolder()).filePath(QStringLiteral("gleanix")), url, folder }));
    EXPECT_EQ(testing::ControlsOf(form).File1->listing().count(), 1) << "the view is refreshed";
    // The refreshed page is painted to its end, the new picture in it.
    ASSERT_TRUE(testing::WaitForPage(form));
    // Only the last signal is judged, so a page stopped earlier by the refresh does not fail the
    // test.
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_TRUE(painted.last().at(0).toBool()) << "the page was stopped";
    EXPECT_GT(testing::ControlsOf(form).Picture1->canvas().pixelColor(30, 20).red(), 200);
    EXPECT_TRUE(testing::ControlsOf(form).RePaintCmd->isEnabled());
}

TEST_F(DownloadCommandTest, ATerminalThatFailsAtOnceGivesWayToTheNext)
{
    // The recorder must move before failingTerminal writes its script under the old name. It still
    // works after the move because the path of the record is written into it in full.
    QFile::rename(tempPath(QStringLiteral("bin/x-terminal-emulator")), tempPath(QStringLiteral("bin/gnome-terminal")));
    failingTerminal(QStringLiteral("x-terminal-emulator"));
    const QString folder = tempPath(QStringLiteral("photos"));
    QDir().mkpath(folder);
    const auto window = testing::OpenMainFormOn(programFolder(), folder);

    testing::ScriptedPrompt prompt;
    const QString url = QStringLiteral("http://127.0.0.1:9/page.html");
    prompt.answerText(url).answer(QMessageBox::Ok);
    RunDownloadCommand(window->context(), window.get());
    // This terminal takes the command after "--", where x-terminal-emulator takes it after "-e".
    EXPECT_EQ(recordedArguments(),
        QStringList(
            { QStringLiteral("--"), QDir(ExecutableFolder()).filePath(QStringLiteral("gleanix")), url, folder }));
    EXPECT_EQ(prompt.records().back().text,
        QStringLiteral("ダウンロードが終了したら [OK] をクリックしてください。再表示します。"));
}

TEST_F(DownloadCommandTest, WithoutATerminalTheDownloadShowsItsOutputInAWindow)
{
    // Covers all five names, so a real terminal installed on the machine is hidden behind a
    // failing script. The recorder from SetUp is overwritten too.
    for (const char* name : { "x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal", "xterm" })
        failingTerminal(QString::fromLatin1(name));
    const QString folder = tempPath(QStringLiteral("photos"));
    QDir().mkpath(folder);
    const auto window = testing::OpenMainFormOn(programFolder(), folder);
    writeFile(QStringLiteral("photos/new.jpg"), "x");

    testing::ScriptedPrompt prompt;
    const QString url = QStringLiteral("http://127.0.0.1:9/page.html");
    // Only the address is queued: the second record is the output window, which needs no scripted
    // answer.
    prompt.answerText(url);
    RunDownloadCommand(window->context(), window.get());
    ASSERT_EQ(prompt.records().size(), 2u);
    const testing::PromptRecord& output = prompt.records()[1];
    EXPECT_EQ(output.kind, testing::PromptRecord::Kind::ProgramOutput);
    EXPECT_EQ(output.title, QStringLiteral("PICTORN"));
    EXPECT_TRUE(output.text.contains(url)) << "gleanix's own lines: " << output.text.toStdString();
    EXPECT_EQ(testing::ControlsOf(*window).File1->listing().count(), 1) << "the view is refreshed";
}

TEST_F(DownloadCommandTest, CancelEmptyOrDefaultStartNothing)
{
    MAINFORM form;
    // In order: the dialog cancelled, an empty text, and the default text confirmed unchanged.
    for (const std::optional<QString>& answer : { std::optional<QString>(), std::optional<QString>(QString()),
             std::optional<QString>(QStringLiteral("http://")) }) {
        testing::ScriptedPrompt prompt;
        prompt.answerText(answer);
        RunDownloadCommand(form.context(), &form);
        EXPECT_EQ(prompt.records().size(), 1u);
    }
    // Gives a terminal started by mistake time to write its record before its absence is checked.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(record_));
}

} // namespace
} // namespace pictorn
