/*
 * Turns the text of the page and size boxes into usable values and works out where the page and
 * size buttons lead. The functions keep no state; std::nullopt tells the caller that a button has
 * nowhere to go.
 */
#include "base/Paging.h"

#include "base/Numbers.h"

namespace pictorn {

int BoxNumber(const QString& text)
{
    // Clamped before the cast, since converting a double outside int's range is undefined.
    const double rounded = RoundHalfEven(NumericValue(text));
    if (rounded > 2147483647.0)
        return 2147483647;
    if (rounded < -2147483647.0)
        return -2147483647;
    return static_cast<int>(rounded);
}

QString CorrectedStartText(const QString& text, int entryCount)
{
    QString corrected = text;
    if (!IsNumeric(corrected))
        corrected = QStringLiteral("1");
    if (NumericValue(corrected) < 1)
        corrected = QStringLiteral("1");
    // Tested last, so an empty folder turns even the "1" set above into "0".
    if (BoxNumber(corrected) > entryCount)
        corrected = QString::number(entryCount);
    return corrected;
}

QString CorrectedSizeText(const QString& text)
{
    // Text without a leading number counts as 0 and so becomes the minimum.
    const double value = NumericValue(text);
    if (value < MinimumSize)
        return QString::number(MinimumSize);
    if (value > MaximumSize)
        return QString::number(MaximumSize);
    return text;
}

std::optional<int> NextPageStart(int lastNumber, int entryCount)
{
    if (lastNumber == entryCount)
        return std::nullopt;
    return lastNumber + 1;
}

std::optional<int> PreviousPageStart(int firstNumber, int cellsPerPage)
{
    if (firstNumber == 1)
        return std::nullopt;
    const int start = firstNumber - cellsPerPage;
    // A short first step is cut off at 1: from 5 with 12 cells, -7 becomes 1.
    return start < 1 ? 1 : start;
}

std::optional<double> SteppedSize(double size, bool bigger)
{
    if (bigger)
        return size >= MaximumSize ? std::nullopt : std::optional<double>(size + 10);
    return size <= MinimumSize ? std::nullopt : std::optional<double>(size - 10);
}

} // namespace pictorn
