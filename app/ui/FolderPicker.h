#pragma once

// The folder picker: the prompt's folder box, started at one of three roots.

#include <QString>

class QWidget;

namespace pictorn {

// Where the folder picker starts: the whole namespace (the home folder here),
// the computer's drives (/), or the network folders that are mounted.
inline constexpr int RootDesktop = 0;
inline constexpr int RootDrives = 17;
inline constexpr int RootNetwork = 18;

// Shows the folder picker with the prompt as its title, starting at the root
// given as decimal text ("0", "17", "18"); the chosen folder, or empty text
// when the user cancels.
QString BrowseFolder(QWidget* owner, const QString& prompt, const QString& root);

// The picker over the whole namespace.
QString PickFolder(QWidget* owner, const QString& prompt);

} // namespace pictorn
