/*
 * The tests follow a wallpaper change from the choice of a tool, through the commands built for
 * it, to the settings that end up stored. The first two steps are checked on returned values
 * alone, with the installed programs given by the test. The last one runs the real gsettings
 * program, and is skipped where that is not installed.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "TestEnvironment.h"
#include "platform/Wallpaper.h"

namespace pictorn {
namespace {

TEST(WallpaperChoiceTest, TheDesktopAndWhatIsInstalledChooseTheService)
{
    const auto only = [](QStringList programs) {
        // The list is captured by value because the returned function outlives the parameter.
        return [programs](const QString& program) { return programs.contains(program); };
    };
    const QStringList all { QStringLiteral("gsettings"), QStringLiteral("plasma-apply-wallpaperimage"),
        QStringLiteral("xfconf-query"), QStringLiteral("feh") };
    struct Case {
        const char* desktop;
        QStringList installed;
        WallpaperTool tool;
    };
    // The desktop may be one name in a colon-separated list. A desktop without a service of its
    // own (i3, or none named) gets feh, and so does KDE when its own program is absent. The last
    // row shows that gsettings being installed is not enough without a matching desktop.
    const Case cases[] = {
        { "GNOME", all, WallpaperTool::GSettings },
        { "ubuntu:GNOME", all, WallpaperTool::GSettings },
        { "KDE", all, WallpaperTool::Plasma },
        { "XFCE", all, WallpaperTool::Xfce },
        { "i3", all, WallpaperTool::Feh },
        { "", all, WallpaperTool::Feh },
        { "KDE", { QStringLiteral("feh") }, WallpaperTool::Feh },
        { "GNOME", {}, WallpaperTool::None },
        { "", { QStringLiteral("gsettings") }, WallpaperTool::None },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseWallpaperTool(QString::fromUtf8(c.desktop), only(c.installed)), c.tool) << c.desktop;
}

TEST(WallpaperChoiceTest, PositionsBecomeEachServicesOwnFit)
{
    // The space in the name shows that the path travels as one argument, with no quoting.
    const QString path = QStringLiteral("/pics/a b.jpg");
    const auto feh = [&](int position) { return WallpaperCalls(WallpaperTool::Feh, path, WallpaperFitFor(position)); };
    EXPECT_EQ(feh(0).first().arguments, (QStringList { QStringLiteral("--bg-center"), path }));
    EXPECT_EQ(feh(1).first().arguments, (QStringList { QStringLiteral("--bg-tile"), path }));
    EXPECT_EQ(feh(10).first().arguments, (QStringList { QStringLiteral("--bg-scale"), path }));

    const QStringList properties { QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace0/last-image"),
        QStringLiteral("/backdrop/screen0/monitorHDMI-1/workspace0/image-style"),
        QStringLiteral("/backdrop/single-workspace-mode") };
    const auto xfce = XfceWallpaperCalls(properties, path, WallpaperFit::Tiled);
    // Three properties go in but two calls come out: one for last-image and one for image-style.
    // The single-workspace-mode property gets none.
    ASSERT_EQ(xfce.size(), 2);
    EXPECT_EQ(xfce[0].arguments.last(), path);
    EXPECT_EQ(xfce[1].arguments.mid(3), (QStringList { properties[1], QStringLiteral("-s"), QStringLiteral("2") }));
    // A desktop without wallpaper settings yet gets the first monitor's.
    EXPECT_EQ(XfceWallpaperCalls({}, path, WallpaperFit::Stretched).size(), 2);
}

// Real gsettings on its keyfile back end in this test's configuration folder.
class GSettingsWallpaperTest : public testing::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The base SetUp has to run before the skip, because TearDown runs for a skipped test too.
        // Unsetting variables that were not set does no harm there.
        if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty())
            GTEST_SKIP() << "gsettings is not installed";
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    }
    void TearDown() override
    {
        qunsetenv("GSETTINGS_BACKEND");
        qunsetenv("XDG_CURRENT_DESKTOP");
        AppTest::TearDown();
    }

    static QString get(const char* key)
    {
        QProcess process;
        process.start(QStringLiteral("gsettings"),
            { QStringLiteral("get"), QStringLiteral("org.gnome.desktop.background"), QString::fromLatin1(key) });
        process.waitForFinished();
        // gsettings prints strings inside single quotes with a newline after them. trimmed()
        // removes only the newline, so expected values carry the quotes.
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
};

TEST_F(GSettingsWallpaperTest, EachPositionIsStoredWithThePicture)
{
    EXPECT_TRUE(IsActiveDesktop());
    const QString path = writeFile(QStringLiteral("写真 #1.jpg"), "not read by the desktop");
    // The name is percent-encoded as UTF-8; a bare # would start a URI fragment. tempPath() is
    // inserted as it is, so the comparison holds only while that path needs no encoding.
    const QString uri = QStringLiteral("'file://") + tempPath() + QStringLiteral("/%E5%86%99%E7%9C%9F%20%231.jpg'");
    struct Case {
        int position;
        const char* options;
    };
    // Position 0 comes again at the end to show that a stored 'stretched' is replaced, not just
    // that a first value is written.
    for (const Case& c : { Case { 0, "'centered'" }, Case { 1, "'wallpaper'" }, Case { 2, "'stretched'" },
             Case { 10, "'stretched'" }, Case { 0, "'centered'" } }) {
        SetWallpaper(path, c.position);
        EXPECT_EQ(get("picture-options"), QString::fromLatin1(c.options)) << c.position;
        EXPECT_EQ(get("picture-uri"), uri);
        EXPECT_EQ(get("picture-uri-dark"), uri);
    }
}

} // namespace
} // namespace pictorn
