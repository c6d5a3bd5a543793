#pragma once

#include <QString>

namespace pictorn {

// A form of the path that names the same file or folder and can be handed to
// another program as one argument; empty text when the path does not exist.
QString ShortPathOf(const QString& path);

} // namespace pictorn
