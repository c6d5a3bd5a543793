#pragma once

#include <QString>

namespace pictorn {

class MAINFORM;

// Opens the file with the program set for its type in the settings; asks
// for one through the settings dialog when none is set.
void LaunchAssociatedApp(MAINFORM& form, const QString& path);

} // namespace pictorn
