#pragma once

#include <QString>

namespace pictorn {

// A form of the path that names the same file and stays one argument: there
// are no 8.3 names here, so the absolute path when it exists, else empty.
QString ShortPathName(const QString& path);

} // namespace pictorn
