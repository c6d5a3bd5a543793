#pragma once

// The small rules the right-click actions share: which name and type a path
// has, which program slot a type uses, how a wallpaper answer is read.

#include <optional>

#include <QString>

namespace pictorn {

// The part of the path after its last separator.
QString NameOfPath(const QString& path);

// The last three characters of the name, upper-cased: "photo.jpeg" gives "PEG".
QString TypeKey(const QString& name);

// The type key a picture's actions go by: its TypeKey, except that while the
// other image types (PNG, WebP, TIFF, .jpeg, .jpe) are shown they are handled
// as JPEG pictures.
QString HandlingTypeKey(const QString& name, bool otherTypesShown);

// The AppPaths slot for a type key: BMP 0, ICO 1, WMF 2, JPG 3, anything else 4.
int AppSlotForTypeKey(const QString& typeKey);

// Whether the wallpaper action takes this type: BMP always, GIF and JPG too
// when the desktop can show them.
bool WallpaperTypeAllowed(const QString& typeKey, bool richDesktop);

// The prompt of the wallpaper position question.
QString WallpaperPrompt(bool richDesktop);

// The position typed into the wallpaper question. The answer is first
// compared as text with "0" and "2" (so "10" passes and "3" does not), then
// made a whole number; std::nullopt when either test fails.
std::optional<int> WallpaperPosition(const QString& answer);

} // namespace pictorn
