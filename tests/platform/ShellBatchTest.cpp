// Batches of shell calls made directly, with a batch opened by the test:
// answers and a cancel that stay inside their batch, the progress window's
// own cancel and a target folder gone meanwhile. Every file is checked by its
// contents afterwards. The copy panel's batches are tested in tests/fileops.

#include <map>
#include <set>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

#include "FileOpsTestSupport.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "fileops/lib_FileCopy.h"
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
};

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

// A batch's window shows which file of how many is in hand; its cancel
// answers no for the files left.
TEST_F(ShellBatchTest, TheProgressWindowCancelsTheFilesLeft)
{
    const testing::PrivateTrash trash(tempPath(QStringLiteral("data")));
    const testing::BatchWindowAtOnce windowAtOnce;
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
            case ShellOperation::Copy: return ShellCopy(nullptr, from, to, FofSimpleProgress);
            case ShellOperation::Move: return ShellMove(nullptr, from, to, FofSimpleProgress);
            default: return ShellDelete(nullptr, from, FofSimpleProgress | FofAllowUndo | FofNoConfirmation);
            }
        };

        ScriptedPrompt prompt;
        std::vector<int> results;
        {
            ShellBatch batch(4);
            const ShellBatch::Entry inBatch(batch);
            results.push_back(run(0));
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
        (ButtonTexts { { QMessageBox::Yes, QStringLiteral("はい(&Y)") },
            { QMessageBox::No, QStringLiteral("いいえ(&N)") },
            { QMessageBox::Cancel, QStringLiteral("キャンセル(&C)") } }));
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("card"))));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FileChecksum(QDir(source).filePath(NameOf(i))), sums[static_cast<std::size_t>(i)]) << i;
}

} // namespace
} // namespace pictorn