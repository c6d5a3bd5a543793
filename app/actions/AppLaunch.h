#pragma once

#include <QString>

class QWidget;

namespace pictorn {

class BrowserContext;

// Opens the file with the program set for its type in the settings; asks
// for one through the settings dialog when none is set.
void LaunchAssociatedApp(BrowserContext& context, QWidget* parent, const QString& path);

} // namespace pictorn
