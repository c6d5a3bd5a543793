/*
 * Sets the desktop wallpaper by running the command-line tool that fits the current desktop.
 * SetWallpaper picks the tool, turns the position into a fit, builds a list of commands and runs
 * them one after another, blocking its caller meanwhile. Building the commands is kept apart from
 * running them, so the builders start no process. Xfce takes a longer path: its property names
 * must be listed first, and that output decides which commands follow.
 */
#include "platform/Wallpaper.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace pictorn {
namespace {

constexpr int CommandTimeoutMs = 5000;
const QString XfconfQuery = QStringLiteral("xfconf-query");
const QString XfceChannel = QStringLiteral("xfce4-desktop");

bool Installed(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The name serves both for the search in PATH and for starting the program, so the two cannot
// disagree. None gives an empty name.
QString ProgramOf(WallpaperTool tool)
{
    switch (tool) {
    case WallpaperTool::GSettings: return QStringLiteral("gsettings");
    case WallpaperTool::Plasma: return QStringLiteral("plasma-apply-wallpaperimage");
    case WallpaperTool::Xfce: return XfconfQuery;
    case WallpaperTool::Feh: return QStringLiteral("feh");
    case WallpaperTool::None: break;
    }
    return {};
}

WallpaperTool ToolForDesktopName(const QString& name)
{
    static const QStringList gnomeLike { QStringLiteral("GNOME"), QStringLiteral("GNOME-CLASSIC"),
        QStringLiteral("GNOME-FLASHBACK"), QStringLiteral("UNITY"), QStringLiteral("UBUNTU"), QStringLiteral("BUDGIE"),
        QStringLiteral("PANTHEON") };
    // Names are compared in upper case, so "ubuntu" and "Ubuntu" both lead to gsettings.
    const QString upper = name.trimmed().toUpper();
    if (gnomeLike.contains(upper))
        return WallpaperTool::GSettings;
    if (upper == u"KDE")
        return WallpaperTool::Plasma;
    if (upper == u"XFCE")
        return WallpaperTool::Xfce;
    return WallpaperTool::None;
}

// Runs one command to its end, so a caller reading the setting back sees it.
QString Run(const ProgramCall& call)
{
    QProcess process;
    process.start(call.program, call.arguments);
    // This is also false when the program could not be started, so the caller gets an empty string
    // then as well as after a timeout. The exit code is not looked at.
    if (!process.waitForFinished(CommandTimeoutMs)) {
        process.kill();
        // Waits for the killed process to end before the QProcess object is destroyed.
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

WallpaperTool CurrentTool()
{
    // The desktop name and the programs are looked up on each call; nothing is cached.
    return ChooseWallpaperTool(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), Installed);
}

} // namespace

WallpaperFit WallpaperFitFor(int position)
{
    // Values outside 0 and 1, negative ones included, end up as stretched.
    if (position == 0)
        return WallpaperFit::Centred;
    if (position == 1)
        return WallpaperFit::Tiled;
    return WallpaperFit::Stretched;
}

WallpaperTool ChooseWallpaperTool(const QString& currentDesktop,
    const std::function<bool(const QString& program)>& installed)
{
    // The first name with both a known tool and an installed program wins. In "X-Cinnamon:GNOME"
    // the first name gives None, so the second one chooses gsettings. A known desktop whose
    // program is absent does not end the search.
    for (const QString& name : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        const WallpaperTool tool = ToolForDesktopName(name);
        if (tool != WallpaperTool::None && installed(ProgramOf(tool)))
            return tool;
    }
    return installed(ProgramOf(WallpaperTool::Feh)) ? WallpaperTool::Feh : WallpaperTool::None;
}

QList<ProgramCall> WallpaperCalls(WallpaperTool tool, const QString& path, WallpaperFit fit)
{
    const QString program = ProgramOf(tool);
    switch (tool) {
    case WallpaperTool::GSettings: {
        // Indexed by the WallpaperFit value, so the order must follow the enum: Tiled is 1 and
        // picks "wallpaper", GNOME's word for tiling.
        static const QString options[] = { QStringLiteral("centered"), QStringLiteral("wallpaper"),
            QStringLiteral("stretched") };
        const QString schema = QStringLiteral("org.gnome.desktop.background");
        const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        const QString set = QStringLiteral("set");
        // GNOME reads picture-uri-dark while its dark style is on, so both keys get the same
        // picture. Where the schema has no such key, only that last command fails.
        return {
            { program, { set, schema, QStringLiteral("picture-options"), options[static_cast<int>(fit)] } },
            { program, { set, schema, QStringLiteral("picture-uri"), uri } },
            { program, { set, schema, QStringLiteral("picture-uri-dark"), uri } },
        };
    }
    case WallpaperTool::Plasma:
        // Plasma keeps the fill mode in its own wallpaper settings.
        return { { program, { path } } };
    case WallpaperTool::Feh: {
        // The same enum order applies here: Stretched is 2 and picks "--bg-scale".
        static const QString options[] = { QStringLiteral("--bg-center"), QStringLiteral("--bg-tile"),
            QStringLiteral("--bg-scale") };
        return { { program, { options[static_cast<int>(fit)], path } } };
    }
    case WallpaperTool::Xfce:
    case WallpaperTool::None: break;
    }
    return {};
}

QList<ProgramCall> XfceWallpaperCalls(const QStringList& properties, const QString& path, WallpaperFit fit)
{
    // Xfce's image-style: 1 centred, 2 tiled, 3 stretched.
    const QString style = QString::number(static_cast<int>(fit) + 1);
    QStringList images;
    QStringList styles;
    for (const QString& property : properties) {
        // Strips stray white space, which would make the suffix tests below fail.
        const QString name = property.trimmed();
        if (name.startsWith(u"/backdrop/") && name.endsWith(u"/last-image"))
            images << name;
        else if (name.startsWith(u"/backdrop/") && name.endsWith(u"/image-style"))
            styles << name;
    }
    QList<ProgramCall> calls;
    const QString setOption = QStringLiteral("-s");
    // A property that does not exist yet needs -n to create it and -t to give its type.
    if (images.isEmpty()) {
        // A desktop that never had a picture: create the first monitor's settings.
        const QString base = QStringLiteral("/backdrop/screen0/monitor0/workspace0/");
        calls.append({ XfconfQuery,
            { QStringLiteral("-c"), XfceChannel, QStringLiteral("-p"), base + QStringLiteral("last-image"),
                QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("string"), setOption, path } });
        calls.append({ XfconfQuery,
            { QStringLiteral("-c"), XfceChannel, QStringLiteral("-p"), base + QStringLiteral("image-style"),
                QStringLiteral("-n"), QStringLiteral("-t"), QStringLiteral("int"), setOption, style } });
        return calls;
    }
    // These properties exist and already have a type, so -s alone is enough. Each monitor and
    // workspace in the listing gets the same picture.
    for (const QString& name : images)
        calls.append(
            { XfconfQuery, { QStringLiteral("-c"), XfceChannel, QStringLiteral("-p"), name, setOption, path } });
    for (const QString& name : styles)
        calls.append(
            { XfconfQuery, { QStringLiteral("-c"), XfceChannel, QStringLiteral("-p"), name, setOption, style } });
    return calls;
}

bool IsActiveDesktop()
{
    return CurrentTool() != WallpaperTool::None;
}

void SetWallpaper(const QString& path, int position)
{
    const WallpaperTool tool = CurrentTool();
    const WallpaperFit fit = WallpaperFitFor(position);
    QList<ProgramCall> calls;
    if (tool == WallpaperTool::Xfce) {
        const QString listing = Run({ XfconfQuery, { QStringLiteral("-c"), XfceChannel, QStringLiteral("-l") } });
        // If the listing fails or times out, its text is empty and splits into no names, so the
        // settings of the first monitor are created.
        calls = XfceWallpaperCalls(listing.split(u'\n', Qt::SkipEmptyParts), path, fit);
    } else {
        calls = WallpaperCalls(tool, path, fit);
    }
    // One failed command does not stop the ones after it. With no tool the list is empty and
    // nothing runs.
    for (const ProgramCall& call : calls)
        Run(call);
}

} // namespace pictorn
