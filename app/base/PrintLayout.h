#pragma once

// The print layout: the record of everything the print dialog sets, the
// values derived from it, and the arithmetic that lays cells out on a page.
// All lengths are millimetres from the top-left corner of the printable area.
// No widgets and no printer here: the dialog shows the results and the
// printer's printable size comes in through SetPrintArea.

#include <array>
#include <functional>

#include <QString>

namespace pictorn {

// Kept free at the right and bottom of the printable area.
inline constexpr double SafetyBand = 4;
// Height of the folder-and-page line at the top of a page.
inline constexpr double HeaderBand = 5;
// Room under every row of cells for the file name and shot date.
inline constexpr double CaptionBand = 4;
// The narrowest cell the fit-size search offers for two or more images.
inline constexpr double SmallestFittedWidth = 10;
// What a spacing that cannot be used is replaced with.
inline constexpr double SpacingRepairValue = 4;

inline constexpr const char* CannotPrintMessage = "この設定では印刷できません。設定を変更してください";

// Image quality of a print run.
enum PrintQuality { HighQuality = 0, StandardQuality = 1, FastQuality = 2, TestQuality = 3 };

struct AspectRatio {
    const char* text; // as the ratio list shows it
    double r;         // cell height / cell width
};
inline constexpr std::array<AspectRatio, 5> AspectRatios { {
    { "1:1", 1.0 },
    { "4:3", 3.0 / 4.0 },
    { "3:4", 4.0 / 3.0 },
    { "3:2", 2.0 / 3.0 },
    { "2:3", 3.0 / 2.0 },
} };

enum class LayoutState { Ready, CannotPrint };

struct PrintSettings {
    // What the user sets. Numeric fields keep the text of their box, as typed.
    QString printer;
    int orient = 1; // 1 portrait, 2 landscape
    QString t_mg = QStringLiteral("0");
    QString b_mg = QStringLiteral("0");
    QString l_mg = QStringLiteral("0");
    QString r_mg = QStringLiteral("0");
    QString x_kankaku = QStringLiteral("4");
    QString y_kankaku = QStringLiteral("4");
    std::array<QString, 2> SIZE { QStringLiteral("40"), QStringLiteral("30") }; // width, height
    int ratio = 0;                                                              // index into AspectRatios
    std::array<QString, 2> hani { QStringLiteral("1"), QStringLiteral("1") };   // first, last position
    bool SelectFile = false;
    bool print_head = false;
    bool print_name = true;
    bool print_date = true;
    bool center_h = false;
    bool center_v = false;
    int pmode = HighQuality;

    // Inputs from the main window.
    double file_total = 0;
    double selected_count = 0;

    // Derived; whole numbers kept as doubles so hostile input cannot overflow.
    double area_w = 0;
    double area_h = 0;
    double PrintW = 0;
    double PrintH = 0;
    double FileCount = 0;
    double YOKO = 0;
    double TATE = 0;
    double Page = 0;
    LayoutState state = LayoutState::CannotPrint;

    double headBand() const { return print_head ? HeaderBand : 0; }
    double captionBand() const { return print_name || print_date ? CaptionBand : 0; }
};

// Called after every layout calculation, so the dialog can enable its buttons
// and say when the layout cannot be printed.
using LayoutReport = std::function<void(const PrintSettings&)>;

enum class Margin { Top, Bottom, Left, Right };
enum class Axis { Horizontal = 0, Vertical = 1 };

// Takes the printer's printable size and lays the page out again.
LayoutState SetPrintArea(PrintSettings& s, double printableWidth, double printableHeight,
    const LayoutReport& report = {});

// Columns, rows, image and page counts, and whether the layout can be printed.
LayoutState CalcLayout(PrintSettings& s, const LayoutReport& report = {});

// The "自動" button: the largest cell of the chosen ratio that puts every image on one page.
LayoutState CalcFitSize(PrintSettings& s, const LayoutReport& report = {});

// Repairs of one value the user has just typed. previous is the text the
// field held when it got the focus.
LayoutState FixMargin(PrintSettings& s, Margin margin, const QString& previous, const LayoutReport& report = {});
LayoutState FixSpacing(PrintSettings& s, Axis axis, const LayoutReport& report = {});
LayoutState FixSize(PrintSettings& s, Axis axis, const LayoutReport& report = {});
LayoutState FixRange(PrintSettings& s, int index, const QString& previous, const LayoutReport& report = {});

QString& MarginText(PrintSettings& s, Margin margin);
QString& SpacingText(PrintSettings& s, Axis axis);

// A number as the dialog and the settings file show it: whole numbers as
// plain digits, fractions with a decimal point, never an exponent.
QString FormatNumber(double value);

} // namespace pictorn
