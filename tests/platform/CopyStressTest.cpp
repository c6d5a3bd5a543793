// Copies and then moves 2,000 generated photos (about 2 GB) onto a disk that
// fills up half way, and checks that afterwards every file is complete in
// exactly one place.

#include <cstring>
#include <map>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileOpsTestSupport.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "fileops/lib_FileCopy.h"

namespace pictorn {
namespace {

constexpr int FileCount = 2000;
// Each file gets up to 99,999 bytes more, so the whole set takes between 2.0 and 2.2 GB.
constexpr qint64 BaseSize = 1000 * 1000;

class CopyStressTest : public testing::AppTest {
protected:
    // Writes the photos quickly from a random generator; returns name -> checksum.
    std::map<QString, quint64> generate(const QString& folder)
    {
        QDir().mkpath(folder);
        std::map<QString, quint64> sums;
        // The fixed seed gives the same sizes on every run. It must not be zero, because the
        // shifts and XORs below would then yield only zeros.
        quint64 state = 0x243F6A8885A308D3ull;
        QByteArray buffer;
        for (int i = 0; i < FileCount; ++i) {
            // The size comes from the state the previous file left. For the first file, state >>
            // 40 is 2375530, which gives 1,075,530 bytes.
            const qint64 size = BaseSize + static_cast<qint64>((state >> 40) % 100000);
            buffer.resize(size);
            // Whole 8-byte words only: up to 7 bytes at the end are not filled, but the checksum
            // covers them as they were written.
            for (qint64 at = 0; at + 8 <= size; at += 8) {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                std::memcpy(buffer.data() + at, &state, 8);
            }
            // Zero padding makes the map's name order the same as the order of generation.
            const QString name = QStringLiteral("DSC%1.jpg").arg(i, 5, 10, QChar(u'0'));
            QFile file(QDir(folder).filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            EXPECT_EQ(file.write(buffer), size);
            // Taken from memory rather than read back, so the later comparisons also cover this
            // write.
            sums[name] = testing::Checksum(buffer.constData(), size);
        }
        return sums;
    }
};

TEST_F(CopyStressTest, EveryByteEndsInExactlyOnePlaceWhenTheDiskFillsHalfWay)
{
    const QString source = tempPath(QStringLiteral("camera"));
    const QString target = tempPath(QStringLiteral("card"));
    // 1000m is 1,048,576,000 bytes, room for roughly half the set. Mounting comes before
    // generating, so a skipped test writes no photos.
    testing::TmpfsMount card(target, QStringLiteral("1000m"));
    if (!card.mounted())
        GTEST_SKIP() << "cannot mount a 1 GB tmpfs as the filling disk: " << card.error().toStdString();
    const std::map<QString, quint64> sums = generate(source);
    testing::AnsweringPrompt prompt;

    // Copy: the sources stay whole, the card holds complete copies only.
    int copied = 0;
    for (const auto& [name, sum] : sums) {
        // A failure does not end the loop; every remaining file is still tried against the full
        // card.
        if (ShellCopy(nullptr, source + u'/' + name, target + u'/' + name, FofSimpleProgress) == 0)
            ++copied;
    }
    // The bounds are loose, over 500 and under 2,000, as they only have to prove that the card
    // filled part way.
    EXPECT_GT(copied, FileCount / 4);
    EXPECT_LT(copied, FileCount);
    EXPECT_EQ(prompt.messages.size(), FileCount - copied);
    for (const QString& text : prompt.messages)
        ASSERT_TRUE(text.contains(QStringLiteral("ディスクの空き領域が不足しています"))) << text.toStdString();
    const QStringList onCard = testing::EntriesOf(target);
    // A partial file left by a failed copy would make this count too high.
    EXPECT_EQ(onCard.size(), copied);
    for (const QString& name : onCard) {
        // Must come before sums.at(), which throws for an unknown name.
        ASSERT_TRUE(sums.count(name)) << "left over: " << name.toStdString();
        ASSERT_EQ(testing::FileChecksum(target + u'/' + name), sums.at(name)) << name.toStdString();
    }
    for (const auto& [name, sum] : sums)
        ASSERT_EQ(testing::FileChecksum(source + u'/' + name), sum) << name.toStdString();

    // Move: with the card emptied, half the photos move over before it is full again.
    for (const QString& name : onCard)
        QFile::remove(target + u'/' + name);
    // Drops the copy's messages so that the count below covers the moves alone.
    prompt.messages.clear();
    int moved = 0;
    for (const auto& [name, sum] : sums) {
        if (ShellMove(nullptr, source + u'/' + name, target + u'/' + name, FofSimpleProgress) == 0)
            ++moved;
    }
    EXPECT_GT(moved, FileCount / 4);
    EXPECT_LT(moved, FileCount);
    EXPECT_EQ(prompt.messages.size(), FileCount - moved);

    const QStringList left = testing::EntriesOf(source);
    const QStringList arrived = testing::EntriesOf(target);
    // The total exposes stray files, which the loop over known names below would miss.
    EXPECT_EQ(left.size() + arrived.size(), FileCount);
    for (const auto& [name, sum] : sums) {
        const bool atSource = QFileInfo::exists(source + u'/' + name);
        const bool atTarget = QFileInfo::exists(target + u'/' + name);
        // Fails both when a photo is in neither place and when it is in both.
        ASSERT_NE(atSource, atTarget) << name.toStdString();
        ASSERT_EQ(testing::FileChecksum((atSource ? source : target) + u'/' + name), sum) << name.toStdString();
    }
}

} // namespace
} // namespace pictorn
