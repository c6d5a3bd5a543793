// Batches of shell calls: the replace question answered once for all, a
// cancel that stops the rest, and the progress window's own cancel, through
// the copy panel and through the shell directly. Every file is checked by its
// contents afterwards.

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
#include "fileops/lib_FileCopy.h"
#include "platform/ShellBatch.h"

namespace pictorn {
namespace {

using testing::ClickCancel;
using testing::EntriesOf;
using testing::FileChecksum;
using testing::PromptRecord;
using testing::ScriptedPrompt;
using testing::VisibleProgressWindow;

constexpr QMessageBox::StandardButtons BatchButtons = QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No
    | QMessageBox::NoToAll | QMessageBox::Cancel;

const ButtonTexts BatchCaptions {
    { QMessageBox::Yes, QStringLiteral("はい(&Y)") },
    { QMessageBox::YesToAll, QStringLiteral("すべてはい(&A)") },
    { QMessageBox::No, QStringLiteral("いいえ(&N)") },
    { QMessageBox::NoToAll, QStringLiteral("すべていいえ(&O)") },
    { QMessageBox::Cancel, QStringLiteral("キャンセル(&C)") },
};

QString NameOf(int index)
{
    return QStringLiteral("img%1.jpg").arg(index);
}

class ShellBatchTest : public testing::AppTest {
protected:
    // Writes bytes of its own to folder/name and returns their checksum.
    static quint64 put(const QString& folder, const QString& name, qsizetype size, int seed)
    {
        QDir().mkpath(folder);
        const QByteArray bytes = testing::PatternBytes(size, seed);
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return testing::Checksum(bytes.constData(), bytes.size());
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
            EXPECT_EQ(question.text, QStringLiteral("「%1/%2」は既に存在します。\n置き換えますか？")
                                         .arg(destination, NameOf(*std::next(taken.begin(), static_cast<long>(q)))));
            EXPECT_EQ(question.title, c.mode == CopyMode::Copy ? QStringLiteral("ファイルのコピー")
                                                               : QStringLiteral("ファイルの移動"));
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

    // The user takes a while over the first question, so the batch runs long
    // enough for its window; it is cancelled as soon as it shows.
    ScriptedPrompt prompt;
    prompt.onMessage = [](const PromptRecord& record) {
        if (record.buttons.testFlag(QMessageBox::YesToAll))
            QTest::qWait(600);
    };
    prompt.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    QString title;
    QString label;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QProgressDialog* window = VisibleProgressWindow();
        if (window && title.isEmpty()) {
            title = window->windowTitle();
            label = window->labelText();
            EXPECT_TRUE(ClickCancel(*window));
        }
    });
    watcher.start(0);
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

// ---------------------------------------------------------------------------
// The shell directly, with a batch opened by the test.

// Answers and a cancel belong to their batch: a call between two entries of
// a batch, one made while a batch's question is open, and any call after the
// batch ask the single question as before; a new batch asks again.
TEST_F(ShellBatchTest, AnswersAndCancelStayInsideTheirBatch)
{
    const QString source = tempPath(QStringLiteral("source"));
    const QString target = tempPath(QStringLiteral("target"));
    std::map<QString, quint64> fresh;
    std::map<QString, quint64> old;
    int seed = 0;
    for (const QString& name : { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") }) {
        fresh[name] = put(source, name, 1000, ++seed);
        old[name] = put(target, name, 10, ++seed);
    }
    const auto copy = [&](const QString& name) {
        return ShellCopy(nullptr, source + u'/' + name, target + u'/' + name, FofSimpleProgress);
    };
    ScriptedPrompt prompt;
    {
        ShellBatch batch(2);
        prompt.answer(QMessageBox::NoToAll).answer(QMessageBox::No);
        {
            const ShellBatch::Entry inBatch(batch);
            EXPECT_EQ(copy(QStringLiteral("a")), ShellCancelled);
        }
        EXPECT_EQ(copy(QStringLiteral("b")), ShellCancelled);
        {
            const ShellBatch::Entry inBatch(batch);
            EXPECT_EQ(copy(QStringLiteral("b")), ShellCancelled); // no to all: not asked
        }
    }
    bool inner = false;
    prompt.onMessage = [&](const PromptRecord& record) {
        if (record.buttons.testFlag(QMessageBox::YesToAll) && !std::exchange(inner, true))
            EXPECT_EQ(copy(QStringLiteral("d")), ShellCancelled);
    };
    prompt.answer(QMessageBox::No).answer(QMessageBox::Cancel).answer(QMessageBox::Yes);
    {
        ShellBatch batch(2);
        const ShellBatch::Entry inBatch(batch);
        EXPECT_EQ(copy(QStringLiteral("c")), ShellCancelled);
        EXPECT_EQ(copy(QStringLiteral("d")), ShellCancelled); // cancelled: not asked
    }
    EXPECT_EQ(copy(QStringLiteral("d")), 0);

    EXPECT_TRUE(prompt.allAnswered());
    const std::vector<QMessageBox::StandardButtons> asked { BatchButtons, QMessageBox::Yes | QMessageBox::No,
        BatchButtons, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes | QMessageBox::No };
    ASSERT_EQ(prompt.records().size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(prompt.records()[i].buttons, asked[i]) << i;
        EXPECT_EQ(prompt.records()[i].buttonTexts.empty(), asked[i] != BatchButtons) << i;
    }
    for (const QString& name : { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }) {
        EXPECT_EQ(FileChecksum(target + u'/' + name), old[name]) << name.toStdString();
        EXPECT_EQ(FileChecksum(source + u'/' + name), fresh[name]) << name.toStdString();
    }
    EXPECT_EQ(FileChecksum(target + QStringLiteral("/d")), fresh[QStringLiteral("d")]);
}

struct WindowCase {
    const char* what;
    ShellOperation operation;
    QString title;
    QString line;
};

// Once a batch has run for more than half a second its window shows which
// file of how many is in hand; its cancel answers no for the files left.
TEST_F(ShellBatchTest, TheProgressWindowCancelsTheFilesLeft)
{
    const testing::PrivateTrash trash(tempPath(QStringLiteral("data")));
    const std::vector<WindowCase> cases {
        { "copy", ShellOperation::Copy, QStringLiteral("ファイルのコピー"), QStringLiteral("コピーしています...") },
        { "move", ShellOperation::Move, QStringLiteral("ファイルの移動"), QStringLiteral("移動しています...") },
        { "recycle", ShellOperation::Delete, QStringLiteral("ファイルの削除"), QStringLiteral("削除しています...") },
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = tempPath(QString::fromLatin1(c.what) + QStringLiteral("/source"));
        const QString target = tempPath(QString::fromLatin1(c.what) + QStringLiteral("/target"));
        QDir().mkpath(target);
        std::vector<quint64> sums;
        for (int i = 0; i < 4; ++i)
            sums.push_back(put(source, NameOf(i), 5000 + i, i));
        const auto run = [&](int i) {
            const QString from = QDir(source).filePath(NameOf(i));
            const QString to = QDir(target).filePath(NameOf(i));
            switch (c.operation) {
            case ShellOperation::Copy:
                return ShellCopy(nullptr, from, to, FofSimpleProgress);
            case ShellOperation::Move:
                return ShellMove(nullptr, from, to, FofSimpleProgress);
            default:
                return ShellDelete(nullptr, from, FofSimpleProgress | FofAllowUndo | FofNoConfirmation);
            }
        };

        ScriptedPrompt prompt;
        std::vector<int> results;
        {
            ShellBatch batch(4);
            const ShellBatch::Entry inBatch(batch);
            results.push_back(run(0));
            QTest::qWait(600);
            results.push_back(run(1));
            QProgressDialog* window = VisibleProgressWindow();
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->windowTitle(), c.title);
            EXPECT_EQ(window->labelText(), c.line + QStringLiteral("\n2 / 4"));
            EXPECT_TRUE(ClickCancel(*window));
            EXPECT_FALSE(window->isVisible());
            results.push_back(run(2));
            results.push_back(run(3));
        }
        EXPECT_EQ(VisibleProgressWindow(), nullptr);
        EXPECT_EQ(results, (std::vector<int> { 0, 0, ShellCancelled, ShellCancelled }));
        EXPECT_TRUE(prompt.records().empty());

        const QString doneIn = c.operation == ShellOperation::Delete ? trash.filesFolder() : target;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const QString name = NameOf(i);
            const bool done = i < 2;
            EXPECT_EQ(FileChecksum(QDir(doneIn).filePath(name)), done ? sums[i] : 0);
            const bool stays = !done || c.operation == ShellOperation::Copy;
            EXPECT_EQ(FileChecksum(QDir(source).filePath(name)), stays ? sums[i] : 0);
        }
        QDir(trash.filesFolder()).removeRecursively();
        QDir(trash.infoFolder()).removeRecursively();
    }
}

// The target folder gone before a batch goes on (a card pulled out): the
// question whether to make it again offers to stop the rest, as the replace
// question does, so it is not asked once per file.
TEST_F(ShellBatchTest, AMissingTargetFolderCanStopTheBatch)
{
    const QString source = tempPath(QStringLiteral("source"));
    const QString target = tempPath(QStringLiteral("card/album"));
    std::vector<quint64> sums;
    for (int i = 0; i < 3; ++i)
        sums.push_back(put(source, NameOf(i), 2000 + i, i));

    ScriptedPrompt prompt;
    prompt.answer(QMessageBox::Cancel);
    std::vector<int> results;
    {
        ShellBatch batch(3);
        const ShellBatch::Entry inBatch(batch);
        for (int i = 0; i < 3; ++i)
            results.push_back(ShellCopy(nullptr, QDir(source).filePath(NameOf(i)), QDir(target).filePath(NameOf(i)),
                FofSimpleProgress));
    }
    EXPECT_EQ(results, (std::vector<int> { ShellCancelled, ShellCancelled, ShellCancelled }));
    ASSERT_EQ(prompt.records().size(), 1u);
    EXPECT_EQ(prompt.records()[0].text, QStringLiteral("フォルダ「%1」は存在しません。\n作成しますか？").arg(target));
    EXPECT_EQ(prompt.records()[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(prompt.records()[0].defaultButton, QMessageBox::No);
    EXPECT_EQ(prompt.records()[0].buttonTexts,
        (ButtonTexts { { QMessageBox::Yes, QStringLiteral("はい(&Y)") }, { QMessageBox::No, QStringLiteral("いいえ(&N)") },
            { QMessageBox::Cancel, QStringLiteral("キャンセル(&C)") } }));
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("card"))));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FileChecksum(QDir(source).filePath(NameOf(i))), sums[static_cast<std::size_t>(i)]) << i;
}

} // namespace
} // namespace pictorn
