/*
 * Turns the command line into a folder, a selection and messages, and handles files whose type the
 * settings hide. Parsing goes over the arguments twice: first for options, which may end the start
 * at once, then for paths, where the first usable one fixes the folder. For a hidden file,
 * HiddenTypeSetting yields a number that ShowTypeQuestion puts into words and ShowTypeSetting
 * turns into a ticked setting. These three keep their own tables, which must stay in the same
 * order.
 */
#include "base/StartArguments.h"

#include <array>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "base/FolderListing.h"
#include "base/Version.h"

namespace pictorn {
namespace {

const QString Usage = QStringLiteral(
    "使い方: pictorn [フォルダ | ファイル...]\n"
    "フォルダを指定するとそのフォルダを開きます。ファイルを指定するとそのファイルのある\n"
    "フォルダを開き、指定したファイルを選択して最初のファイルのページを表示します。\n"
    "ファイルは file:// で始まる URI でも指定できます。指定しないときは設定の\n"
    "「最初に表示するフォルダ」（設定がなければ現在のフォルダ）で起動します。\n"
    "\n"
    "  -h, --help     この説明を表示して終了します\n"
    "  -v, --version  バージョンを表示して終了します\n");

const QString Version = QString::fromLatin1(PictornVersionLine);

// The longest list of names a message shows; the rest are counted.
constexpr int ListedNames = 10;

// Twelve names give ten lines and a last one that counts the other 2.
QString NameList(const QStringList& names)
{
    QStringList shown = names.mid(0, ListedNames);
    if (names.size() > ListedNames)
        shown << QStringLiteral("ほか%1個").arg(names.size() - ListedNames);
    return shown.join(u'\n');
}

// The local path an argument names, or std::nullopt for a URI that names no
// file of this machine (another scheme, another host, a query).
std::optional<QString> LocalPathOf(const QString& argument)
{
    if (!argument.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return argument;
    QUrl url(argument);
    if (url.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        url.setHost(QString());
    if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    const QString path = url.toLocalFile();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

StartArguments ParseStartArguments(const QStringList& arguments)
{
    StartArguments start;
    QStringList given;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // The first -- is dropped and makes the rest paths, so that a file named -v can be given;
        // a second -- is itself a path.
        if (!optionsEnded && argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == QStringLiteral("-h") || argument == QStringLiteral("--help"))) {
            start.exitCode = 0;
            start.output = Usage;
            return start;
        } else if (!optionsEnded && (argument == QStringLiteral("-v") || argument == QStringLiteral("--version"))) {
            start.exitCode = 0;
            start.output = Version;
            // A single - is too short to be an option here and is taken as a path.
            return start;
        } else if (!optionsEnded && argument.size() > 1 && argument.startsWith(u'-')) {
            start.exitCode = 2;
            start.errorOutput = QStringLiteral("pictorn: 不明なオプションです: %1\n").arg(argument) + Usage;
            return start;
        } else {
            given << argument;
        }
    }

    QStringList missing;
    QStringList elsewhere;
    for (const QString& argument : given) {
        const std::optional<QString> path = LocalPathOf(argument);
        // Without a path this holds an empty name, so the test below asks for the path first. An
        // empty argument does not exist either and is reported as missing.
        const QFileInfo info(path.value_or(QString()));
        if (!path || !info.exists()) {
            missing << QDir::toNativeSeparators(argument);
            continue;
        }
        // Folders are compared as text, so /p/x/.. has to become /p first. Symlinks are not
        // resolved: two names for one folder count as different.
        const QString folder = QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
        if (start.folder.isEmpty())
            start.folder = folder;
        // For /p/a.jpg /q/b.jpg /p, the folder is /p, a.jpg is selected, /q/b.jpg is reported and
        // the last argument adds nothing. A file named twice is selected once.
        if (folder != start.folder)
            elsewhere << QDir::toNativeSeparators(QDir::cleanPath(info.absoluteFilePath()));
        else if (!info.isDir() && !start.files.contains(info.fileName()))
            start.files << info.fileName();
    }

    QStringList problems;
    if (!missing.isEmpty())
        problems << QStringLiteral("指定されたフォルダまたはファイルが見つかりません。\n") + NameList(missing);
    if (!elsewhere.isEmpty())
        problems << QStringLiteral("開くのは１つのフォルダだけです。次のフォルダまたはファイルは開きません。\n")
                + NameList(elsewhere);
    // Said only when no argument was usable; otherwise the start does use a given folder.
    if (start.folder.isEmpty() && !problems.isEmpty())
        problems << QStringLiteral("指定のないときと同じフォルダで起動します。");
    start.problem = problems.join(QStringLiteral("\n\n"));
    return start;
}

std::optional<int> HiddenTypeSetting(const QString& fileName, const AppSettings& settings)
{
    // A file that is already listed needs no question, so this comes before the search for its
    // type.
    if (FilePatternMatcher(BuildFilePattern(settings)).matches(fileName))
        return std::nullopt;
    static const std::array<const char*, FileTypeCount> patterns { "*.bmp", "*.ico", "*.wmf", "*.jpg", "*.gif" };
    for (int i = 0; i < FileTypeCount; ++i) {
        if (FilePatternMatcher(QLatin1String(patterns[i])).matches(fileName))
            return i;
    }
    if (FilePatternMatcher(QLatin1String(ExtraTypesPattern)).matches(fileName))
        return ExtraTypesSetting;
    return std::nullopt;
}

QString ShowTypeQuestion(const QString& fileName, int setting)
{
    static const std::array<const char*, FileTypeCount> types { "BMP", "ICO", "WMF", "JPG", "GIF" };
    const QString kind = setting >= 0 && setting < FileTypeCount
        ? QStringLiteral("%1ファイル").arg(QLatin1String(types[setting]))
        : QStringLiteral("PNG・WebP・TIFF などの画像");
    // Both values go in with one call, so a %2 within the file name stays as it is; chained calls
    // would replace it.
    return QStringLiteral("「%1」は表示しない種類のファイルです。\n%2を表示しますか？").arg(fileName, kind);
}

void ShowTypeSetting(int setting, AppSettings& settings)
{
    const std::array<std::int16_t*, FileTypeCount> flags { &settings.ShowBmp, &settings.ShowIco, &settings.ShowWmf,
        &settings.ShowJpg, &settings.ShowGif };
    // A number outside 0 to 4 must not index the table; unless it is ExtraTypesSetting, nothing
    // changes.
    if (setting >= 0 && setting < FileTypeCount)
        *flags[setting] = 1;
    else if (setting == ExtraTypesSetting)
        settings.ShowExtra = true;
}

} // namespace pictorn
