#pragma once

#include <QString>

namespace pictorn {

class MAINFORM;

// Runs one right-click action (0 view, 1 browser page, 2 associated program,
// 3 wallpaper, 4 clipboard, 5 rename, 6 attributes) on one file.
void RunImageAction(MAINFORM& form, int action, const QString& path);

} // namespace pictorn
