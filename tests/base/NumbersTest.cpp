/*
 * Checks how typed text becomes numbers: a strict test, a lenient reader, rounding, and whole
 * numbers within a range.
 */
#include <gtest/gtest.h>

#include "base/Numbers.h"

namespace pictorn {
namespace {

TEST(IsNumeric, AcceptsSignDigitsAndOnePoint)
{
    for (const char* yes : { "5", " 12 ", "-3", "+4", "5.", ".5", "0.25", "007" })
        EXPECT_TRUE(IsNumeric(QString::fromUtf8(yes))) << yes;
    // No exponents, thousands separators or hex, and no space between sign and digits.
    for (const char* no : { "", " ", ".", "-", "1e3", "1,000", "0x10", "1.2.3", "12a", "a12", "- 3" })
        EXPECT_FALSE(IsNumeric(QString::fromUtf8(no))) << no;
}

TEST(NumericValue, TakesTheLeadingNumericPart)
{
    EXPECT_DOUBLE_EQ(NumericValue(QStringLiteral("  42abc")), 42.0);
    EXPECT_DOUBLE_EQ(NumericValue(QStringLiteral("-2.5x")), -2.5);
    EXPECT_DOUBLE_EQ(NumericValue(QStringLiteral("5.")), 5.0);
    // Text without a leading number gives 0, so the result alone cannot tell it from a typed 0.
    EXPECT_DOUBLE_EQ(NumericValue(QStringLiteral("abc")), 0.0);
    EXPECT_DOUBLE_EQ(NumericValue(QString()), 0.0);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(RoundHalfEven(0.5), 0.0);
    // 1.5 and 2.5 both give 2, which neither rounding halves up nor rounding them down would do.
    EXPECT_EQ(RoundHalfEven(1.5), 2.0);
    EXPECT_EQ(RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(RoundHalfEven(-2.5), -2.0);
    EXPECT_EQ(RoundHalfEven(2.6), 3.0);
}

TEST(WholeNumber, RejectsTextAndValuesOutOfRange)
{
    EXPECT_EQ(WholeNumber(QStringLiteral("12"), -32768, 32767), 12);
    // A fraction is accepted and made whole, not refused.
    EXPECT_EQ(WholeNumber(QStringLiteral("2.5"), -32768, 32767), 2);
    EXPECT_EQ(WholeNumber(QStringLiteral("40000"), -32768, 32767), std::nullopt);
    EXPECT_EQ(WholeNumber(QStringLiteral("abc"), -32768, 32767), std::nullopt);
}

} // namespace
} // namespace pictorn
