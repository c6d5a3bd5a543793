#pragma once

#include <QString>

class QWidget;

namespace pictorn {

class BrowserContext;

// Runs one right-click action (0 view, 1 browser page, 2 associated program,
// 3 wallpaper, 4 clipboard, 5 rename, 6 attributes) on one file. Its boxes
// and windows belong to parent.
void RunImageAction(BrowserContext& context, QWidget* parent, int action, const QString& path);

} // namespace pictorn
