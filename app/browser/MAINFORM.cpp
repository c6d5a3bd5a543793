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

namespace pictorn {
namespace {

const QString SettingsFileName = QStringLiteral("pictorn.ini");

void SetBackground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

MAINFORM::MAINFORM(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MAINFORM"));
    setWindowTitle(QStringLiteral("画像ファイル管理ソフト Pictorn Version ") + QLatin1String(PictornVersion));
    SetBackground(this, ColorFromNumber(InitialMainBackColor));

    context_ = new MainFormContext(*this);
    buildControls();
    placeControls();

    // Like any folder list, the lists start on the process's current folder.
    c_.Dir1->setPath(QDir::currentPath());
    c_.Drive1->showVolumeOf(c_.Dir1->path());
    c_.File1->setFolder(c_.Dir1->path());

    connectControls();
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
    connect(c_.File1, &FileList::entryClicked, this, &MAINFORM::fileListClicked);
    connect(c_.File1, &FileList::entryClicked, context_, [this] { emit context_->selectionChanged(); });
    connect(c_.Picture1, &PictureCanvas::dragRequested, this, &MAINFORM::dragSelection);
    // Files dropped from a file manager onto the grid or the file list.
    for (QWidget* target : { static_cast<QWidget*>(c_.Picture1), c_.File1->viewport() }) {
        auto* drop = new FileDropFilter(target, [this] { return c_.Dir1->path(); });
        connect(drop, &FileDropFilter::dropped, this, &MAINFORM::copyDroppedFiles);
    }
    connect(c_.Picture1, &PictureCanvas::mousePressed, this,
        [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint position) {
            gridMousePressed(button, position);
        });
    for (int i = 0; i < 2; ++i) {
        connect(c_.Command1[i], &QToolButton::clicked, this, [this, i] { PageCommand(i); });
        connect(c_.Command6[i], &QPushButton::clicked, this, [this, i] { SizeCommand(i); });
        connect(c_.Command5[i], &QPushButton::clicked, this, [this, i] { SelectCommand(i); });
    }
    connect(c_.RePaintCmd, &QPushButton::clicked, this, &MAINFORM::RefreshCommand);
    for (int i = 0; i < static_cast<int>(c_.menu.size()); ++i) {
        connect(c_.menu[i], &QAction::triggered, this, [this, i] {
            RunImageAction(i, c_.popmenu->property("Tag").toString());
        });
    }
    connect(c_.exitButton, &QPushButton::clicked, this, &MAINFORM::ConfirmExit);
    connect(c_.settingsButton, &QPushButton::clicked, this, [this] { OpenSetForm(*context_, this, false); });
    connect(c_.printButton, &QPushButton::clicked, this, &MAINFORM::OpenPrintDialog);
    connect(c_.DownLoad, &QPushButton::clicked, this, [this] { RunDownloadCommand(*context_, this); });
    connect(c_.Command4, &QPushButton::clicked, this, [this] { ShowFolderCatalogue(c_.File1->listing(), this); });
    connect(context_, &BrowserContext::settingsChanged, this, &MAINFORM::applyBackColor);
    connect(this, &MAINFORM::pagePainted, context_, &BrowserContext::pagePainted);
    connectFileCommands();

    painter_.shouldStop = [this] { return shiftHeld_ || c_.RePaintCmd->isEnabled(); };
    painter_.drawCell = [this](int cell, const Thumbnail& thumbnail) { drawCell(cell, thumbnail); };
    connect(&painter_, &PagePainter::finished, this, &MAINFORM::pageFinished);

    // Keys reach the window before the control that has the focus (eventFilter).
    qApp->installEventFilter(this);
}

// Copy and move (F1, F2) with the destination panel, recycling (Del), the
// folder buttons, the attributes panel and the network folder button.
void MAINFORM::connectFileCommands()
{
    connect(c_.Command2[0], &QPushButton::clicked, this, [this] { c_.Frame2->open(CopyMode::Copy); });
    connect(c_.Command2[1], &QPushButton::clicked, this, [this] { c_.Frame2->open(CopyMode::Move); });
    connect(c_.Command3, &QToolButton::clicked, this, [this] { TrashSelectedFiles(*context_, this); });

    connect(c_.Command7[0], &QPushButton::clicked, this, [this] { CreateFolderCommand(*context_, this); });
    connect(c_.Command7[1], &QPushButton::clicked, this, [this] { DeleteFolderCommand(*context_, this); });
    connect(c_.Command7[2], &QPushButton::clicked, this, [this] { RenameFolderCommand(*context_, this); });

    InstallPanelDrag(*c_.Frame1, { this, c_.Dir1, c_.File1, c_.Picture1 });

    connect(c_.Command8, &QToolButton::clicked, this, [this] { NetworkFolderCommand(*c_.Drive1, *c_.Dir1, this); });
    InstallNetworkReturn(*c_.Drive1);
}

void MAINFORM::OpenPrintDialog()
{
    const FolderListing& listing = c_.File1->listing();
    if (listing.count() == 0)
        return;
    PrnForm dialog(listing, currentMetrics().size, stretchCapable_, this);
    dialog.exec();
}

void MAINFORM::load()
{
    stretchCapable_ = QueryStretchCapable();

    AppSettings& settings = GlobalSettings();
    WindowSettings window { startTag_, c_.Check1->isChecked(), {} };
    ReadSettings(ProgramFolderFile(SettingsFileName), settings, window,
        NumberFromColor(palette().color(QPalette::Window)));
    ReadExtraSettings(ProgramFolderFile(QLatin1String(ExtraSettingsFileName)), settings);
    startTag_ = window.startTag;
    c_.Check1->setChecked(window.autoSize);
    c_.Frame2->setDestinations(window.destinations);
    applyBackColor();

    const QString pattern = BuildFilePattern(settings);
    listClickArmed_ = true;
    shiftHeld_ = false;
    c_.WSIZE->setText(QStringLiteral("100"));
    c_.File1->setPattern(pattern);
    c_.File1->refresh();

    const QSize screen = ScreenSizeTwips();
    c_.maxsize[0]->setText(QString::number(screen.width()));
    c_.maxsize[1]->setText(QString::number(screen.height()));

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

void MAINFORM::applyBackColor()
{
    const QColor colour = ColorFromNumber(GlobalSettings().MainBackColor);
    for (QWidget* widget : { static_cast<QWidget*>(this), static_cast<QWidget*>(c_.Check1),
             static_cast<QWidget*>(c_.Check2) })
        SetBackground(widget, colour);
}

void MAINFORM::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Start-up advances one step per paint; the step itself runs after the
    // paint so that it may resize the window and paint thumbnails.
    if (!startTag_.isEmpty() && !startupStepQueued_) {
        startupStepQueued_ = true;
        QMetaObject::invokeMethod(this, &MAINFORM::runStartupStep, Qt::QueuedConnection);
    }
}

void MAINFORM::runStartupStep()
{
    startupStepQueued_ = false;
    if (startTag_.startsWith(QStringLiteral("START")) && isMaximized()) {
        const QSize outer = frameGeometry().size();
        c_.maxsize[0]->setText(QString::number(PixelsToTwips(outer.width())));
        c_.maxsize[1]->setText(QString::number(PixelsToTwips(outer.height())));
        startTag_ = startTag_.mid(5);
        update();
    } else if (startTag_.size() == 2) {
        startTag_ = startTag_.left(1);
        restoringFrom_ = size();
        restoreClock_.start();
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
        update();
    } else if (!startTag_.isEmpty()) {
        // The window manager restores the window in its own time; the folder
        // is listed and painted once it has, so that the first page is laid
        // out for the window's real size.
        if (restoringFrom_ == size() && !restoreClock_.hasExpired(RestoreWaitMs)) {
            QTimer::singleShot(RestorePollMs, this, qOverload<>(&QWidget::update));
            return;
        }
        restoringFrom_.reset();
        startTag_.clear();
        FolderChanged();
        showStartFile();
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
    AppSettings& settings = GlobalSettings();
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
        context_->settingsStored();
        c_.File1->setPattern(BuildFilePattern(settings));
        c_.File1->refresh();
    }
}

void MAINFORM::showStartFile()
{
    const QStringList names = std::exchange(startFiles_, QStringList());
    const FolderListing& listing = c_.File1->listing();
    std::optional<int> firstShown;
    for (const QString& name : names) {
        int index = 0;
        while (index < listing.count() && listing.name(index) != name)
            ++index;
        if (index == listing.count())
            continue; // not a file the window lists
        listClickArmed_ = false; // selected here, not by a click in the list
        c_.File1->setSelected(index, true);
        if (!firstShown)
            firstShown = index;
    }
    if (!firstShown || cellsPerPage_ <= 0)
        return;
    c_.File1->scrollTo(c_.File1->model()->index(*firstShown, 0));
    const int pageStart = *firstShown / cellsPerPage_ * cellsPerPage_ + 1;
    if (pageStart != 1) {
        c_.StartNo[0]->setText(QString::number(pageStart));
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

    c_.Picture1->resize(TwipsToPixels(layout.pictureArea.width()),
        TwipsToPixels(layout.pictureArea.height()));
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
    WriteSettings(ProgramFolderFile(SettingsFileName), GlobalSettings(), storedWindowState(),
        c_.Check1->isChecked(), c_.Frame2->destinations());
    // The second file appears only once it holds something other than the defaults.
    const QString extra = ProgramFolderFile(QLatin1String(ExtraSettingsFileName));
    if (GlobalSettings().ShowExtra || QFileInfo::exists(extra))
        WriteExtraSettings(extra, GlobalSettings());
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
