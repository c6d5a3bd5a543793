/*
 * Cuts text at a NUL, splits it into fields, and takes paths apart or joins them. The functions
 * keep no state and do not depend on one another.
 */
#include "fileops/StringLib.h"

namespace pictorn {

QString CutAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

int SplitFields(std::span<QString> target, int maxCount, const QString& text,
    const QString& delimiter)
{
    const auto fits = [&](int index) { return index >= 0 && static_cast<size_t>(index) < target.size(); };
    int count = 0;
    qsizetype start = 0;
    // An empty delimiter would be found at start without ever advancing it, so the text is then
    // treated as one field.
    if (!delimiter.isEmpty()) {
        for (qsizetype found = text.indexOf(delimiter, start);
             found >= 0 && count < maxCount; found = text.indexOf(delimiter, start)) {
            if (fits(count))
                target[count] = text.mid(start, found - start);
            ++count;
            start = found + delimiter.size();
        }
    }
    // Stores the rest after the last delimiter. "a%b%" with maxCount 2 stops at "a" and "b", and
    // the empty rest is dropped.
    if (count < maxCount && fits(count)) {
        target[count] = text.mid(start);
        ++count;
    }
    return count;
}

PathParts SplitPath(const QString& path)
{
    PathParts parts;
    // Without a separator this is -1, so folder is empty and the name starts at 0.
    const qsizetype separator = path.lastIndexOf(u'/');
    parts.folder = path.left(separator + 1);
    parts.name = path.mid(separator + 1);
    const qsizetype dot = parts.name.indexOf(u'.');
    if (dot >= 0) {
        parts.extension = parts.name.mid(dot);
        parts.name.truncate(dot);
    }
    return parts;
}

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

} // namespace pictorn
