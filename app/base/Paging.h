#pragma once

// The rules of the page boxes, the size box and the page and size buttons.

#include <optional>

#include <QString>

namespace pictorn {

inline constexpr int MinimumSize = 50;
inline constexpr int MaximumSize = 990;

// The whole number a box holds (its leading numeric part, rounded half to even).
int BoxNumber(const QString& text);

// The page-start box's text after the user leaves it: "1" for text that is
// not a number or below 1, the count when beyond it, else the text as typed.
QString CorrectedStartText(const QString& text, int entryCount);

// The size box's text after the user leaves it: held within 50 to 990.
QString CorrectedSizeText(const QString& text);

// Where the next page starts, or std::nullopt when the page ends the folder.
std::optional<int> NextPageStart(int lastNumber, int entryCount);

// Where the previous page starts, or std::nullopt on the first thumbnail.
std::optional<int> PreviousPageStart(int firstNumber, int cellsPerPage);

// The size after a press of the bigger or smaller button, or std::nullopt
// when the size is already at its limit (tested before the step).
std::optional<double> SteppedSize(double size, bool bigger);

} // namespace pictorn
