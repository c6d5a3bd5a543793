// libFuzzer over the print settings file reader: whatever the bytes, the
// layout read keeps the ranges the reader promises, it can be laid out, and
// writing it and reading it back gives the same file again.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include "TempFolder.h"
#include "base/Numbers.h"
#include "base/PrintSetFile.h"

using namespace pictorn;

namespace {

// Saving syncs the file to disk; in memory that costs nothing.
QString Scratch()
{
    static const pictorn::testing::TempFolder folder("prn-fuzz", pictorn::testing::InMemoryFolder());
    return QString::fromStdString(folder.Path().string());
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The dialog as it stands when it opens on an A4 printer with ten images.
PrintSettings Opened()
{
    PrintSettings s;
    s.file_total = 10;
    s.hani = { QStringLiteral("1"), QStringLiteral("10") };
    SetPrintArea(s, 200, 287);
    return s;
}

// What reading does with the record once the printer has been found.
void ReadRecord(PrintSettings& s, const QString& record)
{
    const SetRecordFields fields = SplitSetRecord(record);
    Require(fields.count >= 1 && fields.count <= SetFileFieldCount + 1);
    if (const auto orientation = RecordOrientation(fields)) {
        Require(*orientation == 1 || *orientation == 2);
        s.orient = *orientation;
    }
    ApplySetRecord(s, fields);
    CalcLayout(s);
}

bool WholeIn(const QString& text, double lowest, double highest)
{
    if (!IsNumeric(text))
        return false;
    const double value = NumericValue(text);
    return value == std::floor(value) && value >= lowest && value <= highest;
}

void CheckRecord(const PrintSettings& s)
{
    // Packed fields unpack to whole lengths that are not negative and small
    // enough to pack again; an adjusted right or bottom margin is part of a
    // usable size, so it is smaller still.
    for (const QString* length : { &s.t_mg, &s.b_mg, &s.l_mg, &s.r_mg, &s.SIZE[0], &s.SIZE[1] })
        Require(WholeIn(*length, 0, 9007199254740991.0 / 10000));
    Require(IsNumeric(s.x_kankaku) && IsNumeric(s.y_kankaku));
    Require(s.pmode >= HighQuality && s.pmode <= TestQuality);
    Require(s.ratio >= 0 && s.ratio < static_cast<int>(AspectRatios.size()));
    Require(s.orient == 1 || s.orient == 2);
    for (double value : { s.PrintW, s.PrintH, s.YOKO, s.TATE, s.Page, s.FileCount })
        Require(std::isfinite(value));
    Require(s.state == LayoutState::CannotPrint || (s.YOKO >= 1 && s.TATE >= 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QDir dir(Scratch());
    const QString path = dir.filePath(QStringLiteral("layout.prn"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    const auto content = ReadSetFileContent(path);
    Require(content.has_value());
    Require(!content->printer.contains(u'\n'));
    PrintSettings s = Opened();
    if (content->record) {
        Require(!content->record->contains(u'\n'));
        ReadRecord(s, *content->record);
    }
    CheckRecord(s);

    // Saved as the dialog saves it, then read back into the dialog that saved it.
    const QString record = BuildSetRecord(s, s.orient);
    const QString copy = dir.filePath(QStringLiteral("copy.prn"));
    Require(WriteSetFile(copy, content->printer, record));
    const auto again = ReadSetFileContent(copy);
    Require(again && again->printer == content->printer && again->record == record);
    PrintSettings reread = s;
    ReadRecord(reread, record);
    Require(BuildSetRecord(reread, reread.orient) == record);
    return 0;
}
