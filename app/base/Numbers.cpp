/*
 * Reads numbers out of typed text with one hand-written scanner, NumericPrefix, on which both the
 * test and the conversion rest. IsNumeric wants the whole trimmed text to be a number, while
 * NumericValue takes what leads it: "12abc" fails the first and gives 12 in the second.
 * WholeNumber chains test, conversion and rounding.
 */
#include "base/Numbers.h"

#include <cfenv>
#include <cmath>

namespace pictorn {
namespace {

// Length of the numeric part at the start of text from position, 0 when none.
qsizetype NumericPrefix(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    // A sign or a point alone has no digit and counts as no number.
    return digits > 0 ? i : 0;
}

} // namespace

bool IsNumeric(const QString& text)
{
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && NumericPrefix(trimmed) == trimmed.size();
}

double NumericValue(const QString& text)
{
    QStringView view(text);
    while (!view.isEmpty() && view.front().isSpace())
        view = view.mid(1);
    const qsizetype length = NumericPrefix(view);
    if (length == 0)
        return 0.0;
    bool ok = false;
    QString part = view.left(length).toString();
    if (part.endsWith(u'.'))
        part.chop(1);
    const double value = part.toDouble(&ok);
    return ok ? value : 0.0;
}

double RoundHalfEven(double value)
{
    const int previous = std::fegetround();
    // nearbyint follows the thread's current rounding mode, so nearest is set for the call and the
    // caller's mode put back. 2.5 gives 2 and 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    return rounded;
}

std::optional<std::int64_t> WholeNumber(const QString& text, std::int64_t lowest, std::int64_t highest)
{
    if (!IsNumeric(text))
        return std::nullopt;
    const double rounded = RoundHalfEven(NumericValue(text));
    // The range is tested after rounding, so 10.5 still fits a highest of 10.
    if (!(rounded >= static_cast<double>(lowest) && rounded <= static_cast<double>(highest)))
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

} // namespace pictorn
