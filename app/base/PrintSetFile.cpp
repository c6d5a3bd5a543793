#include "base/PrintSetFile.h"

#include <cmath>

#include <QFile>

#include "base/Numbers.h"
#include "base/Text.h"
#include "base/TextFile.h"

namespace pictorn {
namespace {

// A settings file is two short lines; anything past this is not one of ours
// and is not read into memory.
constexpr qint64 LongestSetFile = 64 * 1024;

// Packed fields carry two values as low + 10000 × high.
constexpr double PackFactor = 10000;
// The largest whole number a double holds exactly: a packed value beyond it
// could not be written back as it was read.
constexpr double LargestPacked = 9007199254740991.0;

QString Unquoted(const QString& line)
{
    if (!line.startsWith(u'"'))
        return line;
    const qsizetype close = line.lastIndexOf(u'"');
    return close > 0 ? line.mid(1, close - 1) : line.mid(1);
}

QString Quoted(const QString& text)
{
    return u'"' + text + u'"';
}

QString Flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

double Packed(const QString& high, const QString& low)
{
    return NumericValue(high) * PackFactor + NumericValue(low);
}

// The spacing texts go into the file as they stand; a text that is not a
// number (which the dialog's repairs prevent) must still not break the line.
QString SpacingField(const QString& text)
{
    return IsNumeric(text) ? text : FormatNumber(NumericValue(text));
}

std::optional<double> Number(const std::optional<QString>& field)
{
    if (!field || !IsNumeric(*field))
        return std::nullopt;
    const double value = NumericValue(*field);
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

struct Unpacked {
    double low;
    double high;
};

// A negative packed value would unpack into two negative lengths that do not
// pack back to it, so it counts as a field that is no number.
std::optional<Unpacked> Unpack(const std::optional<QString>& field)
{
    const auto value = Number(field);
    if (!value || *value < 0 || *value > LargestPacked)
        return std::nullopt;
    return Unpacked { std::fmod(RoundHalfEven(*value), PackFactor) + 0.0, std::floor(*value / PackFactor) + 0.0 };
}

void ApplyFlag(bool& target, const std::optional<QString>& field)
{
    if (field)
        target = *field == u"1";
}

} // namespace

std::optional<QString> SetRecordFields::at(int k) const
{
    if (k < 1 || k > count || k > static_cast<int>(field.size()))
        return std::nullopt;
    return field[static_cast<size_t>(k - 1)];
}

std::optional<SetFileContent> ReadSetFileContent(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = DecodeText(file.read(LongestSetFile));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(u'\n');

    SetFileContent content;
    content.printer = Unquoted(lines.value(0));
    if (lines.size() >= 2)
        content.record = Unquoted(lines[1]);
    return content;
}

QString BuildSetRecord(const PrintSettings& s, int orientation)
{
    const QStringList fields {
        QString::number(orientation),
        FormatNumber(s.PrintW),
        FormatNumber(s.PrintH),
        FormatNumber(Packed(s.b_mg, s.t_mg)),
        FormatNumber(Packed(s.r_mg, s.l_mg)),
        SpacingField(s.x_kankaku),
        SpacingField(s.y_kankaku),
        FormatNumber(Packed(s.SIZE[1], s.SIZE[0])),
        Flag(s.print_head),
        Flag(s.print_name),
        Flag(s.print_date),
        Flag(s.pmode == HighQuality),
        Flag(s.pmode == StandardQuality),
        Flag(s.pmode == FastQuality),
        Flag(s.pmode == TestQuality),
        Flag(s.center_h),
        Flag(s.center_v),
    };
    return fields.join(u'%');
}

bool WriteSetFile(const QString& path, const QString& printer, const QString& record)
{
    return WriteTextLines(path, { Quoted(printer), Quoted(record) });
}

SetRecordFields SplitSetRecord(const QString& record)
{
    SetRecordFields fields;
    fields.count = SplitFields(fields.field, SetFileFieldCount + 1, record, QStringLiteral("%"));
    return fields;
}

std::optional<int> RecordOrientation(const SetRecordFields& fields)
{
    const auto value = Number(fields.at(1));
    if (!value)
        return std::nullopt;
    const double orientation = RoundHalfEven(*value);
    if (orientation == 1 || orientation == 2)
        return static_cast<int>(orientation);
    return std::nullopt;
}

std::optional<double> RecordUsableSize(const SetRecordFields& fields, Axis axis)
{
    const auto value = Number(fields.at(axis == Axis::Horizontal ? 2 : 3));
    return value ? std::optional<double>(RoundHalfEven(*value)) : std::nullopt;
}

int RatioForCell(double width, double height)
{
    if (!(width * height > 0))
        return 0;
    const double q = width / height;
    if (q > 0.5 && q <= 0.7)
        return 4;
    if (q > 0.7 && q <= 0.8)
        return 2;
    if (q > 1.3 && q <= 1.4)
        return 1;
    if (q > 1.4 && q <= 1.6)
        return 3;
    return 0;
}

void ApplySetRecord(PrintSettings& s, const SetRecordFields& fields)
{
    const auto savedWidth = RecordUsableSize(fields, Axis::Horizontal);
    const auto savedHeight = RecordUsableSize(fields, Axis::Vertical);

    if (const auto margins = Unpack(fields.at(4))) {
        s.t_mg = FormatNumber(margins->low);
        s.b_mg = FormatNumber(margins->high);
    }
    if (const auto margins = Unpack(fields.at(5))) {
        s.l_mg = FormatNumber(margins->low);
        s.r_mg = FormatNumber(margins->high);
    }

    // A file made for a printer with a smaller printable area keeps its
    // usable area here by taking the difference into the right or bottom
    // margin. A negative usable size is no size at all.
    const auto isZero = [](const QString& margin) { return IsNumeric(margin) && NumericValue(margin) == 0; };
    if (savedWidth && *savedWidth >= 0 && s.PrintW > *savedWidth && isZero(s.r_mg))
        s.r_mg = FormatNumber(s.PrintW - *savedWidth);
    if (savedHeight && *savedHeight >= 0 && s.PrintH > *savedHeight && isZero(s.b_mg))
        s.b_mg = FormatNumber(s.PrintH - *savedHeight);

    if (const auto spacing = fields.at(6); spacing && IsNumeric(*spacing))
        s.x_kankaku = *spacing;
    if (const auto spacing = fields.at(7); spacing && IsNumeric(*spacing))
        s.y_kankaku = *spacing;

    if (const auto cell = Unpack(fields.at(8))) {
        s.SIZE[0] = FormatNumber(cell->low);
        s.SIZE[1] = FormatNumber(cell->high == 0 ? cell->low : cell->high);
    }

    ApplyFlag(s.print_head, fields.at(9));
    ApplyFlag(s.print_name, fields.at(10));
    ApplyFlag(s.print_date, fields.at(11));

    if (fields.count >= 15) {
        for (int mode = HighQuality; mode <= TestQuality; ++mode) {
            if (fields.at(12 + mode) == QStringLiteral("1"))
                s.pmode = mode;
        }
    }

    s.center_h = fields.at(16) == QStringLiteral("1");
    s.center_v = fields.at(17) == QStringLiteral("1");

    s.ratio = RatioForCell(NumericValue(s.SIZE[0]), NumericValue(s.SIZE[1]));
}

} // namespace pictorn
