#pragma once

// Text taken apart: fixed buffers cut at their NUL, delimited field lists.

#include <span>

#include <QString>

namespace pictorn {

// The text before its first NUL character; the whole text when there is none.
QString CutAtNul(const QString& text);

// Splits text at every delimiter into target (from index 0) and returns the
// number of fields found, at most maxCount. Fields whose index lies beyond the
// target are counted but not stored. "a%b%" gives three fields, the last empty.
int SplitFields(std::span<QString> target, int maxCount, const QString& text, const QString& delimiter);

} // namespace pictorn
