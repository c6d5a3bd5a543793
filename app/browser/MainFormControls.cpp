// Creates the main window's controls with their names, captions, tool tips
// and fonts, and puts them at their design positions.

#include "browser/MAINFORM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "base/MainFormLayout.h"
#include "browser/DriveList.h"
#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "browser/MainFormContext.h"
#include "browser/PictureCanvas.h"
#include "browser/WrapButton.h"
#include "fileops/AttributesPanel.h"
#include "fileops/CopyPanel.h"
#include "platform/Screen.h"
#include "ui/CaptionFit.h"
#include "ui/Controls.h"

namespace pictorn {
namespace {

// The icon name is put into the resource path, so "up" loads :/pictorn/icons/up.svg; it must be
// plain Latin-1.
QToolButton* MakePictureButton(QWidget* parent, const QString& name, const char* icon, const QString& toolTip)
{
    auto* button = MakeControl<QToolButton>(parent, name, {}, toolTip);
    button->setIcon(QIcon(QStringLiteral(":/pictorn/icons/%1.svg").arg(QLatin1String(icon))));
    button->setAutoRaise(false);
    return button;
}

} // namespace

// Creates every control as a child of the window, which owns it; c_ only keeps pointers. The
// object names given here are the keys placeControls() looks up, so this must run first, and a
// renamed control loses its design position. context_ must already exist, because the copy panel
// is built on it.
void MAINFORM::buildControls()
{
    // Child widgets inherit the window's font unless they set their own, as Drive1 does below.
    setFont(UiGothic(9));

    c_.Drive1 = MakeControl<DriveList>(this, QStringLiteral("Drive1"), {}, QStringLiteral("ドライブを変更します"));
    c_.Drive1->setFont(UiGothic(11.25));
    c_.Dir1 = MakeControl<FolderList>(this, QStringLiteral("Dir1"), {}, QStringLiteral("フォルダを変更します"));

    // The captions are plain char strings holding Japanese text, hence fromUtf8 below. The row
    // order fixes the index of each button in Command7.
    const std::array<std::pair<const char*, const char*>, 3> folderButtons { {
        { "ﾌｫﾙﾀﾞ作成", "ここに新しいフォルダを作成します" },
        { "ﾌｫﾙﾀﾞ削除", "" },
        { "名前変更", "このフォルダの名前を変更します" },
    } };
    for (int i = 0; i < 3; ++i) {
        c_.Command7[i] = MakeControl<QPushButton>(this, IndexedName("Command7", i),
            QString::fromUtf8(folderButtons[i].first), QString::fromUtf8(folderButtons[i].second));
    }

    c_.File1 = MakeControl<FileList>(this, QStringLiteral("File1"), {}, QStringLiteral("左クリックで選択／解除します"));
    c_.Command8 = MakePictureButton(this, QStringLiteral("Command8"), "network",
        QStringLiteral("ネットワークコンピュータ"));
    // 上 is the object name for the layout lookup, not a caption; the button shows its icon.
    c_.parentFolder = MakePictureButton(this, QStringLiteral("上"), "up", {});
    c_.Command1[0] = MakePictureButton(this, IndexedName("Command1", 0), "previous", QStringLiteral("前のページ"));
    c_.Command1[1] = MakePictureButton(this, IndexedName("Command1", 1), "next", QStringLiteral("次のページ"));

    c_.Label5 = MakeControl<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("[Pause]キーで描画中止"));
    for (int i = 0; i < 2; ++i) {
        c_.StartNo[i] = MakeControl<QLineEdit>(this, IndexedName("StartNo", i), QStringLiteral("0"));
        c_.StartNo[i]->setAlignment(Qt::AlignCenter);
    }
    // Only the first number can be typed. The second box can still take the focus, and
    // handleBoxEvent() then selects the text of the first.
    c_.StartNo[1]->setReadOnly(true);
    c_.Label2 = MakeControl<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("～"));
    c_.Label6 = MakeControl<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("ファイル数"));
    c_.Label6->setFont(UiGothic(9, true));
    c_.Label1 = MakeControl<QLabel>(this, QStringLiteral("Label1"));
    c_.Label1->setFont(UiGothic(9, true));

    c_.Command6[0] = MakeControl<WrapButton>(this, IndexedName("Command6", 0), QStringLiteral("小さく 50<"),
        QStringLiteral("表示サイズを小さく"));
    c_.Command6[1] = MakeControl<WrapButton>(this, IndexedName("Command6", 1), QStringLiteral("大きく>990"),
        QStringLiteral("表示サイズを大きく"));
    for (QPushButton* button : c_.Command6)
        button->setFont(UiGothic(8.25));

    c_.Check2 = MakeControl<QCheckBox>(this, QStringLiteral("Check2"), QStringLiteral("高速"),
        QStringLiteral("高速表示モード"));
    c_.Check1 = MakeControl<QCheckBox>(this, QStringLiteral("Check1"), QStringLiteral("自動"),
        QStringLiteral("ファイル数によってサイズを変更します"));
    c_.Label3 = MakeControl<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("サイズ"));
    c_.WSIZE = MakeControl<QLineEdit>(this, QStringLiteral("WSIZE"), QStringLiteral("50"),
        QStringLiteral("表示サイズを設定します"));
    c_.WSIZE->setAlignment(Qt::AlignCenter);
    // Three characters at most, so no number above 999 can be typed.
    c_.WSIZE->setMaxLength(3);

    c_.Picture1 = MakeControl<PictureCanvas>(this, QStringLiteral("Picture1"), {},
        QStringLiteral("左クリックで選択／解除します"));
    c_.Picture2 = MakeControl<QLabel>(this, QStringLiteral("Picture2"));
    // An explicitly hidden child stays hidden when the window is shown, so this label and the two
    // maxsize labels don't appear with the rest.
    c_.Picture2->setVisible(false);
    for (int i = 0; i < 2; ++i) {
        c_.maxsize[i] = MakeControl<QLabel>(this, IndexedName("maxsize", i), QStringLiteral("0"));
        c_.maxsize[i]->setVisible(false);
    }

    // Named as element 0 although c_ holds a single Label4; the lookup goes by this string, so the
    // index has to stay.
    c_.Label4 = MakeControl<QLabel>(this, IndexedName("Label4", 0), QStringLiteral("右クリックの処理(Shift+F4)"));
    c_.Combo1 = MakeControl<QComboBox>(this, QStringLiteral("Combo1"), {},
        QStringLiteral("右クリックした時の処理を設定します"));

    // The F1 and F2 keys click Command2[0] and Command2[1], so the order of these two decides
    // which key copies and which moves.
    c_.Command2[0] = MakeControl<QPushButton>(this, IndexedName("Command2", 0),
        QStringLiteral("選択したファイルのコピーF1"),
        QStringLiteral("選択されているファイルを指定した場所にコピーします"));
    c_.Command2[1] = MakeControl<QPushButton>(this, IndexedName("Command2", 1),
        QStringLiteral("選択したファイルの移動  F2"),
        QStringLiteral("選択されているファイルを指定した場所に移動します"));
    c_.Command3 = MakePictureButton(this, QStringLiteral("Command3"), "dustbin",
        QStringLiteral("選択されているファイルをごみ箱へ入れます"));
    c_.Command3->setText(QStringLiteral("Del"));
    // A tool button shows only its icon by default; this style is what makes the "Del" text
    // visible.
    c_.Command3->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    c_.Command3->setIconSize(QSize(28, 28));
    c_.Command4 = MakeControl<QPushButton>(this, QStringLiteral("Command4"), QStringLiteral("ブラウザで一覧表示 F9"),
        QStringLiteral("ブラウザで一覧表示します"));
    c_.Command5[0] = MakeControl<QPushButton>(this, IndexedName("Command5", 0), QStringLiteral("全て選択F3"),
        QStringLiteral("全ての画像を選択します"));
    c_.Command5[1] = MakeControl<QPushButton>(this, IndexedName("Command5", 1), QStringLiteral("選択解除F4"),
        QStringLiteral("全ての選択を解除します"));
    c_.RePaintCmd = MakeControl<QPushButton>(this, QStringLiteral("RePaintCmd"), QStringLiteral("再 表 示F5"),
        QStringLiteral("再表示します"));
    c_.printButton = MakeControl<QPushButton>(this, QStringLiteral("印刷"), QStringLiteral("印 　刷 F6"),
        QStringLiteral("このフォルダ内の画像を印刷します"));
    c_.DownLoad = MakeControl<QPushButton>(this, QStringLiteral("DownLoad"), QStringLiteral("ﾀﾞｳﾝﾛｰﾄﾞ F7"),
        QStringLiteral("このフォルダにインターネットから画像をダウンロードします"));
    c_.settingsButton = MakeControl<QPushButton>(this, QStringLiteral("設定"), QStringLiteral("設　定 F8"),
        QStringLiteral("システム設定をします"));
    c_.exitButton = MakeControl<QPushButton>(this, QStringLiteral("終了"), QStringLiteral("終  了 F10"),
        QStringLiteral("Pictornを終了します"));

    // The panel creates its own controls; the members below are copies of its pointers, so the
    // window reaches them like its own, and they are valid only as long as the panel lives.
    c_.Frame2 = new CopyPanel(*context_, this);
    const CopyPanel::Controls& copy = c_.Frame2->controls();
    c_.Combo2 = copy.Combo2;
    c_.Command9 = copy.Command9;
    c_.msg_filename = copy.msg_filename;
    c_.Command11 = copy.Command11;

    c_.Frame1 = new AttributesPanel(this);
    c_.Attr = c_.Frame1->controls().Attr;
    c_.Command10 = c_.Frame1->controls().Command10;

    c_.popmenu = new QMenu(this);
    c_.popmenu->setObjectName(QStringLiteral("popmenu"));
    // An entry's position in the array is the index of its image action, and the array ends just
    // before ImageAction::Menu, so the menu can't offer itself. The texts start out empty.
    for (int i = 0; i < static_cast<int>(c_.menu.size()); ++i) {
        c_.menu[i] = c_.popmenu->addAction(QString());
        c_.menu[i]->setObjectName(IndexedName("menu", i));
    }
    // Added last and kept outside the array, so that no action index refers to it.
    c_.menu_cancel = c_.popmenu->addAction(QStringLiteral("キャンセル"));
    c_.menu_cancel->setObjectName(QStringLiteral("menu_cancel"));
}

// Gives each named control its rectangle from the layout table. The search is recursive, so
// controls inside the panels are found too, and their rectangles count from their own parent, not
// from the window. A widget whose name has no entry keeps its geometry.
void MAINFORM::placeControls()
{
    for (QWidget* child : findChildren<QWidget*>()) {
        // A twip is 1/1440 inch, so at 96 dpi 15 twips make one pixel and a width of 1500 twips is
        // 100 pixels.
        if (const auto rect = DesignRectTwips(child->objectName()))
            child->setGeometry(TwipsToPixels(rect->left(), rect->top(), rect->width(), rect->height()));
    }
    // Comes after the loop, so that the captions are fitted to controls that already have their
    // design sizes.
    FitCaptions(*this);
}

} // namespace pictorn
