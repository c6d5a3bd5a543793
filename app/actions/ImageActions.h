#pragma once

#include <QString>

class QWidget;

namespace pictorn {

class BrowserContext;

// Runs the right-click action with the action list's index (ImageAction's
// numbers: view, browser page, associated program, wallpaper, clipboard,
// rename, attributes) on one file; the menu's index and any other do nothing.
// Its boxes and windows belong to parent.
void RunImageAction(BrowserContext& context, QWidget* parent, int action, const QString& path);

} // namespace pictorn
