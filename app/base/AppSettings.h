#pragma once

// The program-wide user settings record and the rules derived from it.

#include <array>
#include <cstdint>

#include <QColor>
#include <QString>

namespace pictorn {

// The main window's own light blue (red 128, green 128, blue 255).
inline constexpr std::int32_t InitialMainBackColor = 16744576;

enum class FileType { Bmp, Ico, Wmf, Jpg, Gif };
inline constexpr int FileTypeCount = 5;

struct AppSettings {
    std::array<QString, FileTypeCount> AppPaths; // program per type; empty = none
    QString BrowserBackColor = QStringLiteral("#FFFFFF");
    std::int16_t ShowBmp = 1; // 1 = listed; anything else = not listed
    std::int16_t ShowIco = 1;
    std::int16_t ShowWmf = 1;
    std::int16_t ShowJpg = 1;
    std::int16_t ShowGif = 1;
    QString StartFolder;
    std::int32_t MainBackColor = InitialMainBackColor; // red in the low byte
    std::int16_t FileNameMode = 0;                     // 0 = names under thumbnails, 1 = none
    std::int16_t CaptionHeight = 26;                   // derived from FileNameMode, never stored
    // PNG, WebP, TIFF and the other JPEG extensions; kept in pictorn-extra.ini.
    bool ShowExtra = false;

    bool operator==(const AppSettings&) const = default;
};

// The one record of the running program.
AppSettings& GlobalSettings();

// Room under each thumbnail row: 26 pixels with file names, 10 without.
std::int16_t CaptionHeightFor(std::int16_t fileNameMode);

// "*.BMP;*.ICO;*.WMF;*.JPG;*.GIF" for the types whose flag is 1, then
// ExtraTypesPattern when the other types are shown; empty for none.
QString BuildFilePattern(const AppSettings& settings);
inline constexpr const char* ExtraTypesPattern = "*.png;*.webp;*.tif;*.tiff;*.jpeg;*.jpe";

// Colour numbers keep red in the low byte, green in the second, blue in the third.
QColor ColorFromNumber(std::int32_t number);
std::int32_t NumberFromColor(const QColor& color);

} // namespace pictorn
