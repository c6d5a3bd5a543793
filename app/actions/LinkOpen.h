#pragma once

#include <QString>

namespace pictorn {

// Opens a document with the program the desktop associates with it (an HTML
// page in the web browser); false when the desktop refused.
bool ShellOpen(const QString& path);

} // namespace pictorn
