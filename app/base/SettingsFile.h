#pragma once

// pictorn.ini: one value per line, known by position only. Lines 1-19 hold
// the settings record and three pieces of main-window state; every further
// line is one remembered copy destination.

#include <cstdint>

#include <QStringList>

#include "base/AppSettings.h"

namespace pictorn {

// The start-up tag the main window begins with: open maximised.
// Main-window state the file carries besides the record.
struct WindowSettings {
    bool restoreWindow = false; // the stored window was not maximised: start-up restores it
    bool autoSize = false;      // the "自動" check box
    QStringList destinations;   // copy destinations that still exist, in file order
};

// At most this many destinations are written.
inline constexpr int MaxDestinations = 20;

// Fills the record and the window state from the file. Fields whose lines are
// missing or unusable keep their defaults; a missing file changes nothing but
// the defaults. currentBackColor is the window's colour, used when line 13 is
// unusable.
void ReadSettings(const QString& path, AppSettings& settings, WindowSettings& window, std::int32_t currentBackColor);

// Window state numbers as the file stores them.
enum class StoredWindowState : std::int16_t { Normal = 0, Minimised = 1, Maximised = 2 };

// Writes the whole file anew; false when it could not be written (the old
// file then stays as it was).
bool WriteSettings(const QString& path, const AppSettings& settings, StoredWindowState windowState, bool autoSize,
    const QStringList& destinations);

// The value of one line: between its first and last double quotation mark
// when it has them, else the line without blanks at its ends.
QString UnquoteLine(const QString& line);

} // namespace pictorn
