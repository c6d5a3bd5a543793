#pragma once

// What the command line asks of a start: `pictorn [FOLDER | FILE]`, as a file
// manager's "Open with" hands it over, and the usual --help and --version.

#include <optional>

#include <QString>
#include <QStringList>

namespace pictorn {

struct StartArguments {
    // Set when the program prints text and ends without a window.
    std::optional<int> exitCode;
    QString output;        // for standard output (help, version)
    QString errorOutput;   // for standard error (an unknown option)
    // The folder to start on instead of the stored one, and the file in it to
    // select; both empty for the usual start.
    QString folder;
    QString file;
    // A path that could not be used: told to the user before the usual start.
    QString problem;
};

// Reads the arguments after the program name. Relative paths are taken from
// the current folder.
StartArguments ParseStartArguments(const QStringList& arguments);

} // namespace pictorn
