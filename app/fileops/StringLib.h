#pragma once

// Small text helpers used wherever fixed buffers, field lists or paths are taken apart.

#include <span>

#include <QString>

namespace pictorn {

// The text before its first NUL character; the whole text when there is none.
QString CutAtNul(const QString& text);

// Splits text at every delimiter into target (from index 0) and returns the
// number of fields found, at most maxCount. Fields whose index lies beyond the
// target are counted but not stored. "a%b%" gives three fields, the last empty.
int SplitFields(std::span<QString> target, int maxCount, const QString& text,
    const QString& delimiter);

struct PathParts {
    QString folder;    // up to and including the last separator
    QString name;      // after it, up to the first dot
    QString extension; // from the first dot of the name on, dot included
};

// "/photos/trip.2003.jpg" gives "/photos/", "trip" and ".2003.jpg".
PathParts SplitPath(const QString& path);

// Joins a folder and a name with one separator.
QString JoinPath(const QString& folder, const QString& name);

} // namespace pictorn
