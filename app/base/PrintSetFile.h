#pragma once

// The print settings file (*.prn and the last-used pictorn.prn): two quoted
// lines, the printer's device name and the layout as 17 fields joined by "%".
// Plain text work only; choosing the printer and the orientation on the way
// is left to the print session.

#include <array>
#include <optional>

#include <QString>
#include <QStringList>

#include "base/PrintLayout.h"

namespace pictorn {

inline constexpr int SetFileFieldCount = 17;
inline constexpr const char* LastLayoutFileName = "pictorn.prn";
inline constexpr const char* SetFileFilter = "印刷設定ファイル (*.prn)";
inline constexpr const char* PrinterMissingSuffix = "は現在使用できません";

// What a settings file holds before it is applied.
struct SetFileContent {
    QString printer;               // line 1 without its quotation marks
    std::optional<QString> record; // line 2, when there is one
};

// Reads the two lines; std::nullopt when the file cannot be read.
std::optional<SetFileContent> ReadSetFileContent(const QString& path);

// The second line for these settings; orientation is what the printer reports.
QString BuildSetRecord(const PrintSettings& s, int orientation);

// Writes both lines through a temporary file, so a crash never leaves half a
// file behind; false when the file could not be written.
bool WriteSetFile(const QString& path, const QString& printer, const QString& record);

// The record's fields as SplitFields gives them: at most 18 pieces.
struct SetRecordFields {
    std::array<QString, SetFileFieldCount + 1> field; // field[0] is field 1
    int count = 0;
    // Field k (from 1), or std::nullopt when the line has fewer fields.
    std::optional<QString> at(int k) const;
};
SetRecordFields SplitSetRecord(const QString& record);

// Field 1 as an orientation (1 or 2); std::nullopt when missing or anything else.
std::optional<int> RecordOrientation(const SetRecordFields& fields);

// The saved usable width and height of fields 2 and 3, when they are numbers.
std::optional<double> RecordUsableSize(const SetRecordFields& fields, Axis axis);

// Fields 4 to 17 and the derived ratio, applied to s. The width and height
// adjustment uses s.PrintW and s.PrintH as they stand when this is called.
// Packed fields that are negative or beyond what a double holds exactly, and
// negative saved usable sizes, count as fields that are no number, so every
// length read is whole, not negative, and written back as it was read.
void ApplySetRecord(PrintSettings& s, const SetRecordFields& fields);

// The ratio list entry that a cell of this size suggests; 0 ("1:1") when none does.
int RatioForCell(double width, double height);

} // namespace pictorn
