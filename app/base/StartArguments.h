#pragma once

// What the command line asks of a start: `pictorn [FOLDER | FILE...]`, as a
// file manager's "Open with" hands it over (paths or file:// URIs), and the
// usual --help and --version.

#include <optional>

#include <QString>
#include <QStringList>

#include "base/AppSettings.h"

namespace pictorn {

struct StartArguments {
    // Set when the program prints text and ends without a window.
    std::optional<int> exitCode;
    QString output;      // for standard output (help, version)
    QString errorOutput; // for standard error (an unknown option)
    // The folder to start on instead of the stored one, and the files in it
    // to select, the first one's page shown; all empty for the usual start.
    QString folder;
    QStringList files;
    // Arguments that could not be used: told to the user before the start.
    QString problem;
};

// Reads the arguments after the program name. Relative paths are taken from
// the current folder. The folder is the first usable argument's (a folder, or
// the folder of a file); the files selected are the given files that lie in
// it. Missing paths, non-file URIs and arguments outside that folder are
// named in the problem.
StartArguments ParseStartArguments(const QStringList& arguments);

// The type setting that would list a file which the settings' pattern hides:
// 0 to 4 for ShowBmp ... ShowGif, ExtraTypesSetting for the other image
// types; std::nullopt when the file is listed or is of no type shown at all.
inline constexpr int ExtraTypesSetting = FileTypeCount;
std::optional<int> HiddenTypeSetting(const QString& fileName, const AppSettings& settings);

// The question that offers to show a hidden type, for the file's name.
QString ShowTypeQuestion(const QString& fileName, int setting);

// Ticks the type setting, as the settings dialog's check box would.
void ShowTypeSetting(int setting, AppSettings& settings);

} // namespace pictorn
