/*
 * Holds rules on names, type keys and typed answers that keep no state beyond constant tables. A
 * file name is reduced to a type key, and that key then picks the program slot or decides whether
 * the picture may become a wallpaper.
 */
#include "base/ActionRules.h"

#include <cstdint>
#include <limits>

#include "base/AppSettings.h"
#include "base/Numbers.h"

namespace pictorn {

QString NameOfPath(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole string.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString TypeKey(const QString& name)
{
    return name.right(3).toUpper();
}

QString HandlingTypeKey(const QString& name, bool otherTypesShown)
{
    if (!otherTypesShown)
        return TypeKey(name);
    static const QStringList others = [] {
        QStringList suffixes = QString::fromLatin1(ExtraTypesPattern).split(u';');
        for (QString& suffix : suffixes)
            suffix.remove(0, 1); // "*.png" -> ".png"
        return suffixes;
    }();
    for (const QString& suffix : others) {
        // With the flag on, "a.webp" gives JPG, where its last three letters alone would give EBP.
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return QStringLiteral("JPG");
    }
    return TypeKey(name);
}

int AppSlotForTypeKey(const QString& typeKey)
{
    static const QString keys[] = { QStringLiteral("BMP"), QStringLiteral("ICO"), QStringLiteral("WMF"),
        QStringLiteral("JPG") };
    for (int slot = 0; slot < 4; ++slot) {
        if (typeKey == keys[slot])
            return slot;
    }
    // GIF has no entry in the table, so it shares slot 4, the last of the five, with unknown
    // types.
    return 4;
}

bool WallpaperTypeAllowed(const QString& typeKey, bool richDesktop)
{
    if (typeKey == u"BMP")
        return true;
    return richDesktop && (typeKey == u"GIF" || typeKey == u"JPG");
}

QString WallpaperPrompt(bool richDesktop)
{
    return QStringLiteral("表示位置を指定してください\r\n")
        + (richDesktop ? QStringLiteral("（ 0:中央に表示 1:並べて表示 2:拡大 ）")
                       : QStringLiteral("（ 0:中央に表示 1:並べて表示 ）"));
}

std::optional<int> WallpaperPosition(const QString& answer)
{
    if (answer < QStringLiteral("0") || answer > QStringLiteral("2"))
        return std::nullopt;
    const auto number = WholeNumber(answer, std::numeric_limits<std::int16_t>::min(),
        std::numeric_limits<std::int16_t>::max());
    if (!number)
        return std::nullopt;
    return static_cast<int>(*number);
}

} // namespace pictorn
