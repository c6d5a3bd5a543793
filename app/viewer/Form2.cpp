#include "viewer/Form2.h"

#include <algorithm>

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include "base/ActionRules.h"
#include "platform/Prompt.h"
#include "platform/Screen.h"
#include "viewer/CPicBox.h"
#include "viewer/PictureBox.h"
#include "viewer/PicturePrefetch.h"

namespace pictorn {
namespace {

QRect ToPixelRect(const QRect& twips)
{
    return TwipsToPixels(twips.x(), twips.y(), twips.width(), twips.height());
}

// The frame kept room for while the window manager has not said what its
// frame is: until a window is first shown, and on Wayland always. A title
// bar and thin borders.
constexpr QMargins AssumedFrame(4, 28, 4, 4);

QMargins FrameAround(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return { inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
        outer.bottom() - inner.bottom() };
}

QMargins Wider(const QMargins& a, const QMargins& b)
{
    return { std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
        std::max(a.bottom(), b.bottom()) };
}

QScrollBar* MakeScrollBar(Qt::Orientation orientation, QWidget* parent, const char* name)
{
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(0, 100);
    // The arrow and page keys step through the pictures wherever the focus is.
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
}

// A wheel notch: 15 degrees in eighths.
constexpr int WheelNotch = 120;
// A wheel notch or an arrow key scrolls this part of the picture area.
constexpr int ScrollParts = 8;

} // namespace

Form2::Form2(QSize allowedTwips, QWidget* parent)
    : QDialog(parent)
    , allowedTwips_(allowedTwips)
{
    setObjectName(QStringLiteral("Form2"));
    setModal(true);
    buildControls();

    // Configured with no file first, so it becomes ready with the first real one.
    picBox_ = std::make_unique<CPicBox>(this);
    picBox_->setPicFileName({});
    picBox_->setContainer(c_.Picture1);
    picBox_->setPicture(c_.Picture2);
    picBox_->setHScroll(c_.HScroll1);
    picBox_->setVScroll(c_.VScroll1);
    picBox_->setViewMode(0);

    setFocusPolicy(Qt::StrongFocus);
    c_.Picture1->installEventFilter(this);

    connect(c_.Picture2, &PictureBox::pictureResized, this, &Form2::sizeToPicture);
    connect(c_.Picture1, &PictureBox::clicked, this, &QDialog::accept);
    connect(c_.Mode, &QCheckBox::clicked, this, &Form2::modeClicked);
    connect(c_.VScroll1, &QScrollBar::valueChanged, this, [this] { scrolled(true); });
    connect(c_.HScroll1, &QScrollBar::valueChanged, this, [this] { scrolled(false); });
}

Form2::~Form2() = default;

void Form2::setPictures(QStringList paths, int index, CaptionOf captionOf)
{
    paths_ = std::move(paths);
    current_ = index >= 0 && index < paths_.size() ? index : -1;
    if (current_ < 0)
        paths_.clear();
    captionOf_ = std::move(captionOf);
    if (paths_.size() > 1 && !prefetch_)
        prefetch_ = std::make_unique<PicturePrefetch>();
}

void Form2::buildControls()
{
    c_.PictureFrame = new QFrame(this);
    c_.PictureFrame->setObjectName(QStringLiteral("PictureFrame"));
    c_.PictureFrame->setGeometry(TwipsToPixels(0, 0, 3600, 2700));

    c_.Picture1 = new PictureBox(c_.PictureFrame);
    c_.Picture1->setObjectName(QStringLiteral("Picture1"));
    c_.Picture1->setGeometry(TwipsToPixels(100, 200, 3180, 2205));

    // Inside Picture1 but beyond its visible part: it only holds the picture.
    c_.Picture2 = new PictureBox(c_.Picture1);
    c_.Picture2->setObjectName(QStringLiteral("Picture2"));
    c_.Picture2->move(c_.Picture1->width(), c_.Picture1->x());
    c_.Picture2->hide();
    c_.Picture2->setAutoSize(true);

    c_.VScroll1 = MakeScrollBar(Qt::Vertical, c_.PictureFrame, "VScroll1");
    c_.VScroll1->setGeometry(TwipsToPixels(3255, 210, 252, 2205));
    c_.HScroll1 = MakeScrollBar(Qt::Horizontal, c_.PictureFrame, "HScroll1");
    c_.HScroll1->setGeometry(TwipsToPixels(105, 2415, 3105, 252));

    c_.Mode = new QCheckBox(c_.PictureFrame);
    c_.Mode->setObjectName(QStringLiteral("Mode"));
    c_.Mode->setGeometry(TwipsToPixels(3255, 2415, 252, 252));
    c_.Mode->setChecked(true);
    c_.Mode->setToolTip(QStringLiteral("全体表示 / 実寸表示"));
    c_.Mode->setFocusPolicy(Qt::NoFocus);
}

bool Form2::loadPicture(const QString& path)
{
    // A photo larger than the screen is never shown larger than the screen
    // until it is zoomed: decoding all its pixels would only cost time.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : this;
    if (const QScreen* screen = owner->screen())
        c_.Picture2->setDecodeLimit((QSizeF(screen->size()) * screen->devicePixelRatio()).toSize());
    return c_.Picture2->loadPicture(path);
}

QString Form2::tag() const
{
    return property("Tag").toString();
}

void Form2::report(bool ok)
{
    if (!ok)
        CurrentPrompt().message(this, QStringLiteral("11:0 で除算しました。"));
}

QRect Form2::availableArea() const
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : this;
    const QScreen* screen = owner->screen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins Form2::windowFrame() const
{
    const QMargins own = FrameAround(*this);
    if (!own.isNull())
        return own;
    // The owner's frame comes from the same window manager, but a maximised
    // window's frame may have lost its borders or its title bar.
    if (parentWidget())
        return Wider(FrameAround(*parentWidget()->window()), AssumedFrame);
    return AssumedFrame;
}

void Form2::sizeToPicture()
{
    // The window is sized by its first picture only: stepping keeps its
    // place and size.
    if (sized_)
        return;
    const double twipsPerPixel = TwipsPerPixel();
    const QSize box = c_.Picture2->size();
    // Besides the main window's limit, the whole window with its frame stays
    // in the screen's free area: on Wayland the window manager would
    // otherwise place it with its bottom edge, the check box and the
    // horizontal scroll bar off the screen.
    const QRect available = availableArea();
    const QMargins frame = windowFrame();
    QSize allowed = allowedTwips_;
    if (!available.isEmpty()) {
        allowed = allowed.boundedTo(LargestWindowInArea(available.size(),
            QSize(frame.left() + frame.right(), frame.top() + frame.bottom()), twipsPerPixel));
    }
    const ViewerWindowSize size = SizeViewerWindow(box, allowed, twipsPerPixel);
    fit_ = size.fit;
    windowTwips_ = QSize(size.width, size.height);

    showToolTip();
    layoutControls();
    place(QPoint(TwipsToPixels(size.left), TwipsToPixels(size.top)), available, frame);
    if (tag().isEmpty())
        return;
    sized_ = true;
    if (current_ >= 0 && current_ + 1 < paths_.size())
        prefetch_->request(paths_[current_ + 1], pictureArea());
}

void Form2::showToolTip()
{
    // The tool tip gives the file's own pixels, however many logical pixels
    // they cover on this screen and however few were decoded.
    const QFileInfo file(tag());
    const QSize picture = c_.Picture2->naturalSize();
    c_.Picture1->setToolTip(QStringLiteral("%1x%2，%3バイト")
                                .arg(picture.width())
                                .arg(picture.height())
                                .arg(file.exists() ? file.size() : 0));
}

void Form2::place(QPoint wanted, const QRect& available, const QMargins& frame)
{
    QPoint at = wanted;
    if (!available.isEmpty()) {
        // Too large a window keeps its title bar and left edge on the screen.
        const QSize outer = size().grownBy(frame);
        at.setX(std::max(available.left(), std::min(at.x(), available.right() + 1 - outer.width())));
        at.setY(std::max(available.top(), std::min(at.y(), available.bottom() + 1 - outer.height())));
    }
    positionTwips_ = QPoint(PixelsToTwips(at.x()), PixelsToTwips(at.y()));
    move(at);
}

void Form2::layoutControls()
{
    if (tag().isEmpty())
        return;
    // Named in the mode it will be shown in: a photo to be fitted is never
    // drawn, nor decoded, at natural size on the way.
    if (!picBox_->showFile(tag(), fit_ ? 1 : 0))
        return report(false);
    if (!isMinimized())
        placeControls();
    if (fit_)
        report(picBox_->setViewMode(1));
    else {
        c_.Mode->hide();
        report(picBox_->Size_Change());
    }
}

void Form2::placeControls()
{
    const ViewerLayout layout = LayoutViewer(windowTwips_, TwipsPerPixel());
    c_.Picture1->setGeometry(ToPixelRect(layout.picture1));
    c_.VScroll1->setGeometry(ToPixelRect(layout.vScroll));
    c_.HScroll1->setGeometry(ToPixelRect(layout.hScroll));
    c_.Mode->setGeometry(ToPixelRect(layout.mode));
    c_.PictureFrame->setGeometry(QRect(QPoint(0, 0), layout.framePixels));
    if (windowState() == Qt::WindowNoState) {
        windowTwips_ = layout.windowTwips;
        resize(layout.framePixels);
    }
    windowArea_ = c_.Picture1->innerPixels();
    update();
}

QSize Form2::pictureArea() const
{
    return c_.Picture1->innerPixels();
}

void Form2::step(int index, int direction)
{
    if (current_ < 0 || index < 0 || index >= paths_.size() || index == current_)
        return;
    showPictureAt(index);
    const int next = current_ + direction;
    if (next >= 0 && next < paths_.size())
        prefetch_->request(paths_[next], pictureArea());
}

void Form2::showPictureAt(int index)
{
    // The place moves on even past a picture that cannot be shown, so that
    // the next step goes beyond it.
    current_ = index;
    const QString& path = paths_[index];
    std::optional<DecodedPicture> decoded = prefetch_->take(path);
    if (!decoded)
        decoded = DecodeToShow(path, pictureArea());
    if (!decoded->ok()) {
        CurrentPrompt().message(this, QStringLiteral("ファイルが見つかりません！！"), QMessageBox::Ok,
            QMessageBox::NoButton, QStringLiteral("Corvane BitMap Viewer Error"));
        return;
    }
    setProperty("Tag", path);
    setWindowTitle(captionOf_ ? captionOf_(path) : NameOfPath(path));
    c_.Picture2->adoptPicture(*decoded->file, std::move(decoded->pixels));
    // Shown as the window would show it had it opened on this picture at
    // its present size.
    fit_ = LargerThan(c_.Picture2->naturalSize(), windowArea_);
    showToolTip();
    if (fullScreen_) {
        report(picBox_->showFile(path, 1));
        return;
    }
    c_.Mode->setChecked(true);
    c_.Mode->setVisible(fit_);
    report(picBox_->showFile(path, fit_ ? 1 : 0));
}

void Form2::zoomStep(bool in, QPoint anchor)
{
    const double shown = picBox_->shownScale();
    const double next = NextZoomStep(shown, in);
    if (next != shown)
        zoomTo(next, anchor);
}

void Form2::zoomTo(double scale, QPoint anchor)
{
    if (tag().isEmpty())
        return;
    c_.Mode->setChecked(false);
    report(picBox_->zoomTo(scale, anchor));
}

void Form2::fitOrNatural(bool fit)
{
    if (tag().isEmpty())
        return;
    c_.Mode->setChecked(fit);
    report(picBox_->setViewMode(fit ? 1 : 0));
}

void Form2::scrollBy(QPoint delta)
{
    if (!tag().isEmpty())
        report(picBox_->panBy(delta));
}

QPoint Form2::scrollStep(Qt::Orientation orientation) const
{
    const QSize area = pictureArea();
    if (orientation == Qt::Horizontal)
        return { std::max(1, area.width() / ScrollParts), 0 };
    return { 0, std::max(1, area.height() / ScrollParts) };
}

QPoint Form2::devicePointOf(QPointF inPicture1) const
{
    const QPointF inside = (inPicture1 - QPointF(PictureBox::Border, PictureBox::Border)) * devicePixelRatioF();
    return inside.toPoint();
}

void Form2::keyPressEvent(QKeyEvent* event)
{
    const QSize area = pictureArea();
    const QPoint centre(area.width() / 2, area.height() / 2);
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_PageDown: step(current_ + 1, 1); break;
    case Qt::Key_Left:
    case Qt::Key_PageUp: step(current_ - 1, -1); break;
    case Qt::Key_Home: step(0, 1); break;
    case Qt::Key_End: step(static_cast<int>(paths_.size()) - 1, -1); break;
    case Qt::Key_Plus: zoomStep(true, centre); break;
    case Qt::Key_Minus: zoomStep(false, centre); break;
    case Qt::Key_1: zoomTo(1, centre); break;
    case Qt::Key_0: fitOrNatural(true); break;
    case Qt::Key_Up: scrollBy(-scrollStep(Qt::Vertical)); break;
    case Qt::Key_Down: scrollBy(scrollStep(Qt::Vertical)); break;
    case Qt::Key_F11: toggleFullScreen(); break;
    // Every other key is the dialog's: Esc closes it.
    default: QDialog::keyPressEvent(event); return;
    }
    event->accept();
}

bool Form2::wheel(const QWheelEvent& event)
{
    const QPoint angle = event.angleDelta();
    if (event.modifiers().testFlag(Qt::ControlModifier)) {
        // Fine-grained wheels send parts of a notch: a step per whole notch.
        wheelZoomAngle_ += angle.y() != 0 ? angle.y() : angle.x();
        const QPoint anchor = devicePointOf(event.position());
        while (std::abs(wheelZoomAngle_) >= WheelNotch) {
            const bool in = wheelZoomAngle_ > 0;
            wheelZoomAngle_ -= in ? WheelNotch : -WheelNotch;
            zoomStep(in, anchor);
        }
        return true;
    }
    // Shift turns the wheel sideways; a wheel that turns sideways itself
    // scrolls sideways.
    const bool sideways = event.modifiers().testFlag(Qt::ShiftModifier) || angle.y() == 0;
    const int turned = angle.y() != 0 ? angle.y() : angle.x();
    const Qt::Orientation orientation = sideways ? Qt::Horizontal : Qt::Vertical;
    // Turning the wheel away from the user shows what lies above (or left).
    scrollBy(scrollStep(orientation) * -turned / WheelNotch);
    return true;
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != c_.Picture1)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: return wheel(static_cast<const QWheelEvent&>(*event));
    case QEvent::MouseButtonPress: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if (mouse.button() != Qt::MiddleButton)
            return false;
        panning_ = true;
        panFrom_ = mouse.position();
        c_.Picture1->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if (!panning_)
            return false;
        // The picture follows the pointer.
        const QPointF moved = (panFrom_ - mouse.position()) * devicePixelRatioF();
        panFrom_ = mouse.position();
        scrollBy(moved.toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if (mouse.button() != Qt::MiddleButton || !panning_)
            return false;
        panning_ = false;
        c_.Picture1->unsetCursor();
        return true;
    }
    default: return false;
    }
}

void Form2::toggleFullScreen()
{
    if (tag().isEmpty())
        return;
    fullScreen_ = !fullScreen_;
    picBox_->setScrollBarsShown(!fullScreen_);
    picBox_->setCentred(fullScreen_);
    paintBlack(fullScreen_);
    if (fullScreen_) {
        normalGeometry_ = geometry();
        c_.Mode->hide();
        showFullScreen();
        placeFullScreen();
        report(picBox_->setViewMode(1));
        return;
    }
    showNormal();
    setGeometry(normalGeometry_);
    placeControls();
    // Back in the window the picture is shown as the window first shows it,
    // whatever zoom the full screen had.
    c_.Mode->setChecked(true);
    c_.Mode->setVisible(fit_);
    report(picBox_->showFile(tag(), fit_ ? 1 : 0));
}

void Form2::placeFullScreen()
{
    c_.PictureFrame->setGeometry(rect());
    c_.Picture1->setGeometry(c_.PictureFrame->rect());
}

void Form2::paintBlack(bool black)
{
    for (QWidget* widget :
        { static_cast<QWidget*>(this), static_cast<QWidget*>(c_.PictureFrame), static_cast<QWidget*>(c_.Picture1) }) {
        if (!black) {
            widget->setPalette(QPalette());
            continue;
        }
        QPalette palette = widget->palette();
        for (const QPalette::ColorRole role : { QPalette::Window, QPalette::Dark })
            palette.setColor(role, Qt::black);
        widget->setPalette(palette);
    }
    setAutoFillBackground(black);
}

void Form2::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!fullScreen_)
        return;
    placeFullScreen();
    // The fitted picture moves to the middle of the new size; a zoomed one
    // stays where it is.
    report(picBox_->ViewMode() == 1 ? picBox_->setViewMode(1) : picBox_->Size_Change());
}

void Form2::modeClicked(bool ticked)
{
    report(picBox_->setViewMode(ticked ? 1 : 0));
}

void Form2::scrolled(bool vertical)
{
    if (tag().isEmpty())
        return;
    report(vertical ? picBox_->VScroll_Change() : picBox_->HScroll_Change());
}

} // namespace pictorn
