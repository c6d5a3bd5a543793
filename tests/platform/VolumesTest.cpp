// The volume list itself reads the machine's mount table; the list the other
// tests see (tests/support/FixedVolumes.h) takes its place only while installed.

#include <algorithm>

#include <gtest/gtest.h>

#include "FixedVolumes.h"
#include "TestEnvironment.h"
#include "platform/Volumes.h"

namespace pictorn {
namespace {

// SetVolumeSource returns the source it replaces. The one in place after AppTest::SetUp is kept in
// known_ and put back before AppTest::TearDown, so the base class ends with the source it began
// with.
class VolumesTest : public testing::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        known_ = SetVolumeSource(nullptr);
    }
    void TearDown() override
    {
        SetVolumeSource(known_);
        AppTest::TearDown();
    }

private:
    VolumeSource* known_ = nullptr;
};

TEST_F(VolumesTest, TheSystemsListStartsWithTheRootAndLeavesOutPseudoFileSystems)
{
    const std::vector<Volume> volumes = MountedVolumes();
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front().rootPath, QStringLiteral("/"));
    for (const Volume& volume : volumes) {
        EXPECT_FALSE(volume.rootPath.startsWith(QStringLiteral("/proc"))) << volume.rootPath.toStdString();
        EXPECT_FALSE(volume.rootPath.startsWith(QStringLiteral("/sys"))) << volume.rootPath.toStdString();
        // The count includes the volume itself, so 1 means that no other entry has the same root
        // path.
        EXPECT_EQ(std::count_if(volumes.begin(), volumes.end(),
                      [&](const Volume& other) { return other.rootPath == volume.rootPath; }),
            1)
            << volume.rootPath.toStdString();
    }
    EXPECT_TRUE(IsDriveRoot(QStringLiteral("/")));
    EXPECT_EQ(VolumeOf(tempPath()).rootPath.isEmpty(), false);
}

TEST_F(VolumesTest, AnInstalledListTakesThePlaceOfTheSystemsUntilItGoes)
{
    const QString card = tempPath(QStringLiteral("card"));
    {
        // The inner block limits the list's life: the checks after it see the system's volumes
        // again.
        const testing::FixedVolumes fixed(
            { { QStringLiteral("/"), QStringLiteral("root") }, { card, QStringLiteral("CARD") } });
        ASSERT_EQ(MountedVolumes().size(), 2u);
        EXPECT_EQ(VolumeOf(card + QStringLiteral("/DCIM/100")).name, QStringLiteral("CARD"));
        // "card-other" begins with the same characters as the card's path but does not lie below
        // it, so a plain prefix match would wrongly choose CARD.
        EXPECT_EQ(VolumeOf(card + QStringLiteral("-other")).rootPath, QStringLiteral("/"));
        EXPECT_TRUE(IsDriveRoot(card + u'/'));
        EXPECT_FALSE(IsDriveRoot(tempPath()));
    }
    // Without the installed list the same path is an ordinary folder name.
    EXPECT_FALSE(IsDriveRoot(card));
    EXPECT_EQ(MountedVolumes().front().rootPath, QStringLiteral("/"));
}

} // namespace
} // namespace pictorn
