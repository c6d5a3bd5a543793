#pragma once

// Making a picture the desktop wallpaper, through whichever service the
// running desktop offers: gsettings (GNOME and its relatives), Plasma's
// plasma-apply-wallpaperimage, Xfce's xfconf-query, else feh.

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

namespace pictorn {

enum class WallpaperTool { None, GSettings, Plasma, Xfce, Feh };

// Position numbers: 0 centred, 1 tiled, any other stretched.
enum class WallpaperFit { Centred, Tiled, Stretched };
WallpaperFit WallpaperFitFor(int position);

// The service for a desktop named as in XDG_CURRENT_DESKTOP (a colon list),
// given which programs are installed.
WallpaperTool ChooseWallpaperTool(const QString& currentDesktop,
    const std::function<bool(const QString& program)>& installed);

struct ProgramCall {
    QString program;
    QStringList arguments;
};

// The commands that set the wallpaper with gsettings, Plasma or feh. Xfce
// needs the property names of the running desktop first; see XfceWallpaperCalls.
QList<ProgramCall> WallpaperCalls(WallpaperTool tool, const QString& path, WallpaperFit fit);

// The xfconf-query commands for the listed xfce4-desktop properties: every
// "last-image" gets the file and every "image-style" the fit.
QList<ProgramCall> XfceWallpaperCalls(const QStringList& properties, const QString& path, WallpaperFit fit);

// Whether this desktop has a wallpaper service that shows JPEG and GIF
// pictures and can stretch them.
bool IsActiveDesktop();

// Sets the wallpaper; failures are not reported.
void SetWallpaper(const QString& path, int position);

} // namespace pictorn
