// Copies and moves 2,000 photos from the copy panel into a folder that holds
// them all already, answering the replace question once.

#include <map>

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include "FileOpsTestSupport.h"
#include "MainFormDriver.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "browser/FileList.h"
#include "browser/MAINFORM.h"
#include "fileops/CopyPanel.h"

namespace pictorn {
namespace {

constexpr int FileCount = 2000;

class CopyStressTest : public testing::AppTest {};

// Writes count small files of distinct content named like the photos; returns name -> checksum.
std::map<QString, quint64> WriteSmallFiles(const QString& folder, int count, int seed)
{
    QDir().mkpath(folder);
    std::map<QString, quint64> sums;
    for (int i = 0; i < count; ++i) {
        const QByteArray bytes = testing::PatternBytes(2000 + (i * 37) % 3000, seed + i);
        const QString name = QStringLiteral("DSC%1.jpg").arg(i, 5, 10, QChar(u'0'));
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        sums[name] = testing::Checksum(bytes.constData(), bytes.size());
    }
    return sums;
}

// Runs the event loop until the copy panel has closed. QTest::qWaitFor pauses
// between its rounds, which over the job's 4,000 turns would take minutes.
bool WaitUntilPanelCloses(MAINFORM& form, int timeLimitMs)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!testing::ControlsOf(form).Frame2->busy())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(timeLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return !testing::ControlsOf(form).Frame2->busy();
}

TEST_F(CopyStressTest, OneAnswerServesTwoThousandTakenNames)
{
    // Replacing a file writes the new one to the disk first; on a tmpfs,
    // where it can be mounted, 2,000 of those take seconds instead of minutes.
    const QString work = tempPath(QStringLiteral("work"));
    const testing::TmpfsMount memory(work, QStringLiteral("256m"));
    const QString source = work + QStringLiteral("/camera");
    const QString target = work + QStringLiteral("/card");
    const std::map<QString, quint64> sums = WriteSmallFiles(source, FileCount, 1);
    WriteSmallFiles(target, FileCount, 100000);
    auto form = testing::OpenMainFormOn(programFolder(), source);
    MainFormControls& c = testing::ControlsOf(*form);
    c.Combo2->addItem(target);
    for (int i = 0; i < c.File1->listing().count(); ++i)
        form->model().setSelected(i, true);
    const auto run = [&](CopyMode mode) {
        c.Command2[static_cast<int>(mode)]->click();
        c.Command11[0]->click();
        EXPECT_TRUE(WaitUntilPanelCloses(*form, 600000));
    };

    // "すべてはい": every taken name is replaced after one question.
    testing::ScriptedPrompt prompt;
    prompt.answer(QMessageBox::YesToAll).answer(QMessageBox::Ok);
    run(CopyMode::Copy);
    ASSERT_EQ(prompt.records().size(), 2u);
    EXPECT_TRUE(prompt.records()[0].buttons.testFlag(QMessageBox::YesToAll));
    EXPECT_EQ(prompt.records()[1].text, QStringLiteral("2000個のファイルを保存しました"));
    EXPECT_EQ(testing::EntriesOf(target).size(), FileCount);
    for (const auto& [name, sum] : sums) {
        ASSERT_EQ(testing::FileChecksum(source + u'/' + name), sum) << name.toStdString();
        ASSERT_EQ(testing::FileChecksum(target + u'/' + name), sum) << name.toStdString();
    }

    // "すべていいえ": moving onto other files of the same names moves none of them.
    const std::map<QString, quint64> others = WriteSmallFiles(target, FileCount, 200000);
    prompt.answer(QMessageBox::NoToAll).answer(QMessageBox::Ok);
    run(CopyMode::Move);
    ASSERT_EQ(prompt.records().size(), 4u);
    EXPECT_EQ(prompt.records()[3].text,
        QStringLiteral("0個のファイルを移動しました\n2000個のファイルは移動しませんでした"));
    EXPECT_EQ(testing::EntriesOf(target).size(), FileCount);
    for (const auto& [name, sum] : sums) {
        ASSERT_EQ(testing::FileChecksum(source + u'/' + name), sum) << name.toStdString();
        ASSERT_EQ(testing::FileChecksum(target + u'/' + name), others.at(name)) << name.toStdString();
    }
}

} // namespace
} // namespace pictorn
