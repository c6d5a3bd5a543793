#include "actions/ImageActions.h"

#include <algorithm>
#include <optional>

#include <QLabel>
#include <QPixmap>

#include "actions/AppLaunch.h"
#include "actions/ClipCopy.h"
#include "actions/HtmlExports.h"
#include "actions/ImageActionServices.h"
#include "base/ActionRules.h"
#include "base/AppSettings.h"
#include "base/BrowserContext.h"
#include "base/FolderListing.h"
#include "base/ImageActionTable.h"
#include "base/ImageFile.h"
#include "base/Paths.h"
#include "base/ShotDate.h"
#include "platform/Prompt.h"
#include "platform/ShellOperations.h"
#include "platform/Wallpaper.h"
#include "viewer/Form2.h"

namespace pictorn {
namespace {

// The viewer's caption: the name, with the shot date when the file has one.
QString ViewerCaption(const QString& path)
{
    const QString date = GetShotDate(path);
    QString caption = NameOfPath(path);
    if (!date.isEmpty())
        caption += QStringLiteral(" [ 撮影日時 ") + date + QStringLiteral(" ]");
    return caption;
}

void ViewImage(BrowserContext& context, QWidget* parent, const QString& path)
{
    const QString caption = ViewerCaption(path);
    parent->setCursor(Qt::WaitCursor);
    Form2 viewer(context.model().largestWindowTwips(), parent);
    // The viewer steps through the folder in its listing's order, from the
    // picture opened; one that is not in the listing is shown alone.
    const FolderListing& listing = context.model().listing();
    QStringList paths;
    paths.reserve(listing.count());
    int index = -1;
    for (int i = 0; i < listing.count(); ++i) {
        paths << listing.pathOf(i);
        if (index < 0 && paths.back() == path)
            index = i;
    }
    if (index < 0)
        paths = QStringList { path };
    viewer.setPictures(paths, std::max(index, 0), ViewerCaption);
    viewer.setWindowTitle(caption);
    viewer.setProperty("Tag", path);
    viewer.loadPicture(path);
    viewer.exec();
    parent->unsetCursor();
}

void MakeWallpaper(const BrowserContext& context, QWidget* parent, const QString& path)
{
    const bool richDesktop = IsActiveDesktop();
    const QString type = HandlingTypeKey(NameOfPath(path), context.settings().ShowExtra);
    // With no wallpaper service at all nothing could be set: say which were
    // looked for rather than blame a picture that a desktop would show.
    if (!richDesktop && WallpaperTypeAllowed(type, true)) {
        CurrentPrompt().message(parent,
            QStringLiteral("壁紙を設定できるデスクトップ環境が見つかりません（GNOME、KDE Plasma、Xfce、feh）"));
        return;
    }
    if (!WallpaperTypeAllowed(type, richDesktop)) {
        CurrentPrompt().message(parent, QStringLiteral("この画像は壁紙にできません"));
        return;
    }
    const auto answer = CurrentPrompt().input(parent, WallpaperPrompt(richDesktop));
    if (!answer)
        return;
    if (const auto position = WallpaperPosition(*answer))
        SetWallpaper(path, *position);
}

void CopyPicture(QWidget* parent, const QString& path)
{
    if (TypeKey(NameOfPath(path)) == u"ICO") {
        CurrentPrompt().message(parent, QStringLiteral("ICOファイルはコピーできません"));
        return;
    }
    // A picture that cannot be decoded is not copied: reporting success would
    // leave the previous picture on the clipboard under this file's name.
    const auto file = ImageFile::Open(path);
    const QImage picture = file ? file->decode() : QImage();
    if (picture.isNull())
        return;
    QLabel scratch;
    scratch.setPixmap(QPixmap::fromImage(picture));
    if (CopyToClipboard(&scratch))
        CurrentPrompt().message(parent, QStringLiteral("コピーしました"));
}

void RenameFile(BrowserContext& context, QWidget* parent, const QString& path)
{
    const QString name = NameOfPath(path);
    const auto answer = CurrentPrompt().input(parent, QStringLiteral("ファイル名の変更"), name);
    if (!answer || answer->isEmpty() || *answer == name)
        return;
    const QString target = JoinPath(context.listing().folderPath(), *answer);
    // The shell chooses another name when the new one is taken.
    if (const auto& rename = CurrentImageActionServices().ShellRename)
        rename(nullptr, path, target, FofRenameOnCollision);
    if (FileExists(path))
        return;
    context.model().selectAll(false);
    const auto refresh = CurrentPrompt().message(parent, QStringLiteral("再表示が必要です。今すぐ行いますか？"),
        QMessageBox::Yes | QMessageBox::No);
    if (refresh == QMessageBox::Yes)
        context.model().refresh();
}

void ShowAttributes(BrowserContext& context, const QString& path)
{
    context.showAttributes(path, NameOfPath(path));
}

} // namespace

void RunImageAction(BrowserContext& context, QWidget* parent, int action, const QString& path)
{
    const std::optional<ImageAction> chosen = ImageActionAt(action);
    if (!chosen)
        return;
    switch (*chosen) {
    case ImageAction::View: ViewImage(context, parent, path); break;
    case ImageAction::Browser: ShowImagePage(context, path); break;
    case ImageAction::OpenWith: LaunchAssociatedApp(context, parent, path); break;
    case ImageAction::Wallpaper: MakeWallpaper(context, parent, path); break;
    case ImageAction::Clipboard: CopyPicture(parent, path); break;
    case ImageAction::Rename: RenameFile(context, parent, path); break;
    case ImageAction::Attributes: ShowAttributes(context, path); break;
    // The menu of the others is the browser's to show.
    case ImageAction::Menu: break;
    }
}

} // namespace pictorn
