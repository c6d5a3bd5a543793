/*
 * Cuts text at its first NUL and splits delimited text into a caller's span, searching forward and
 * copying out the pieces between matches.
 */
#include "base/Text.h"

namespace pictorn {

QString CutAtNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

int SplitFields(std::span<QString> target, int maxCount, const QString& text, const QString& delimiter)
{
    const auto fits = [&](int index) { return index >= 0 && static_cast<size_t>(index) < target.size(); };
    int count = 0;
    qsizetype start = 0;
    // An empty delimiter would match without moving start forward, so it is skipped and the text
    // stays one field.
    if (!delimiter.isEmpty()) {
        for (qsizetype found = text.indexOf(delimiter, start); found >= 0 && count < maxCount;
             found = text.indexOf(delimiter, start)) {
            if (fits(count))
                target[count] = text.mid(start, found - start);
            ++count;
            start = found + delimiter.size();
        }
    }
    // At maxCount the rest is dropped: "a%b%c" with maxCount 2 gives "a" and "b".
    if (count < maxCount && fits(count)) {
        target[count] = text.mid(start);
        ++count;
    }
    return count;
}

} // namespace pictorn
