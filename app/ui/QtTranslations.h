#pragma once

class QCoreApplication;

namespace pictorn {

// Loads Qt's own Japanese texts (standard buttons, file, folder and colour
// pickers), so the toolkit's dialogs read as the rest of the program does,
// whatever the user's locale, and the few texts of the pickers that Qt's
// catalogue lacks. False when the catalogue is not installed; the program
// then runs with Qt's English texts but for those few.
bool InstallQtJapanese(QCoreApplication& application);

} // namespace pictorn
