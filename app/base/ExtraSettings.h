#pragma once

// Settings beyond the 19 lines of pictorn.ini, kept beside it in
// pictorn-extra.ini as "key=value" lines, so that pictorn.ini stays exactly
// as other copies of the program read and write it.

#include <QString>

#include "base/AppSettings.h"

namespace pictorn {

inline constexpr const char* ExtraSettingsFileName = "pictorn-extra.ini";

// Takes the known keys from the file into the record; a missing file, an
// unknown key or a value out of range leaves the record's value as it is.
void ReadExtraSettings(const QString& path, AppSettings& settings);

// Writes the record's keys into the file through a temporary file, keeping
// every other line (comments, keys of other versions) as it was; false when
// it could not be written, and then the old file is unchanged.
bool WriteExtraSettings(const QString& path, const AppSettings& settings);

} // namespace pictorn
