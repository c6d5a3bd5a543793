#include "browser/MAINFORM.h"

#include <optional>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "actions/DownloadCommand.h"
#include "actions/HtmlExports.h"
#include "base/AppSettings.h"
#include "base/MainFormLayout.h"
#include "base/StartArguments.h"
#include "base/Version.h"
#include "browser/DriveList.h"
#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "browser/GridCursor.h"
#include "base/ExtraSettings.h"
#include "base/ImageActionTable.h"
#include "browser/FileDrop.h"
#include "browser/MainFormContext.h"
#include "browser/MainWindow.h"
#include "browser/NetworkFolder.h"
#include "browser/PictureCanvas.h"
#include "fileops/AttributesPanel.h"
#include "fileops/CopyPanel.h"
#include "fileops/FolderCommands.h"
#include "fileops/PanelDrag.h"
#include "fileops/TrashCommand.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompt.h"
#include "platform/Screen.h"
#include "platform/Volumes.h"
#include "printing/PrnForm.h"
#include "settings/SetForm.h"
#include "ui/FilledBackground.h"

namespace pictorn {
namespace {

const QString SettingsFileName = QStringLiteral("pictorn.ini");

} // namespace

MAINFORM::MAINFORM(QWidget* parent)
    : QWidget(parent)
    , model_(GlobalSettings())
{
    setObjectName(QStringLiteral("MAINFORM"));
    setWindowTitle(QStringLiteral("画像ファイル管理ソフト Pictorn Version ") + QLatin1String(PictornVersion));
    FillBackground(this, ColorFromNumber(InitialMainBackColor));

    context_ = std::make_unique<MainFormContext>(model_, *this);
    buildControls();
    placeControls();
    c_.File1->showModel(model_);

    // Like any folder list, the lists start on the process's current folder.
    c_.Dir1->setPath(QDir::currentPath());
    c_.Drive1->showVolumeOf(c_.Dir1->path());
    model_.listFolder(c_.Dir1->path());

    connectModel();
    connectControls();
    // The grid has the keyboard first, so that the window's keys (F4, the
    // page keys) do not also open or change the drive list; a click gives
    // it the focus again.
    c_.Picture1->setFocusPolicy(Qt::StrongFocus);
    c_.Picture1->setFocus();
    resize(TwipsToPixels(DesignClientTwips.width()), TwipsToPixels(DesignClientTwips.height()));
    setWindowState(Qt::WindowMaximized);
    load();
}

MAINFORM::~MAINFORM()
{
    showWaitCursor(false);
}

std::unique_ptr<QWidget> CreateMainWindow(const QString& startFolder, const QStringList& startFiles)
{
    auto window = std::make_unique<MAINFORM>();
    if (!startFolder.isEmpty())
        window->startOn(startFolder, startFiles);
    return window;
}

BrowserContext& MAINFORM::context()
{
    return *context_;
}

void MAINFORM::connectControls()
{
    connect(c_.Dir1, &FolderList::pathChanged, this, &MAINFORM::FolderChanged);
    connect(c_.Drive1, &DriveList::driveChosen, this, [this](const QString& root) {
        // An unreadable volume leaves the folder list where it was.
        c_.Dir1->setPath(c_.Drive1->currentFolderOf(root));
    });
    connect(c_.parentFolder, &QToolButton::clicked, this, &MAINFORM::GoParentFolder);
    connect(c_.Picture1, &PictureCanvas::dragRequested, this, &MAINFORM::dragSelection);
    // Files dropped from a file manager onto the grid or the file list.
    for (QWidget* target : { static_cast<QWidget*>(c_.Picture1), c_.File1->viewport() }) {
        auto* drop = new FileDropFilter(target, [this] { return c_.Dir1->path(); });
        connect(drop, &FileDropFilter::dropped, this, &MAINFORM::copyDroppedFiles);
    }
    connect(c_.Picture1, &PictureCanvas::mousePressed, this,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint position) { gridMousePressed(button, position); });
    connectGrid();
    for (int i = 0; i < 2; ++i) {
        connect(c_.Command1[i], &QToolButton::clicked, this, [this, i] { PageCommand(i); });
        connect(c_.Command6[i], &QPushButton::clicked, this, [this, i] { SizeCommand(i); });
        connect(c_.Command5[i], &QPushButton::clicked, this, [this, i] { SelectCommand(i); });
    }
    connect(c_.RePaintCmd, &QPushButton::clicked, this, &MAINFORM::RefreshCommand);
    connect(c_.Check1, &QCheckBox::toggled, &model_, &BrowserModel::setAutoSize);
    connect(c_.Check2, &QCheckBox::toggled, &model_, &BrowserModel::setFast);
    // Typed text reaches the model at once: a command reads what is typed.
    connect(c_.StartNo[0], &QLineEdit::textChanged, &model_, &BrowserModel::setStartText);
    connect(c_.WSIZE, &QLineEdit::textChanged, &model_, &BrowserModel::setSizeText);
    for (int i = 0; i < static_cast<int>(c_.menu.size()); ++i)
        connect(c_.menu[i], &QAction::triggered, this, [this, i] { RunImageAction(i, menuPath_); });
    connect(c_.exitButton, &QPushButton::clicked, this, &MAINFORM::ConfirmExit);
    connect(c_.settingsButton, &QPushButton::clicked, this, [this] {
        if (model_.waitForListing())
            OpenSetForm(*context_, this, false);
    });
    connect(c_.printButton, &QPushButton::clicked, this, &MAINFORM::OpenPrintDialog);
    connect(c_.DownLoad, &QPushButton::clicked, this, [this] {
        if (model_.waitForListing())
            RunDownloadCommand(*context_, this);
    });
    connect(c_.Command4, &QPushButton::clicked, this, [this] {
        if (model_.waitForListing())
            ShowFolderCatalogue(*context_, this);
    });
    connectFileCommands();

    // Keys reach the window before the control that has the focus (eventFilter).
    qApp->installEventFilter(this);
}

// The controls show the model; the grid draws what it asks for.
void MAINFORM::connectModel()
{
    // What belongs to the folder itself follows it at once, not its listing.
    connect(&model_, &BrowserModel::folderReading, this, [this](const QString& folder) {
        c_.Drive1->showVolumeOf(folder);
        c_.Drive1->rememberFolder(folder);
        c_.parentFolder->setVisible(!IsDriveRoot(folder));
    });
    connect(&model_, &BrowserModel::pageChanged, this, &MAINFORM::showPage);
    // While the folder is read the count is not known yet.
    connect(&model_, &BrowserModel::fileCountShown, this,
        [this](int count) { c_.Label1->setText(count < 0 ? QStringLiteral("…") : QString::number(count)); });
    connect(&model_, &BrowserModel::sizeChanged, this, [this] {
        if (c_.WSIZE->text() != model_.sizeText())
            c_.WSIZE->setText(model_.sizeText());
    });
    connect(&model_, &BrowserModel::autoSizeChanged, c_.Check1, &QCheckBox::setChecked);
    connect(&model_, &BrowserModel::fastChanged, c_.Check2, &QCheckBox::setChecked);
    connect(&model_, &BrowserModel::refreshAvailableChanged, c_.RePaintCmd, &QPushButton::setEnabled);
    connect(&model_, &BrowserModel::paintingChanged, this, &MAINFORM::showWaitCursor);
    connect(&model_, &BrowserModel::pagePainted, this, &MAINFORM::pagePainted);
    connect(&model_, &BrowserModel::settingsChanged, this, &MAINFORM::applyBackColor);

    connect(&model_, &BrowserModel::pageCleared, c_.Picture1, &PictureCanvas::clearCanvas);
    connect(&model_, &BrowserModel::thumbnailReady, this, [this](QPoint origin, const Thumbnail& thumbnail) {
        if (!thumbnail.image.isNull())
            c_.Picture1->drawThumbnail(QRect(origin, thumbnail.drawn), thumbnail.image);
    });
    connect(&model_, &BrowserModel::frameChanged, this, &MAINFORM::DrawCellFrame);
    connect(&model_, &BrowserModel::noCellFits, this, [this] {
        CurrentPrompt().message(this, QStringLiteral("１枚も表示できません。サイズを小さくして下さい"), QMessageBox::Ok,
            QMessageBox::NoButton, QStringLiteral("エラー"));
    });
    connect(&model_, &BrowserModel::actionListFocusRequested, this, [this] { c_.Combo1->setFocus(); });
    connect(&model_, &BrowserModel::treesReloadRequested, this, [this] {
        c_.Drive1->reloadVolumes();
        c_.Dir1->refresh();
    });
    connect(c_.Picture1, &PictureCanvas::areaChanged, &model_, &BrowserModel::setPictureArea);
    model_.setPictureArea(c_.Picture1->size(), c_.Picture1->canvas().devicePixelRatio());
}

void MAINFORM::showPage()
{
    if (c_.StartNo[0]->text() != model_.startText())
        c_.StartNo[0]->setText(model_.startText());
    c_.StartNo[1]->setText(QString::number(model_.last()));
    for (QToolButton* button : c_.Command1)
        button->setVisible(model_.pageButtonsShown());
}

// Copy and move (F1, F2) with the destination panel, recycling (Del), the
// folder buttons, the attributes panel and the network folder button.
void MAINFORM::connectFileCommands()
{
    // Commands act on the whole listing: while the folder is read they wait
    // for it, the window answering meanwhile.
    connect(c_.Command2[0], &QPushButton::clicked, this, [this] {
        if (model_.waitForListing())
            c_.Frame2->open(CopyMode::Copy);
    });
    connect(c_.Command2[1], &QPushButton::clicked, this, [this] {
        if (model_.waitForListing())
            c_.Frame2->open(CopyMode::Move);
    });
    connect(c_.Command3, &QToolButton::clicked, this, [this] {
        if (model_.waitForListing())
            TrashSelectedFiles(*context_, this);
    });

    connect(c_.Command7[0], &QPushButton::clicked, this, [this] { CreateFolderCommand(*context_, this); });
    connect(c_.Command7[1], &QPushButton::clicked, this, [this] { DeleteFolderCommand(*context_, this); });
    connect(c_.Command7[2], &QPushButton::clicked, this, [this] { RenameFolderCommand(*context_, this); });

    InstallPanelDrag(*c_.Frame1, { this, c_.Dir1, c_.File1, c_.Picture1 });

    connect(c_.Command8, &QToolButton::clicked, this, [this] { NetworkFolderCommand(*c_.Drive1, *c_.Dir1, this); });
    InstallNetworkReturn(*c_.Drive1);
}

void MAINFORM::OpenPrintDialog()
{
    if (!model_.waitForListing())
        return;
    const FolderListing& listing = model_.listing();
    if (listing.count() == 0)
        return;
    PrnForm dialog(listing, currentMetrics().size, model_.stretchCapable(), this);
    dialog.exec();
}

void MAINFORM::load()
{
    model_.setStretchCapable(QueryStretchCapable());

    AppSettings& settings = model_.settings();
    WindowSettings window;
    window.autoSize = model_.autoSize();
    ReadSettings(ProgramFolderFile(SettingsFileName), settings, window,
        NumberFromColor(palette().color(QPalette::Window)));
    ReadExtraSettings(ProgramFolderFile(QLatin1String(ExtraSettingsFileName)), settings);
    model_.beginStartup(window.restoreWindow);
    model_.setAutoSize(window.autoSize);
    c_.Frame2->setDestinations(window.destinations);
    applyBackColor();

    model_.setShiftHeld(false);
    model_.setSizeText(QStringLiteral("100"));
    model_.setFilePattern(BuildFilePattern(settings));
    model_.listFolder(model_.folder());

    const QSize screen = ScreenSizeTwips();
    setLargestWindow(screen);

    for (const ImageActionCaption& caption : ImageActionCaptions) {
        c_.Combo1->addItem(QString::fromUtf8(caption.listItem));
        if (caption.action != ImageAction::Menu)
            c_.menu.at(IndexOf(caption.action))->setText(QString::fromUtf8(caption.menuCaption));
    }
    c_.Combo1->setCurrentIndex(IndexOf(ImageAction::Menu));

    if (!settings.StartFolder.isEmpty() && QDir(settings.StartFolder).exists()) {
        c_.Drive1->showVolumeOf(settings.StartFolder);
        c_.Dir1->setPath(settings.StartFolder);
    }
}

// The largest window a picture may open in, kept by the model and shown in
// the hidden maxsize labels.
void MAINFORM::setLargestWindow(QSize twips)
{
    model_.setLargestWindowTwips(twips);
    c_.maxsize[0]->setText(QString::number(twips.width()));
    c_.maxsize[1]->setText(QString::number(twips.height()));
}

void MAINFORM::applyBackColor()
{
    const QColor colour = ColorFromNumber(model_.settings().MainBackColor);
    for (QWidget* widget :
        { static_cast<QWidget*>(this), static_cast<QWidget*>(c_.Check1), static_cast<QWidget*>(c_.Check2) })
        FillBackground(widget, colour);
}

void MAINFORM::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Start-up advances one step per paint; the step itself runs after the
    // paint so that it may resize the window and paint thumbnails.
    if (model_.startupPhase() != StartupPhase::Done && !startupStepQueued_) {
        startupStepQueued_ = true;
        QMetaObject::invokeMethod(this, &MAINFORM::runStartupStep, Qt::QueuedConnection);
    }
}

void MAINFORM::runStartupStep()
{
    startupStepQueued_ = false;
    bool maximised = isMaximized();
    const StartupPhase phase = model_.startupPhase();
    if (!maximised && (phase == StartupPhase::MeasureMaximised || phase == StartupPhase::MeasureThenRestore)) {
        // A tiling window manager never maximises a window: the size it gives
        // is the largest the window gets, and stands for the maximised one.
        // Until it has given one the window keeps its design size; that is
        // waited for a while, as for a restore.
        const QSize design(TwipsToPixels(DesignClientTwips.width()), TwipsToPixels(DesignClientTwips.height()));
        if (size() != design) {
            maximised = true;
        } else {
            if (!managerClock_.isValid())
                managerClock_.start();
            if (!managerClock_.hasExpired(RestoreWaitMs)) {
                QTimer::singleShot(RestorePollMs, this, qOverload<>(&QWidget::update));
                return;
            }
        }
    }
    const StartupStep step = model_.nextStartupStep(maximised);
    if (step == StartupStep::RecordMaximisedSize) {
        const QSize outer = frameGeometry().size();
        setLargestWindow(QSize(PixelsToTwips(outer.width()), PixelsToTwips(outer.height())));
        model_.completeStartupStep(step);
        update();
    } else if (step == StartupStep::RestoreWindow) {
        restoringFrom_ = size();
        restoreClock_.start();
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
        model_.completeStartupStep(step);
        update();
    } else if (step == StartupStep::Finish) {
        // The window manager restores the window in its own time; the folder
        // is listed and painted once it has, so that the first page is laid
        // out for the window's real size.
        if (restoringFrom_ == size() && !restoreClock_.hasExpired(RestoreWaitMs)) {
            QTimer::singleShot(RestorePollMs, this, qOverload<>(&QWidget::update));
            return;
        }
        restoringFrom_.reset();
        model_.completeStartupStep(step);
        // The files handed over are looked for in the whole listing.
        model_.whenListed([this] { showStartFile(); });
        if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
            const QRect screen = this->screen()->geometry();
            const QSize outer = frameGeometry().size();
            move(screen.left() + (screen.width() - outer.width()) / 2,
                screen.top() + (screen.height() - outer.height()) / 2);
        }
    }
}

void MAINFORM::startOn(const QString& folder, const QStringList& files)
{
    c_.Drive1->showVolumeOf(folder);
    c_.Dir1->setPath(folder);
    startFiles_ = files;

    // A file handed over that the settings do not list: one question per type.
    AppSettings& settings = model_.settings();
    bool ticked = false;
    for (const QString& name : files) {
        const std::optional<int> setting = HiddenTypeSetting(name, settings);
        if (!setting)
            continue;
        const auto answer = CurrentPrompt().message(nullptr, ShowTypeQuestion(name, *setting),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, ApplicationTitle, QMessageBox::Question);
        if (answer != QMessageBox::Yes) {
            // Asked once: the other files of that type stay hidden too.
            startFiles_.removeAll(name);
            continue;
        }
        ShowTypeSetting(*setting, settings);
        ticked = true;
    }
    if (ticked) {
        // As the settings dialog's confirm: stored, applied, and the folder listed anew.
        SaveSettings();
        model_.settingsStored();
        model_.setFilePattern(BuildFilePattern(settings));
        model_.listFolder(model_.folder());
    }
}

void MAINFORM::showStartFile()
{
    const QStringList names = std::exchange(startFiles_, QStringList());
    const FolderListing& listing = model_.listing();
    std::optional<int> firstShown;
    for (const QString& name : names) {
        int index = 0;
        while (index < listing.count() && listing.name(index) != name)
            ++index;
        if (index == listing.count())
            continue; // not a file the window lists
        model_.setSelected(index, true);
        if (!firstShown)
            firstShown = index;
    }
    const int perPage = model_.cellsPerPage();
    if (!firstShown || perPage <= 0)
        return;
    c_.File1->scrollTo(c_.File1->model()->index(*firstShown, 0));
    const int pageStart = *firstShown / perPage * perPage + 1;
    if (pageStart != 1) {
        model_.setStartText(QString::number(pageStart));
        PaintPage();
    }
}

void MAINFORM::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyResizeLayout();
}

void MAINFORM::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The window manager's frame often arrives with a move alone.
    followFrame();
}

namespace {

QSize TwipsToPixels(const QSize& twips)
{
    return { pictorn::TwipsToPixels(twips.width()), pictorn::TwipsToPixels(twips.height()) };
}

// The client size whose outer size, with this frame, is at least the minimum.
QSize SnappedClient(const QSize& client, const QSize& frame)
{
    return (client + frame).expandedTo(TwipsToPixels(MinimumOuterTwips)) - frame;
}

} // namespace

// The minimum size is an outer size, and only the window manager knows the
// frame it adds to a normal window; it is known once the window is on screen
// and may change later (when the frame is drawn, or with a new theme). Each time it changes
// the minimum client size follows, and a size snapped up for the old frame is
// snapped again for the new one, so that a window shown before its frame was
// known does not keep a frame's worth too much.
bool MAINFORM::followFrame()
{
    // A maximised window's frame is not the one it has when restored, also
    // while the window manager has not yet carried out the restore.
    if (!isVisible() || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        || restoringFrom_ == size())
        return false;
    const QSize frame = frameGeometry().size() - size();
    if (frame_ == frame)
        return false;
    frame_ = frame;
    const QSize asked = snap_ && size() == snap_->set ? snap_->asked : size();
    const QSize target = SnappedClient(asked, frame);
    setMinimumSize((TwipsToPixels(MinimumOuterTwips) - frame).expandedTo(QSize(0, 0)));
    snap_ = target == asked ? std::nullopt : std::optional(Snap { asked, target });
    if (target == size())
        return false;
    resize(target);
    return true;
}

void MAINFORM::applyResizeLayout()
{
    if (isMinimized() || followFrame())
        return;
    const QSize outerPixels = frameGeometry().size();
    const ResizeLayout layout = ComputeResizeLayout(
        QSize(PixelsToTwips(outerPixels.width()), PixelsToTwips(outerPixels.height())));
    // Before the window is shown its frame is unknown: it is laid out, and
    // snapped once the window manager has framed it.
    if (layout.snapTo && isVisible()) {
        const QSize client = SnappedClient(size(), outerPixels - size());
        snap_ = Snap { size(), client };
        resize(client);
        return;
    }

    c_.Picture1->resize(TwipsToPixels(layout.pictureArea.width()), TwipsToPixels(layout.pictureArea.height()));
    c_.File1->resize(c_.File1->width(), TwipsToPixels(layout.fileListHeight));
    for (const BottomOffset& item : BottomGroupOffsets()) {
        if (auto* widget = findChild<QWidget*>(QString::fromUtf8(item.objectName), Qt::FindDirectChildrenOnly))
            widget->move(widget->x(), TwipsToPixels(layout.bottomGroupTop + item.offset));
    }
}

StoredWindowState MAINFORM::storedWindowState() const
{
    if (isMinimized())
        return StoredWindowState::Minimised;
    if (isMaximized())
        return StoredWindowState::Maximised;
    return StoredWindowState::Normal;
}

void MAINFORM::SaveSettings()
{
    const AppSettings& settings = model_.settings();
    WriteSettings(ProgramFolderFile(SettingsFileName), settings, storedWindowState(), model_.autoSize(),
        c_.Frame2->destinations());
    // The second file appears only once it holds something other than the defaults.
    const QString extra = ProgramFolderFile(QLatin1String(ExtraSettingsFileName));
    if (settings.ShowExtra || QFileInfo::exists(extra))
        WriteExtraSettings(extra, settings);
}

void MAINFORM::ConfirmExit()
{
    const auto answer = CurrentPrompt().message(this, QStringLiteral("Pictornを終了しますか？"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    close();
}

void MAINFORM::closeEvent(QCloseEvent* event)
{
    // A folder still being read is given up: nothing of it is shown, and a
    // command waiting for it does not act.
    model_.abandonListing();
    SaveSettings();
    event->accept();
    // The main window lives for the whole run: with it go the other windows.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
    QCoreApplication::quit();
}

} // namespace pictorn
