#include "base/StartArguments.h"

#include <QDir>
#include <QFileInfo>

namespace pictorn {
namespace {

const QString Usage = QStringLiteral(
    "使い方: pictorn [フォルダ | ファイル]\n"
    "フォルダを指定するとそのフォルダを開きます。ファイルを指定するとそのファイルのある\n"
    "フォルダを開き、そのファイルを選択してそのページを表示します。指定しないときは\n"
    "前回終了したときのフォルダ（pictorn.ini）で起動します。\n"
    "\n"
    "  -h, --help     この説明を表示して終了します\n"
    "  -v, --version  バージョンを表示して終了します\n");

const QString Version = QStringLiteral("pictorn 2.502\n");

} // namespace

StartArguments ParseStartArguments(const QStringList& arguments)
{
    StartArguments start;
    QStringList paths;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == QStringLiteral("-h") || argument == QStringLiteral("--help"))) {
            start.exitCode = 0;
            start.output = Usage;
            return start;
        } else if (!optionsEnded && (argument == QStringLiteral("-v") || argument == QStringLiteral("--version"))) {
            start.exitCode = 0;
            start.output = Version;
            return start;
        } else if (!optionsEnded && argument.size() > 1 && argument.startsWith(u'-')) {
            start.exitCode = 2;
            start.errorOutput = QStringLiteral("pictorn: 不明なオプションです: %1\n").arg(argument) + Usage;
            return start;
        } else {
            paths << argument;
        }
    }

    if (paths.size() > 1) {
        start.problem = QStringLiteral("開くフォルダまたはファイルは１つだけ指定してください。\n"
                                       "前回のフォルダで起動します。");
        return start;
    }
    if (paths.isEmpty())
        return start;

    const QFileInfo info(paths.first());
    if (!info.exists()) {
        start.problem = QStringLiteral("指定されたフォルダまたはファイルが見つかりません。\n%1\n"
                                       "前回のフォルダで起動します。")
                            .arg(QDir::toNativeSeparators(paths.first()));
    } else if (info.isDir()) {
        start.folder = QDir::cleanPath(info.absoluteFilePath());
    } else {
        start.folder = QDir::cleanPath(info.absolutePath());
        start.file = info.fileName();
    }
    return start;
}

} // namespace pictorn
