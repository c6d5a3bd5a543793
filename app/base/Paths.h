#pragma once

// Paths taken apart and joined, and whether a file is there.

#include <QString>

namespace pictorn {

struct PathParts {
    QString folder;    // up to and including the last separator
    QString name;      // after it, up to the first dot
    QString extension; // from the first dot of the name on, dot included
};

// "/photos/trip.2003.jpg" gives "/photos/", "trip" and ".2003.jpg".
PathParts SplitPath(const QString& path);

// Joins a folder and a name with one separator.
QString JoinPath(const QString& folder, const QString& name);

// True for an existing file (hidden or read-only ones too); false for a
// folder, a missing path or one that cannot be examined.
bool FileExists(const QString& path);

} // namespace pictorn
