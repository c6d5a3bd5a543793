#include "actions/ImageActions.h"

#include <QLabel>
#include <QPixmap>

#include "actions/ActionRules.h"
#include "core/AppSettings.h"
#include "actions/AppLaunch.h"
#include "actions/ClipCopy.h"
#include "actions/HtmlExports.h"
#include "actions/ImageActionServices.h"
#include "browser/FileList.h"
#include "browser/MAINFORM.h"
#include "core/ImageFile.h"
#include "core/Module1.h"
#include "core/Numeric.h"
#include "fileops/StringLib.h"
#include "fileops/lib_CheckExists.h"
#include "platform/Prompt.h"
#include "platform/Wallpaper.h"
#include "viewer/Form2.h"

namespace pictorn {
namespace {

// Renaming lets the shell choose another name when the new one is taken.
constexpr int RenameOnCollision = 0x0008;

QSize AllowedViewerSize(MAINFORM& form)
{
    const auto& maxsize = form.controls().maxsize;
    return { static_cast<int>(NumericValue(maxsize[0]->text())),
        static_cast<int>(NumericValue(maxsize[1]->text())) };
}

void ViewImage(MAINFORM& form, const QString& path)
{
    const QString date = GetShotDate(path);
    form.setCursor(Qt::WaitCursor);
    Form2 viewer(AllowedViewerSize(form), &form);
    QString caption = NameOfPath(path);
    if (!date.isEmpty())
        caption += QStringLiteral(" [ 撮影日時 ") + date + QStringLiteral(" ]");
    viewer.setWindowTitle(caption);
    viewer.setProperty("Tag", path);
    viewer.loadPicture(path);
    viewer.exec();
    form.unsetCursor();
}

void MakeWallpaper(MAINFORM& form, const QString& path)
{
    const bool richDesktop = IsActiveDesktop();
    const QString type = HandlingTypeKey(NameOfPath(path), GlobalSettings().ShowExtra);
    // With no wallpaper service at all nothing could be set: say which were
    // looked for rather than blame a picture that a desktop would show.
    if (!richDesktop && WallpaperTypeAllowed(type, true)) {
        CurrentPrompt().message(&form,
            QStringLiteral("壁紙を設定できるデスクトップ環境が見つかりません（GNOME、KDE Plasma、Xfce、feh）"));
        return;
    }
    if (!WallpaperTypeAllowed(type, richDesktop)) {
        CurrentPrompt().message(&form, QStringLiteral("この画像は壁紙にできません"));
        return;
    }
    const auto answer = CurrentPrompt().input(&form, WallpaperPrompt(richDesktop));
    if (!answer)
        return;
    if (const auto position = WallpaperPosition(*answer))
        SetWallpaper(path, *position);
}

void CopyPicture(MAINFORM& form, const QString& path)
{
    if (TypeKey(NameOfPath(path)) == u"ICO") {
        CurrentPrompt().message(&form, QStringLiteral("ICOファイルはコピーできません"));
        return;
    }
    // A picture that cannot be decoded is not copied: reporting success would
    // leave the previous picture on the clipboard under this file's name.
    const auto file = ImageFile::Open(path);
    const QImage picture = file ? file->decode() : QImage();
    if (picture.isNull())
        return;
    QLabel* scratch = form.controls().Picture2;
    scratch->setPixmap(QPixmap::fromImage(picture));
    if (CopyToClipboard(scratch))
        CurrentPrompt().message(&form, QStringLiteral("コピーしました"));
}

void RenameFile(MAINFORM& form, const QString& path)
{
    const QString name = NameOfPath(path);
    const auto answer = CurrentPrompt().input(&form, QStringLiteral("ファイル名の変更"), name);
    if (!answer || answer->isEmpty() || *answer == name)
        return;
    const QString target = JoinPath(form.controls().File1->listing().folderPath(), *answer);
    if (const auto& rename = CurrentImageActionServices().ShellRename)
        rename(nullptr, path, target, RenameOnCollision);
    if (FileExists(path))
        return;
    form.SelectCommand(1);
    const auto refresh = CurrentPrompt().message(&form,
        QStringLiteral("再表示が必要です。今すぐ行いますか？"), QMessageBox::Yes | QMessageBox::No);
    if (refresh == QMessageBox::Yes)
        form.RefreshCommand();
}

void ShowAttributes(MAINFORM& form, const QString& path)
{
    if (const auto& show = CurrentImageActionServices().ShowAttrPanel)
        show(form, path, NameOfPath(path));
}

} // namespace

void RunImageAction(MAINFORM& form, int action, const QString& path)
{
    switch (action) {
    case 0: ViewImage(form, path); break;
    case 1: ShowImagePage(path); break;
    case 2: LaunchAssociatedApp(form, path); break;
    case 3: MakeWallpaper(form, path); break;
    case 4: CopyPicture(form, path); break;
    case 5: RenameFile(form, path); break;
    case 6: ShowAttributes(form, path); break;
    default: break;
    }
}

} // namespace pictorn
