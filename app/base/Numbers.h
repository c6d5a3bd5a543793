#pragma once

// Numbers typed into text boxes and stored in text files: one pair of rules
// for every box, so "5." and ".5" count everywhere and "1e3" nowhere.

#include <cstdint>
#include <optional>

#include <QString>

namespace pictorn {

// After blanks at both ends are dropped: an optional sign, then digits with at
// most one decimal point, and at least one digit.
bool IsNumeric(const QString& text);

// The leading numeric part of the text (leading blanks skipped), 0 when none.
double NumericValue(const QString& text);

// Rounds to the nearest whole number, halves to the even neighbour.
double RoundHalfEven(double value);

// The text as a whole number in the given range, rounded half to even;
// std::nullopt when it is not numeric or does not fit.
std::optional<std::int64_t> WholeNumber(const QString& text, std::int64_t lowest, std::int64_t highest);

} // namespace pictorn
