/*
 * Works out how many pictures fit on a printed page and how many pages they take, and repairs the
 * texts typed for it. PrintSettings carries both the typed texts and the computed figures, and the
 * functions change it in place. Each Fix function corrects its own text first and then, like
 * SetPrintArea and CalcFitSize, ends in CalcLayout, which recomputes the figures and calls the
 * report. The margins and sizes are measured against area_w and area_h, so these must be set
 * before the rest is of use.
 */
#include "base/PrintLayout.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "base/Numbers.h"

namespace pictorn {
namespace {

// The fit-size search walks every whole millimetre; a printable width from a
// hostile settings file must not turn that into an endless loop.
constexpr double LongestSearch = 1'000'000;

std::optional<double> Value(const QString& text)
{
    if (!IsNumeric(text))
        return std::nullopt;
    const double value = NumericValue(text);
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// [v]: the text's value rounded half to even.
std::optional<double> Rounded(const QString& text)
{
    const auto value = Value(text);
    return value ? std::optional<double>(RoundHalfEven(*value)) : std::nullopt;
}

// ⌊a / b⌋, with a zero divisor counting as no cells at all.
double FloorDivide(double a, double b)
{
    return b == 0 ? 0 : std::floor(a / b);
}

LayoutState Report(PrintSettings& s, const LayoutReport& report)
{
    if (report)
        report(s);
    return s.state;
}

QString& Opposite(PrintSettings& s, Margin margin)
{
    switch (margin) {
    case Margin::Top: return s.b_mg;
    case Margin::Bottom: return s.t_mg;
    case Margin::Left: return s.r_mg;
    case Margin::Right: return s.l_mg;
    }
    return s.b_mg;
}

// The whole area counts here, not PrintW or PrintH, from which the margins are already taken off.
double MarginLimit(const PrintSettings& s, Margin margin)
{
    return margin == Margin::Top || margin == Margin::Bottom ? s.area_h : s.area_w;
}

// The widest cell that puts n images on one page, searched from 10 mm up.
double FittedWidth(double n, double W, double xs, double usableHeight, double ys, double r, double head, double cap)
{
    // When W is below the smallest width the loop never runs and W itself is the answer.
    const double last = std::min(W, SmallestFittedWidth + LongestSearch);
    for (double w = SmallestFittedWidth; w <= last; ++w) {
        const double columns = FloorDivide(W + xs, w + xs);
        const double rows = FloorDivide(std::floor(usableHeight + ys - head), std::floor(w * r) + ys + cap);
        const double cells = columns * rows;
        // The first width that no longer holds n images ends the search, and the one before it
        // wins. With W 190, height 270, gaps of 5, r 0.75, no bands and 6 images, 92 gives 2 by 3
        // cells but 93 only 1 by 3, so the answer is 92. The test for zero cells comes first to
        // keep the division defined.
        if (cells == 0 || n / cells > 1)
            return std::max(w - 1, SmallestFittedWidth);
    }
    return W;
}

} // namespace

QString FormatNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0)
        value = 0; // no "-0"
    // Fixed form is needed because IsNumeric rejects exponents. The largest double takes 309
    // digits, which the buffer holds.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString& MarginText(PrintSettings& s, Margin margin)
{
    switch (margin) {
    case Margin::Top: return s.t_mg;
    case Margin::Bottom: return s.b_mg;
    case Margin::Left: return s.l_mg;
    case Margin::Right: return s.r_mg;
    }
    return s.t_mg;
}

QString& SpacingText(PrintSettings& s, Axis axis)
{
    return axis == Axis::Horizontal ? s.x_kankaku : s.y_kankaku;
}

LayoutState SetPrintArea(PrintSettings& s, double printableWidth, double printableHeight, const LayoutReport& report)
{
    s.area_w = RoundHalfEven(printableWidth) - SafetyBand;
    s.area_h = RoundHalfEven(printableHeight) - SafetyBand;
    // Set to the full area first, so that a margin that is not a number leaves the new paper's
    // size in place and not the previous one's.
    s.PrintW = s.area_w;
    s.PrintH = s.area_h;
    return CalcLayout(s, report);
}

LayoutState CalcLayout(PrintSettings& s, const LayoutReport& report)
{
    // A value that is not a number leaves whatever depends on it as it was.
    if (s.SelectFile) {
        s.FileCount = s.selected_count;
    } else if (const auto first = Value(s.hani[0]), last = Value(s.hani[1]); first && last) {
        s.FileCount = std::floor(*last) - std::floor(*first) + 1;
    }

    const auto left = Rounded(s.l_mg), right = Rounded(s.r_mg);
    if (left && right)
        s.PrintW = s.area_w - *left - *right;
    const auto top = Rounded(s.t_mg), bottom = Rounded(s.b_mg);
    if (top && bottom)
        s.PrintH = s.area_h - *top - *bottom;

    // A row of k cells has only k - 1 gaps, so one gap is added to the space before dividing: (190
    // + 5) / (60 + 5) gives 3 columns, which fill 3 * 60 + 2 * 5 = 190 exactly.
    const auto xs = Rounded(s.x_kankaku), ys = Rounded(s.y_kankaku);
    const auto width = Rounded(s.SIZE[0]), height = Rounded(s.SIZE[1]);
    if (width && xs)
        s.YOKO = FloorDivide(s.PrintW + *xs, *width + *xs);
    if (height && ys) {
        s.TATE = FloorDivide(std::floor(s.PrintH + *ys - s.headBand()), std::floor(*height + *ys + s.captionBand()));
    }

    // Negative counts come only from hostile values (a settings file with
    // negative sizes or margins); they can no more be printed than zero.
    if (s.YOKO <= 0 || s.TATE <= 0) {
        s.state = LayoutState::CannotPrint;
        s.Page = 0;
        return Report(s, report);
    }

    s.state = LayoutState::Ready;
    std::optional<double> n;
    if (s.SelectFile) {
        n = s.selected_count;
    } else if (const auto first = Rounded(s.hani[0]), last = Rounded(s.hani[1]); first && last) {
        n = *last - *first + 1;
    }
    // Both counts are positive here, so the division is defined. A part-filled page counts whole:
    // 13 images in 3 by 2 cells take 3 pages.
    if (n)
        s.Page = std::ceil(*n / (s.TATE * s.YOKO)) + 0.0; // + 0.0 turns -0 into 0
    return Report(s, report);
}

// Reads FileCount, PrintW and PrintH as the last CalcLayout left them, so that must have run after
// any change to the range or margins. Both entries of SIZE are overwritten.
LayoutState CalcFitSize(PrintSettings& s, const LayoutReport& report)
{
    const int ratioIndex = s.ratio >= 0 && s.ratio < static_cast<int>(AspectRatios.size()) ? s.ratio : 0;
    const double r = AspectRatios[static_cast<size_t>(ratioIndex)].r;
    const double n = RoundHalfEven(s.FileCount);
    const double head = s.headBand();
    const double cap = s.captionBand();
    const double W = RoundHalfEven(s.PrintW);
    const double H = RoundHalfEven(s.PrintH);
    const auto xs = Rounded(s.x_kankaku), ys = Rounded(s.y_kankaku);

    if (n < 2) {
        const double avail = H - head - cap;
        if (W != 0) {
            // The tighter side decides. With r 0.75 and W 190, a height of 270 leaves the width in
            // charge and gives 190 by 142; a height of 120 gives 160 by 120.
            if (avail / W > r) {
                s.SIZE[0] = FormatNumber(W);
                s.SIZE[1] = FormatNumber(std::floor(W * r));
            } else {
                s.SIZE[0] = FormatNumber(std::floor(avail / r));
                s.SIZE[1] = FormatNumber(avail);
            }
        }
    } else if (xs && ys) {
        const double answer = FittedWidth(n, W, *xs, H, *ys, r, head, cap);
        s.SIZE[0] = FormatNumber(answer);
        s.SIZE[1] = FormatNumber(std::floor(answer * r));
    }
    return CalcLayout(s, report);
}

LayoutState FixMargin(PrintSettings& s, Margin margin, const QString& previous, const LayoutReport& report)
{
    // A reference into the settings, so each assignment below changes the stored margin.
    QString& text = MarginText(s, margin);
    if (!IsNumeric(text))
        text = previous;
    const double limit = MarginLimit(s, margin);
    if (auto value = Rounded(text)) {
        if (*value < 0) {
            text = QStringLiteral("0");
            value = 0;
        }
        if (*value >= limit) {
            text = FormatNumber(limit);
            value = limit;
        }
        // The margin just edited wins over its opposite. With a limit of 200, a left margin of 150
        // against a right one of 60 sets the right one to 0.
        QString& opposite = Opposite(s, margin);
        if (const auto other = Rounded(opposite); other && limit <= *value + *other)
            opposite = QStringLiteral("0");
    }
    return CalcLayout(s, report);
}

LayoutState FixSpacing(PrintSettings& s, Axis axis, const LayoutReport& report)
{
    QString& text = SpacingText(s, axis);
    const auto value = Rounded(text);
    // The repaired text has to be stored before CalcLayout, which reads the spacing from the
    // settings again.
    if (!value || *value >= s.PrintW || *value < 0)
        text = FormatNumber(SpacingRepairValue);
    return CalcLayout(s, report);
}

LayoutState FixSize(PrintSettings& s, Axis axis, const LayoutReport& report)
{
    QString& text = s.SIZE[static_cast<size_t>(axis)];
    const auto value = Rounded(text);
    if (!value || s.area_w < *value)
        text = QStringLiteral("-1");
    // A negative size asks for a fitted one, whether it was typed or set just above. The report,
    // if there is one, is then called twice, by CalcFitSize and by the CalcLayout below.
    if (const auto now = Rounded(text); now && *now < 0)
        CalcFitSize(s, report);
    return CalcLayout(s, report);
}

LayoutState FixRange(PrintSettings& s, int index, const QString& previous, const LayoutReport& report)
{
    QString& text = s.hani[static_cast<size_t>(index == 0 ? 0 : 1)];
    if (!IsNumeric(text))
        text = previous;
    if (auto value = Value(text)) {
        if (*value < 1) {
            text = QStringLiteral("1");
            value = 1;
        }
        // The upper bound comes last and wins: with no files at all the text becomes "0", not "1".
        // The two ends are not compared with each other here.
        if (*value > s.file_total)
            text = FormatNumber(s.file_total);
    }
    return CalcLayout(s, report);
}

} // namespace pictorn
