#pragma once

#include <QString>

namespace pictorn {

// True for an existing file (hidden or read-only ones too); false for a
// folder, a missing path or one that cannot be examined.
bool FileExists(const QString& path);

} // namespace pictorn
