#pragma once

// The program's own text files: written in UTF-8 with CR LF line ends,
// through a temporary file that replaces the old one only when complete;
// read in UTF-8, or Shift_JIS for a file brought over from Windows.

#include <optional>

#include <QStringList>

namespace pictorn {

// The file's lines without their ends (CR LF or LF); std::nullopt when it cannot be read.
std::optional<QStringList> ReadTextLines(const QString& path);

// Decodes bytes as UTF-8, or as Shift_JIS when they are not valid UTF-8.
QString DecodeText(const QByteArray& bytes);

// Writes every line followed by CR LF; false when the file could not be written.
bool WriteTextLines(const QString& path, const QStringList& lines);

} // namespace pictorn
