/*
 * Checks which folder a folder question starts in and what comes back for each answer. A
 * ScriptedPrompt stands in for the dialog: a test queues the answers first, calls BrowseFolder or
 * PickFolder, then reads the start folder from the record's defaultText. The fixture gives each
 * test a runtime folder of its own, where a test can set up a network share.
 */
#include <QDir>

#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "platform/FolderRoots.h"
#include "ui/FolderPicker.h"

namespace pictorn {
namespace {

using testing::PromptRecord;
using testing::ScriptedPrompt;

class FolderPickerTest : public testing::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Read before it is overwritten, so that TearDown can put it back.
        runtime_ = qgetenv("XDG_RUNTIME_DIR");
        QDir().mkpath(tempPath(QStringLiteral("runtime")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tempPath(QStringLiteral("runtime"))));
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", runtime_);
        AppTest::TearDown();
    }

private:
    QByteArray runtime_;
};

TEST_F(FolderPickerTest, TheRootChoosesWhereThePickerStartsAndTheAnswerComesBack)
{
    // An ordinary folder under gvfs in the runtime folder is enough to count as a mounted share.
    const QString share = tempPath(QStringLiteral("runtime/gvfs/smb-share:server=nas,share=photos"));
    QDir().mkpath(share);
    struct Case {
        const char* root;
        QString start;
    };
    const std::vector<Case> cases {
        { "0", QDir::homePath() },
        { "17", QStringLiteral("/") },
        { "18", NetworkFolders().constFirst() },
    };
    ASSERT_TRUE(NetworkFolders().contains(share));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        // A new prompt for each case keeps records()[0] the question of that case.
        ScriptedPrompt prompt;
        prompt.answerText(QStringLiteral("/chosen/folder"));
        EXPECT_EQ(BrowseFolder(nullptr, QStringLiteral("フォルダを選んで下さい"), QString::fromLatin1(c.root)),
            QStringLiteral("/chosen/folder"));
        ASSERT_EQ(prompt.records().size(), 1u);
        EXPECT_EQ(prompt.records()[0].kind, PromptRecord::Kind::Folder);
        EXPECT_EQ(prompt.records()[0].text, QStringLiteral("フォルダを選んで下さい"));
        EXPECT_EQ(prompt.records()[0].defaultText, c.start);
    }
}

TEST_F(FolderPickerTest, WithoutNetworkFoldersTheNetworkRootStartsAtMnt)
{
    // This test makes no gvfs folder, so a share found here belongs to the machine.
    if (!NetworkFolders().isEmpty())
        GTEST_SKIP() << "this machine has network folders mounted";
    ScriptedPrompt prompt;
    prompt.answerText(QStringLiteral("/mnt/share"));
    EXPECT_EQ(BrowseFolder(nullptr, QStringLiteral("ネットワークフォルダを指定して下さい"), QStringLiteral("18")),
        QStringLiteral("/mnt/share"));
    EXPECT_EQ(prompt.records()[0].defaultText, QStringLiteral("/mnt"));
}

TEST_F(FolderPickerTest, CancelGivesEmptyTextAndPickFolderStartsAtHome)
{
    ScriptedPrompt prompt;
    // A cancel and an accepted but empty text both come back as an empty string; the third answer
    // shows that a real path passes through unchanged.
    prompt.answerText(std::nullopt).answerText(QString()).answerText(QStringLiteral("/"));
    EXPECT_EQ(PickFolder(nullptr, QStringLiteral("コピー先")), QString());
    EXPECT_EQ(BrowseFolder(nullptr, QStringLiteral("x"), QStringLiteral("17")), QString());
    EXPECT_EQ(PickFolder(nullptr, QStringLiteral("コピー先")), QStringLiteral("/"));
    EXPECT_EQ(prompt.records()[0].defaultText, QDir::homePath());
    EXPECT_EQ(prompt.records()[2].defaultText, QDir::homePath());
}

} // namespace
} // namespace pictorn
