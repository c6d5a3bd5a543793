#pragma once

// The settings dialog's rules, apart from its widgets: what the controls show
// for a record, what confirm stores, and what confirm must redo on the main
// window.

#include <array>
#include <cstdint>

#include <QColor>
#include <QString>

#include "base/AppSettings.h"

namespace pictorn {

// Everything the dialog lets the user edit, as its controls hold it.
struct SetFormValues {
    std::array<QString, FileTypeCount> appPaths;
    QString startFolder;
    std::array<bool, FileTypeCount> shown {};
    bool extraShown = false; // PNG, WebP, TIFF and the other JPEG extensions
    QColor mainBackColor;
    QColor browserBackColor;
    std::int16_t fileNameMode = 0; // 0 = "はい" (names shown), 1 = "いいえ"
};

// The controls' values for a record.
SetFormValues ValuesFromSettings(const AppSettings& settings);

// Puts the dialog's values into the record, texts as typed, and derives the
// caption height from the file-name mode.
void StoreValues(const SetFormValues& values, AppSettings& settings);

// "#RRGGBB" with two uppercase hexadecimal digits per channel.
QString HtmlColorText(const QColor& colour);

// The colour of an HTML colour text as the settings keep it ("#" and six
// hexadecimal digits); white, the record's default, for anything else.
QColor ColorFromHtmlText(const QString& text);

// What confirm has to do to the main window beyond storing the record.
struct ConfirmEffects {
    QString pattern;      // the file list's new pattern
    bool repaint = false; // the thumbnails must be read and painted again
};

// The file list is re-read and the page repainted only when the pattern or the
// file-name mode (against its value when the dialog opened) has changed.
ConfirmEffects EffectsOfConfirm(const AppSettings& stored, const QString& listPattern, std::int16_t fileNameModeAtLoad);

} // namespace pictorn
