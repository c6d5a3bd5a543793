#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>

#include "TestEnvironment.h"
#include "base/ExtraSettings.h"
#include "base/SettingsFile.h"
#include "platform/ProgramFolder.h"

namespace pictorn {
namespace {

// Differs both from the built-in MainBackColor (16744576) and from the 255 in the sample file, so
// a test can tell where a colour came from.
constexpr std::int32_t WindowColour = 0x123456;

class SettingsFileTest : public testing::AppTest {
protected:
    QString iniPath() const { return QDir(programFolder()).filePath(QStringLiteral("pictorn.ini")); }

    // A file as the program writes it, with one line replaced (1-based).
    QByteArray fileWithLine(int number, const QByteArray& content) const
    {
        QList<QByteArray> lines {
            "\"/usr/bin/gimp\"",
            "\"\"",
            "\"\"",
            "\"\"",
            "\"\"",
            "\"#102030\"",
            "1",
            "0",
            "1",
            "0",
            "1",
            "\"/tmp\"",
            "255",
            "1",
            "2",
            "1",
            "\"未使用\"",
            "\"未使用\"",
            "\"未使用\"",
        };
        // number must be from 1 to 19; anything else would index outside the list.
        lines[number - 1] = content;
        return lines.join("\r\n") + "\r\n";
    }

    struct Loaded {
        AppSettings settings;
        WindowSettings window;
    };

    Loaded read() const
    {
        // Both records start with their defaults, so whatever ReadSettings does not set shows up
        // as a default. WindowColour is what it falls back on for the window colour.
        Loaded loaded;
        ReadSettings(iniPath(), loaded.settings, loaded.window, WindowColour);
        return loaded;
    }
};

TEST_F(SettingsFileTest, MissingFileGivesTheDefaults)
{
    const Loaded loaded = read();
    AppSettings expected;
    // With no file the colour comes from the caller, not from the default in AppSettings.
    expected.MainBackColor = WindowColour;
    EXPECT_EQ(loaded.settings, expected);
    EXPECT_EQ(loaded.settings.CaptionHeight, 26);
    // A missing file leaves this false, unlike a file that ends before the window state line,
    // which makes it true.
    EXPECT_FALSE(loaded.window.restoreWindow);
    EXPECT_FALSE(loaded.window.autoSize);
    EXPECT_TRUE(loaded.window.destinations.isEmpty());
}

TEST_F(SettingsFileTest, WritesTheExactLineFormat)
{
    AppSettings settings;
    settings.AppPaths[3] = QStringLiteral("/usr/bin/gimp");
    settings.ShowWmf = 0;
    settings.StartFolder = QStringLiteral("/home/u/写真");
    settings.FileNameMode = 1;
    const QString destination = tempPath();
    ASSERT_TRUE(WriteSettings(iniPath(), settings, StoredWindowState::Normal, true, { destination }));

    const QByteArray expected = "\"\"\r\n\"\"\r\n\"\"\r\n\"/usr/bin/gimp\"\r\n\"\"\r\n\"#FFFFFF\"\r\n"
                                "1\r\n1\r\n0\r\n1\r\n1\r\n\"/home/u/写真\"\r\n16744576\r\n1\r\n0\r\n1\r\n"
                                "\"未使用\"\r\n\"未使用\"\r\n\"未使用\"\r\n\""
        + destination.toUtf8() + "\"\r\n";
    EXPECT_EQ(readFile(iniPath()), expected);
}

TEST_F(SettingsFileTest, WriteThenReadGivesTheRecordBack)
{
    AppSettings settings;
    // Empty paths in the middle must keep their lines, or the later ones would move to another
    // index.
    settings.AppPaths = { QStringLiteral("/a"), QStringLiteral("/b c"), {}, QStringLiteral("/d,e"), {} };
    settings.BrowserBackColor = QStringLiteral("#00001E");
    settings.ShowIco = 0;
    settings.StartFolder = QStringLiteral("/srv/say \"cheese\""); // a quote is a valid Linux name
    // A negative number is a valid stored colour; only text that is no number falls back to the
    // window's.
    settings.MainBackColor = -1;
    settings.FileNameMode = 1;
    // The caption height has no line of its own. Reading derives it from the name mode, 10 for
    // mode 1 and 26 for mode 0, so the two must agree here for the records to compare equal.
    settings.CaptionHeight = 10;
    ASSERT_TRUE(WriteSettings(iniPath(), settings, StoredWindowState::Maximised, false, {}));

    const Loaded loaded = read();
    EXPECT_EQ(loaded.settings, settings);
    EXPECT_FALSE(loaded.window.restoreWindow);
}

// One row of the table: the line to replace (1-based), its new content and the check to run on
// what was read. GoogleTest finds PrintTo through the argument's type and prints the description
// instead of raw bytes when a case fails.
struct LineCase {
    const char* description;
    int line;
    QByteArray content;
    std::function<void(const AppSettings&, const WindowSettings&)> check;
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.description; }
};

class SettingsLineTest : public SettingsFileTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(SettingsLineTest, FallsBackPerLine)
{
    // The file has to be in place before read(), which would otherwise return the defaults for a
    // missing file.
    writeFile(QStringLiteral("program/pictorn.ini"), fileWithLine(GetParam().line, GetParam().content));
    const Loaded loaded = read();
    GetParam().check(loaded.settings, loaded.window);
}

// Several cases share a line number, so the index at the end of the name keeps the names unique,
// as GoogleTest requires. The descriptions cannot serve as names because they contain spaces.
INSTANTIATE_TEST_SUITE_P(Table, SettingsLineTest,
    ::testing::Values(LineCase { "colour text too short", 6, "\"#FFF\"",
                          [](auto& s, auto&) { EXPECT_EQ(s.BrowserBackColor, QStringLiteral("#FFFFFF")); } },
        LineCase { "colour text empty", 6, "\"\"",
            [](auto& s, auto&) { EXPECT_EQ(s.BrowserBackColor, QStringLiteral("#FFFFFF")); } },
        LineCase { "colour text kept", 6, "\"#FF0000\"",
            [](auto& s, auto&) { EXPECT_EQ(s.BrowserBackColor, QStringLiteral("#FF0000")); } },
        LineCase { "type flag that is text keeps 1", 8, "yes", [](auto& s, auto&) { EXPECT_EQ(s.ShowIco, 1); } },
        LineCase { "type flag 0 read", 8, "0", [](auto& s, auto&) { EXPECT_EQ(s.ShowIco, 0); } },
        LineCase { "window colour empty keeps the window's", 13, "",
            [](auto& s, auto&) { EXPECT_EQ(s.MainBackColor, WindowColour); } },
        LineCase { "window colour letters keep the window's", 13, "blue",
            [](auto& s, auto&) { EXPECT_EQ(s.MainBackColor, WindowColour); } },
        LineCase { "window colour read", 13, "65280", [](auto& s, auto&) { EXPECT_EQ(s.MainBackColor, 65280); } },
        LineCase { "name mode 2 gives names", 14, "2",
            [](auto& s, auto&) {
                // An unknown mode becomes 0 instead of being kept, and the caption height follows
                // the corrected mode.
                EXPECT_EQ(s.FileNameMode, 0);
                EXPECT_EQ(s.CaptionHeight, 26);
            } },
        LineCase { "name mode text gives names", 14, "none",
            [](auto& s, auto&) {
                EXPECT_EQ(s.FileNameMode, 0);
                EXPECT_EQ(s.CaptionHeight, 26);
            } },
        LineCase { "name mode 1 hides names", 14, "1",
            [](auto& s, auto&) {
                EXPECT_EQ(s.FileNameMode, 1);
                EXPECT_EQ(s.CaptionHeight, 10);
            } },
        LineCase { "normal window centres", 15, "0", [](auto&, auto& w) { EXPECT_TRUE(w.restoreWindow); } },
        LineCase { "minimised window opens normal", 15, "1", [](auto&, auto& w) { EXPECT_TRUE(w.restoreWindow); } },
        LineCase { "maximised window stays", 15, "2", [](auto&, auto& w) { EXPECT_FALSE(w.restoreWindow); } },
        LineCase { "auto size ticked", 16, "1", [](auto&, auto& w) { EXPECT_TRUE(w.autoSize); } },
        LineCase { "auto size clear", 16, "0", [](auto&, auto& w) { EXPECT_FALSE(w.autoSize); } }),
    [](const auto& info) { return "line" + std::to_string(info.param.line) + "_" + std::to_string(info.index); });

TEST_F(SettingsFileTest, ShortFileKeepsWhatWasReadAndOpensNormal)
{
    // One line ends in CR LF and the other in LF, so both ends must be accepted within the same
    // file.
    writeFile(QStringLiteral("program/pictorn.ini"), "\"/usr/bin/a\"\r\n\"/usr/bin/b\"\n");
    const Loaded loaded = read();
    EXPECT_EQ(loaded.settings.AppPaths[0], QStringLiteral("/usr/bin/a"));
    EXPECT_EQ(loaded.settings.AppPaths[1], QStringLiteral("/usr/bin/b"));
    EXPECT_EQ(loaded.settings.ShowGif, 1);
    EXPECT_EQ(loaded.settings.MainBackColor, WindowColour);
    EXPECT_TRUE(loaded.window.restoreWindow);
}

TEST_F(SettingsFileTest, HistoryKeepsTwentyAndDropsWhatIsGone)
{
    QStringList history;
    for (int i = 0; i < 25; ++i) {
        const QString folder = tempPath(QStringLiteral("dest%1").arg(i));
        // Folder 3 is never created, so its history entry points at nothing.
        if (i != 3)
            QDir().mkpath(folder);
        history << folder;
    }
    history[5] = writeFile(QStringLiteral("plain-file.jpg"), "x"); // a file passes the existence test
    ASSERT_TRUE(WriteSettings(iniPath(), AppSettings {}, StoredWindowState::Maximised, false, history));
    // 19 fixed lines and 20 destinations make 39. The history is cut when writing, and the missing
    // folder still gets its line.
    EXPECT_EQ(readFile(iniPath()).count("\r\n"), 19 + 20);

    const Loaded loaded = read();
    // The missing folder is dropped only on reading, after the cut to 20. 19 entries remain, and
    // dest20 does not move up to fill the gap.
    QStringList expected = history.mid(0, 20);
    expected.removeAt(3);
    EXPECT_EQ(loaded.window.destinations, expected);
}

TEST_F(SettingsFileTest, ReadsAShiftJisFileFromWindows)
{
    QStringEncoder toShiftJis("Shift_JIS");
    ASSERT_TRUE(toShiftJis.isValid());
    const QByteArray line12 = toShiftJis.encode(QStringLiteral("\"/home/u/写真\""));
    writeFile(QStringLiteral("program/pictorn.ini"), fileWithLine(12, line12));
    EXPECT_EQ(read().settings.StartFolder, QStringLiteral("/home/u/写真"));
}

TEST_F(SettingsFileTest, AnInstalledCopyKeepsItsFilesPerUserAPortableOneBesideItself)
{
    const QString prefix = tempPath(QStringLiteral("prefix"));
    writeFile(QStringLiteral("prefix/share/applications/org.pictorn.Pictorn.desktop"), "[Desktop Entry]\n");
    QDir().mkpath(prefix + QStringLiteral("/bin"));
    QDir().mkpath(tempPath(QStringLiteral("portable")));
    // /usrlocal/bin guards against comparing only the leading characters "/usr" without the
    // separator after them. The two temporary folders differ in that only prefix has a
    // share/applications entry beside its bin.
    const struct {
        QString folder;
        bool installed;
    } cases[] = {
        { QStringLiteral("/usr/bin"), true }, { QStringLiteral("/usr/local/bin"), true },
        { QStringLiteral("/opt/pictorn/bin"), true },
        { prefix + QStringLiteral("/bin"), true }, // a prefix that carries the menu entry
        { QStringLiteral("/usrlocal/bin"), false }, { tempPath(QStringLiteral("portable")), false },
        { QCoreApplication::applicationDirPath(), false }, // the build tree
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInstalledFolder(c.folder), c.installed) << c.folder.toStdString();
}

// The second settings file is the user's as much as the program's: writing
// it changes the one key the program owns and keeps everything else.
TEST_F(SettingsFileTest, TheExtraFileKeepsLinesItDoesNotKnow)
{
    struct Case {
        const char* what;
        QByteArray before;
        bool showExtra;
        QByteArray after;
    };
    // New lines take CR LF when the file has no line end to follow. The Shift_JIS bytes are not
    // valid UTF-8, so decoding and writing them back as UTF-8 would change them.
    const Case cases[] = {
        { "no file yet", {}, true, "ShowExtraTypes=1\r\n" },
        { "comments and other keys kept, in place",
            "; 自分のメモ\r\nFutureKey=abc\r\nShowExtraTypes=0\r\n\r\n# end\r\n", true,
            "; 自分のメモ\r\nFutureKey=abc\r\nShowExtraTypes=1\r\n\r\n# end\r\n" },
        { "LF line ends stay LF", "# note\nShowExtraTypes=1\nOther = 2\n", false,
            "# note\nShowExtraTypes=0\nOther = 2\n" },
        { "a missing key is added after a last line without an end", "# note", true, "# note\r\nShowExtraTypes=1\r\n" },
        { "Shift_JIS comments are not re-encoded", "; \x93\xfa\x96\x7b\r\nShowExtraTypes=1\r\n", true,
            "; \x93\xfa\x96\x7b\r\nShowExtraTypes=1\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The distance from the start of the array is the case's index, which gives each case its
        // own file. It works only because c is a reference into cases.
        const QString name = QStringLiteral("extra-%1.ini").arg(&c - cases);
        const QString path = tempPath(name);
        // A default-made QByteArray is null, not just empty; that marks the case in which no file
        // exists yet.
        if (!c.before.isNull())
            writeFile(name, c.before);
        AppSettings settings;
        settings.ShowExtra = c.showExtra;
        ASSERT_TRUE(WriteExtraSettings(path, settings));
        EXPECT_EQ(readFile(path), c.after);
        AppSettings read;
        // Starting from the opposite value makes the check fail if ReadExtraSettings leaves the
        // setting alone.
        read.ShowExtra = !c.showExtra;
        ReadExtraSettings(path, read);
        EXPECT_EQ(read.ShowExtra, c.showExtra);
    }
}

} // namespace
} // namespace pictorn
