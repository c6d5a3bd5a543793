/*
 * Keeps the process-wide settings record and turns stored values into what other code needs:
 * caption room, the file filter and colours. The record is built on first use and handed out by
 * reference, so a change shows wherever it is read next.
 */
#include "base/AppSettings.h"

namespace pictorn {

AppSettings& GlobalSettings()
{
    static AppSettings settings;
    return settings;
}

std::int16_t CaptionHeightFor(std::int16_t fileNameMode)
{
    return fileNameMode != 0 ? 10 : 26;
}

QString BuildFilePattern(const AppSettings& settings)
{
    const std::array<std::pair<std::int16_t, const char*>, FileTypeCount> types { {
        { settings.ShowBmp, "*.BMP;" },
        { settings.ShowIco, "*.ICO;" },
        { settings.ShowWmf, "*.WMF;" },
        { settings.ShowJpg, "*.JPG;" },
        { settings.ShowGif, "*.GIF;" },
    } };
    QString pattern;
    for (const auto& [flag, piece] : types) {
        if (flag == 1)
            pattern += QLatin1String(piece);
    }
    if (settings.ShowExtra)
        pattern += QLatin1String(ExtraTypesPattern) + u';';
    // Each piece ends in a semicolon, so the last one is cut off: with only BMP and GIF on,
    // "*.BMP;*.GIF;" becomes "*.BMP;*.GIF".
    if (!pattern.isEmpty())
        pattern.chop(1);
    return pattern;
}

QColor ColorFromNumber(std::int32_t number)
{
    const auto bits = static_cast<std::uint32_t>(number);
    // 16744576 is 0xFF8080, which gives red 128, green 128, blue 255. The top byte is ignored.
    return QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
}

std::int32_t NumberFromColor(const QColor& color)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(color.red()) | static_cast<std::uint32_t>(color.green()) << 8
        | static_cast<std::uint32_t>(color.blue()) << 16;
    return static_cast<std::int32_t>(bits);
}

} // namespace pictorn
