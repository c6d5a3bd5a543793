// Batches run by the copy panel: the replace question answered once for all
// and the progress window's cancel stopping the rest. Every file is checked by
// its contents afterwards. The shell's batches on their own are tested in
// tests/platform.

#include <map>
#include <set>
#include <utility>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "FileOpsTestSupport.h"
#include "MainFormDriver.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "browser/FileList.h"
#include "browser/MAINFORM.h"
#include "fileops/CopyPanel.h"
#include "platform/ShellBatch.h"

namespace pictorn {
namespace {

using testing::BatchButtons;
using testing::BatchCaptions;
using testing::ClickCancel;
using testing::EntriesOf;
using testing::FileChecksum;
using testing::PromptRecord;
using testing::ScriptedPrompt;
using testing::VisibleProgressWindow;

QString NameOf(int index)
{
    return QStringLiteral("img%1.jpg").arg(index);
}

class ShellBatchTest : public testing::AppTest {
protected:
    static quint64 put(const QString& folder, const QString& name, qsizetype size, int seed)
    {
        return testing::WritePatternFile(folder, name, size, seed);
    }

    // The window open on source with everything selected and destination first in the history.
    std::unique_ptr<MAINFORM> openOn(const QString& source, const QString& destination)
    {
        auto form = testing::OpenMainFormOn(programFolder(), source);
        testing::ControlsOf(*form).Combo2->addItem(destination);
        for (int i = 0; i < testing::ControlsOf(*form).File1->listing().count(); ++i)
            form->model().setSelected(i, true);
        return form;
    }

    // Opens the copy panel in the mode, executes it and waits until it has closed.
    static void runPanel(MAINFORM& form, CopyMode mode, int timeLimitMs = 20000)
    {
        testing::ControlsOf(form).Command2[static_cast<int>(mode)]->click();
        testing::ControlsOf(form).Command11[0]->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !testing::ControlsOf(form).Frame2->busy(); }, timeLimitMs));
    }
};

// ---------------------------------------------------------------------------
// The replace question through the copy panel: five files, three of them
// taken at the destination (img1, img2, img4).

struct ReplaceCase {
    const char* what;
    CopyMode mode;
    std::vector<QMessageBox::StandardButton> answers;
    // Per file img0 ... img4: 'c' copied, 'm' moved, 'k' kept where it was.
    const char* outcome;
    // The completion message: only what was really copied or moved counts.
    QString message;
};

TEST_F(ShellBatchTest, ReplaceAnswersHoldForTheRestOfTheBatch)
{
    const std::vector<ReplaceCase> cases {
        { "yes to all replaces the rest without asking", CopyMode::Copy, { QMessageBox::YesToAll }, "ccccc",
            QStringLiteral("5個のファイルを保存しました") },
        { "no to all keeps the rest without asking", CopyMode::Copy, { QMessageBox::NoToAll }, "ckkck",
            QStringLiteral("2個のファイルを保存しました\n3個のファイルはコピーしませんでした") },
        { "yes answers for its own file only", CopyMode::Copy, { QMessageBox::Yes, QMessageBox::NoToAll }, "cckck",
            QStringLiteral("3個のファイルを保存しました\n2個のファイルはコピーしませんでした") },
        { "cancel copies nothing more", CopyMode::Copy, { QMessageBox::Cancel }, "ckkkk",
            QStringLiteral("1個のファイルを保存しました\n4個のファイルはコピーしませんでした") },
        { "yes to all in a move", CopyMode::Move, { QMessageBox::YesToAll }, "mmmmm",
            QStringLiteral("5個のファイルを移動しました") },
        { "one no in a move keeps its file only", CopyMode::Move,
            { QMessageBox::No, QMessageBox::Yes, QMessageBox::Yes }, "mkmmm",
            QStringLiteral("4個のファイルを移動しました\n1個のファイルは移動しませんでした") },
        { "cancel in a move leaves the rest at the source", CopyMode::Move, { QMessageBox::Cancel }, "mkkkk",
            QStringLiteral("1個のファイルを移動しました\n4個のファイルは移動しませんでした") },
    };
    const std::set<int> taken { 1, 2, 4 };
    int row = 0;
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = tempPath(QStringLiteral("%1/photos").arg(row));
        const QString destination = tempPath(QStringLiteral("%1/dest").arg(row++));
        std::map<int, quint64> fresh;
        std::map<int, quint64> old;
        for (int i = 0; i < 5; ++i) {
            fresh[i] = put(source, NameOf(i), 3000 + i, i);
            if (taken.count(i))
                old[i] = put(destination, NameOf(i), 100 + i, 100 + i);
        }
        auto form = openOn(source, destination);
        ScriptedPrompt prompt;
        for (QMessageBox::StandardButton answer : c.answers)
            prompt.answer(answer);
        prompt.answer(QMessageBox::Ok);
        runPanel(*form, c.mode);

        ASSERT_EQ(prompt.records().size(), c.answers.size() + 1);
        for (std::size_t q = 0; q < c.answers.size(); ++q) {
            const PromptRecord& question = prompt.records()[q];
            EXPECT_EQ(question.text,
                QStringLiteral("「%1/%2」は既に存在します。\n置き換えますか？")
                    .arg(destination, NameOf(*std::next(taken.begin(), static_cast<long>(q)))));
            EXPECT_EQ(question.title,
                c.mode == CopyMode::Copy ? QStringLiteral("ファイルのコピー") : QStringLiteral("ファイルの移動"));
            EXPECT_EQ(question.buttons, BatchButtons);
            EXPECT_EQ(question.defaultButton, QMessageBox::No);
            EXPECT_EQ(question.buttonTexts, BatchCaptions);
        }
        EXPECT_EQ(prompt.records().back().text, c.message);

        QStringList expectedAtDestination;
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(NameOf(i).toStdString());
            const char outcome = c.outcome[i];
            const QString from = QDir(source).filePath(NameOf(i));
            const QString to = QDir(destination).filePath(NameOf(i));
            if (outcome == 'm')
                EXPECT_FALSE(QFileInfo::exists(from));
            else
                EXPECT_EQ(FileChecksum(from), fresh[i]);
            if (outcome != 'k')
                EXPECT_EQ(FileChecksum(to), fresh[i]);
            else if (taken.count(i))
                EXPECT_EQ(FileChecksum(to), old[i]);
            if (outcome != 'k' || taken.count(i))
                expectedAtDestination << NameOf(i);
        }
        EXPECT_EQ(EntriesOf(destination), expectedAtDestination);
    }
}

// The progress window of a copy that has run for a while: its cancel leaves
// the file in flight whole (copied or not at all) and copies nothing after it.
TEST_F(ShellBatchTest, CancellingTheCopyPanelsProgressWindowStopsTheRest)
{
    const QString source = tempPath(QStringLiteral("photos"));
    const QString destination = tempPath(QStringLiteral("dest"));
    std::map<int, quint64> fresh;
    for (int i = 0; i < 10; ++i)
        fresh[i] = put(source, NameOf(i), 200000 + i, i);
    const quint64 old0 = put(destination, NameOf(0), 100, 100);
    const quint64 old5 = put(destination, NameOf(5), 105, 105);
    auto form = openOn(source, destination);

    // The batch's window shows with its first file; once the first question
    // is answered, the window is cancelled as soon as the panel lets it work.
    const testing::BatchWindowAtOnce windowAtOnce;
    ScriptedPrompt prompt;
    QTimer watcher;
    prompt.onMessage = [&](const PromptRecord& record) {
        if (record.buttons.testFlag(QMessageBox::YesToAll))
            watcher.start(0);
    };
    prompt.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    QString title;
    QString label;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QProgressDialog* window = VisibleProgressWindow();
        if (window && title.isEmpty()) {
            title = window->windowTitle();
            label = window->labelText();
            EXPECT_TRUE(ClickCancel(*window));
        }
    });
    runPanel(*form, CopyMode::Copy);
    watcher.stop();

    EXPECT_EQ(title, QStringLiteral("ファイルのコピー"));
    EXPECT_TRUE(label.startsWith(QStringLiteral("コピーしています...\n"))) << label.toStdString();
    EXPECT_TRUE(label.endsWith(QStringLiteral(" / 10"))) << label.toStdString();
    // One question, none for the taken img5 after the cancel.
    ASSERT_EQ(prompt.records().size(), 2u);
    EXPECT_EQ(VisibleProgressWindow(), nullptr);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(FileChecksum(QDir(source).filePath(NameOf(i))), fresh[i]) << i;
    const quint64 first = FileChecksum(QDir(destination).filePath(NameOf(0)));
    EXPECT_TRUE(first == old0 || first == fresh[0]);
    // The message counts the file in flight only if it arrived, and none after the cancel.
    EXPECT_EQ(prompt.records().back().text,
        first == fresh[0] ? QStringLiteral("1個のファイルを保存しました\n9個のファイルはコピーしませんでした")
                          : QStringLiteral("0個のファイルを保存しました\n10個のファイルはコピーしませんでした"));
    EXPECT_EQ(FileChecksum(QDir(destination).filePath(NameOf(5))), old5);
    EXPECT_EQ(EntriesOf(destination), (QStringList { NameOf(0), NameOf(5) }));
}

} // namespace
} // namespace pictorn
