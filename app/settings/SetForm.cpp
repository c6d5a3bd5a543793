/*
 * Builds the settings dialog in code, fills it from the context's settings and writes them back
 * only on confirm. The constructor creates the named widgets, places them by name, connects them
 * and then calls load(). From then on the widgets hold the edits, colours included, and values()
 * collects them when ConfirmSettings() runs. Confirming and cancelling both end in done(), which
 * restores the process's current folder.
 */
#include "settings/SetForm.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "base/BrowserContext.h"
#include "base/SetFormLayout.h"
#include "platform/Prompt.h"
#include "platform/Screen.h"
#include "ui/CaptionFit.h"
#include "ui/Controls.h"
#include "ui/FilledBackground.h"
#include "ui/FolderPicker.h"

namespace pictorn {
namespace {

// One index runs through a file type everywhere: 0 is bmp and 4 is gif in these tables, the check
// boxes, Text1, Command1, Label2 and the application paths. The names here become the check boxes'
// object names, by which placeControls() looks up their rectangles, so a changed name loses its
// place.
constexpr std::array<const char*, FileTypeCount> TypeNames { "bmp", "ico", "wmf", "jpg", "gif" };
constexpr std::array<const char*, FileTypeCount> TypeCaptions { "BMP", "ICO", "WMF", "JPG", "GIF" };

// Captions of Label1(0) to Label1(5).
constexpr std::array<const char*, 6> HeadingCaptions {
    "●アプリケーションの関連付け",
    "●ブラウザで参照する時の背景色",
    "●表示するファイルの種類",
    "●最初に表示するフォルダ",
    "●メインフォームの背景色",
    "●ファイル名を表示する",
};

constexpr int ConfirmButton = 8;
constexpr int CancelButton = 9;
constexpr int StartFolderBrowseButton = 5;
constexpr int CurrentFolderButton = 6;
constexpr int StartFolderBox = 5;

// Reads back the palette entry that FillBackground() sets, so a swatch itself stores its colour
// until the dialog is confirmed.
QColor Background(const QWidget* widget)
{
    return widget->palette().color(QPalette::Window);
}

} // namespace

void OpenSetForm(BrowserContext& context, QWidget* parent, bool modal)
{
    // The parent must not be null here, although the constructor accepts null. Hidden dialogs are
    // passed over because a closed one can remain a child until its deferred deletion.
    for (SetForm* open : parent->findChildren<SetForm*>()) {
        if (open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
    }
    // Nothing here deletes the dialog: WA_DeleteOnClose does, so the pointer must not be used
    // after exec() returns.
    auto* dialog = new SetForm(context, parent);
    if (modal)
        dialog->exec();
    else
        dialog->show();
}

SetForm::SetForm(BrowserContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , context_(context)
{
    setObjectName(QStringLiteral("SetForm"));
    setWindowTitle(QStringLiteral("設定"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(UiGothic(9));

    // The order matters: placing finds the controls by object name, and captions are measured with
    // the font set above, which the children inherit.
    buildControls();
    placeControls();
    connectControls();

    const QSize client(TwipsToPixels(SetFormClientTwips.width()), TwipsToPixels(SetFormClientTwips.height()));
    setFixedSize(client);
    // Centres in the area left free by panels, on the parent's screen or else the primary one. A
    // 400 pixel wide dialog in an area 1920 wide starting at 0 goes to x = 760.
    if (const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - client.width()) / 2, area.top() + (area.height() - client.height()) / 2);
    }

    load();
}

void SetForm::buildControls()
{
    c_.Command1[ConfirmButton] = MakeControl<QPushButton>(this, IndexedName("Command1", ConfirmButton),
        QStringLiteral("設定"), QStringLiteral("設定を保存します"));
    c_.Command1[CancelButton] = MakeControl<QPushButton>(this, IndexedName("Command1", CancelButton),
        QStringLiteral("中止"), QStringLiteral("設定を中止します"));

    for (int i = 0; i < static_cast<int>(HeadingCaptions.size()); ++i)
        c_.Label1[i] = MakeControl<QLabel>(this, IndexedName("Label1", i), QString::fromUtf8(HeadingCaptions[i]));

    // Both buttons share the dialog as parent, which makes them mutually exclusive, so values()
    // needs to ask only the first.
    c_.Option1[0] = MakeControl<QRadioButton>(this, IndexedName("Option1", 0), QStringLiteral("はい"));
    c_.Option1[1] = MakeControl<QRadioButton>(this, IndexedName("Option1", 1), QStringLiteral("いいえ"));

    c_.Command1[CurrentFolderButton] = MakeControl<QPushButton>(this, IndexedName("Command1", CurrentFolderButton),
        QStringLiteral("現在のフォルダ"));
    for (int i = 0; i < static_cast<int>(c_.Text1.size()); ++i)
        c_.Text1[i] = MakeControl<QLineEdit>(this, IndexedName("Text1", i));
    c_.Command1[StartFolderBrowseButton] = MakeControl<QPushButton>(this,
        IndexedName("Command1", StartFolderBrowseButton), QStringLiteral("参照"));

    c_.Frame1 = MakeControl<QGroupBox>(this, QStringLiteral("Frame1"));
    // The boxes are children of Frame1, so Frame1 must exist first and their rectangles count from
    // its corner, not the dialog's.
    for (int i = 0; i < FileTypeCount; ++i) {
        c_.types[i] = MakeControl<QCheckBox>(c_.Frame1, QString::fromLatin1(TypeNames[i]),
            QString::fromLatin1(TypeCaptions[i]));
    }
    c_.extraTypes = MakeControl<QCheckBox>(this, QStringLiteral("extraTypes"),
        QStringLiteral("その他の画像（PNG・WebP・TIFF・JPEG拡張子）"));

    c_.maincolor = MakeControl<QLabel>(this, QStringLiteral("maincolor"));
    c_.bkColor = MakeControl<QLabel>(this, QStringLiteral("bkColor"));
    for (QLabel* swatch : { c_.maincolor, c_.bkColor })
        swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    for (int i = 0; i < 2; ++i)
        c_.Command2[i] = MakeControl<QPushButton>(this, IndexedName("Command2", i), QStringLiteral("参照"));

    for (int i = 0; i < FileTypeCount; ++i) {
        c_.Label2[i] = MakeControl<QLabel>(this, IndexedName("Label2", i), QString::fromLatin1(TypeCaptions[i]));
        c_.Command1[i] = MakeControl<QPushButton>(this, IndexedName("Command1", i), QStringLiteral("参照"));
    }
}

void SetForm::placeControls()
{
    // The search is recursive and so reaches the boxes inside Frame1. A child whose name has no
    // design rectangle keeps its geometry.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (const auto rect = SetFormDesignRect(child->objectName()))
            child->setGeometry(TwipsToPixels(rect->left(), rect->top(), rect->width(), rect->height()));
    }
    // Comes after the placing because captions are measured against the final widths.
    FitCaptions(*this);
}

void SetForm::connectControls()
{
    // The index is captured by value, as the loop variable is gone by the time of a click.
    for (int i = 0; i < FileTypeCount; ++i)
        connect(c_.Command1[i], &QPushButton::clicked, this, [this, i] { BrowseApp(i); });
    connect(c_.Command1[StartFolderBrowseButton], &QPushButton::clicked, this, &SetForm::browseStartFolder);
    // The folder is asked for at the click, so it is the one current then, and it only fills the
    // box until confirmed.
    connect(c_.Command1[CurrentFolderButton], &QPushButton::clicked, this,
        [this] { c_.Text1[StartFolderBox]->setText(context_.model().folder()); });
    connect(c_.Command1[ConfirmButton], &QPushButton::clicked, this, &SetForm::ConfirmSettings);
    connect(c_.Command1[CancelButton], &QPushButton::clicked, this, &SetForm::reject);
    for (int i = 0; i < 2; ++i)
        connect(c_.Command2[i], &QPushButton::clicked, this, [this, i] { chooseColour(i); });
}

void SetForm::load()
{
    // Dialogs may move the process's current folder; closing puts it back.
    setProperty("Tag", QDir::currentPath());

    const AppSettings& settings = context_.settings();
    const SetFormValues values = ValuesFromSettings(settings);
    c_.Text1[StartFolderBox]->setText(values.startFolder);
    for (int i = 0; i < FileTypeCount; ++i)
        c_.Text1[i]->setText(values.appPaths[i]);
    FillBackground(c_.bkColor, values.browserBackColor);
    FillBackground(c_.maincolor, values.mainBackColor);
    for (int i = 0; i < FileTypeCount; ++i)
        c_.types[i]->setChecked(values.shown[i]);
    c_.extraTypes->setChecked(values.extraShown);
    // Keeps the mode as it was on opening, because ConfirmSettings() stores the new values before
    // it works out what changed.
    c_.Option1[0]->setProperty("Tag", QString::number(values.fileNameMode));
    // The mode is used as an index into Option1 and must be 0 or 1.
    c_.Option1[values.fileNameMode]->setChecked(true);
}

// Takes a snapshot of the widgets without touching the settings; the paths are taken as typed,
// with no check here.
SetFormValues SetForm::values() const
{
    SetFormValues values;
    for (int i = 0; i < FileTypeCount; ++i) {
        values.appPaths[i] = c_.Text1[i]->text();
        values.shown[i] = c_.types[i]->isChecked();
    }
    values.extraShown = c_.extraTypes->isChecked();
    values.startFolder = c_.Text1[StartFolderBox]->text();
    values.mainBackColor = Background(c_.maincolor);
    values.browserBackColor = Background(c_.bkColor);
    values.fileNameMode = c_.Option1[0]->isChecked() ? 0 : 1;
    return values;
}

// Index 0 changes the main window's swatch and 1 the browser's. Cancelling leaves both the swatch
// and the remembered colour as they were.
void SetForm::chooseColour(int index)
{
    // The dialog starts on the colour last chosen here, not on the swatch's.
    const auto chosen = CurrentPrompt().colour(this, lastChosenColour_);
    if (!chosen)
        return;
    // Both buttons share this colour: after red is chosen for one, the dialog for the other starts
    // on red.
    lastChosenColour_ = *chosen;
    FillBackground(index == 0 ? c_.maincolor : c_.bkColor, *chosen);
    update();
}

void SetForm::BrowseApp(int index)
{
    FileDialogRequest request;
    request.title = QStringLiteral("アプリケーションファイルを指定して下さい");
    // Programs here carry no .exe ending: the dialog lists whatever may be run.
    request.filter = QStringLiteral("アプリケーションファイル (*)");
    request.executablesOnly = true;
    request.mustExist = true;
    // Starts from the stored path, not from the text box, so an edit not yet confirmed has no
    // influence.
    request.initialPath = context_.settings().AppPaths[index];
    if (const auto chosen = CurrentPrompt().openFile(this, request))
        c_.Text1[index]->setText(*chosen);
}

void SetForm::browseStartFolder()
{
    // The root travels as decimal text, which BrowseFolder() turns back into a number. Empty text
    // means cancelled, and the box then keeps its folder.
    const QString folder = BrowseFolder(nullptr, QStringLiteral("最初に表示するフォルダを選択して下さい"),
        QString::number(RootDrives));
    if (!folder.isEmpty())
        c_.Text1[StartFolderBox]->setText(folder);
}

void SetForm::ConfirmSettings()
{
    AppSettings& settings = context_.settings();
    StoreValues(values(), settings);
    context_.saveSettings();
    // The window takes its new background colour.
    context_.model().settingsStored();

    // The settings already hold the new values here, while the pattern is still the model's old
    // one and the Tag holds the old file name mode. Setting the pattern earlier would hide the
    // difference.
    const ConfirmEffects effects = EffectsOfConfirm(settings, context_.model().filePattern(),
        static_cast<std::int16_t>(c_.Option1[0]->property("Tag").toString().toShort()));
    if (effects.repaint) {
        context_.model().setFilePattern(effects.pattern);
        // The refresh runs once the dialog has gone.
        context_.refreshSoon();
    }
    accept();
}

void SetForm::done(int result)
{
    // Runs before the base class closes the dialog and emits its signals, so their receivers
    // already see the restored folder.
    QDir::setCurrent(property("Tag").toString());
    QDialog::done(result);
}

} // namespace pictorn
