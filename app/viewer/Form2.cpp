#include "viewer/Form2.h"

#include <algorithm>

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QScreen>
#include <QScrollBar>

#include "platform/Prompt.h"
#include "platform/Screen.h"
#include "viewer/CPicBox.h"
#include "viewer/PictureBox.h"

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
    return bar;
}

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

    connect(c_.Picture2, &PictureBox::pictureResized, this, &Form2::sizeToPicture);
    connect(c_.Picture1, &PictureBox::clicked, this, &QDialog::accept);
    connect(c_.Mode, &QCheckBox::clicked, this, &Form2::modeClicked);
    connect(c_.VScroll1, &QScrollBar::valueChanged, this, [this] { scrolled(true); });
    connect(c_.HScroll1, &QScrollBar::valueChanged, this, [this] { scrolled(false); });
}

Form2::~Form2() = default;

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
}

bool Form2::loadPicture(const QString& path)
{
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

    // The tool tip gives the file's own pixels, however many logical pixels
    // they cover on this screen.
    const QFileInfo file(tag());
    const QSize picture = c_.Picture2->picture().size();
    c_.Picture1->setToolTip(QStringLiteral("%1x%2，%3バイト")
                                .arg(picture.width())
                                .arg(picture.height())
                                .arg(file.exists() ? file.size() : 0));
    layoutControls();
    place(QPoint(TwipsToPixels(size.left), TwipsToPixels(size.top)), available, frame);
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
    if (!picBox_->setPicFileName(tag()))
        return report(false);
    if (!isMinimized()) {
        const ViewerLayout layout = LayoutViewer(windowTwips_, TwipsPerPixel());
        c_.Picture1->setGeometry(ToPixelRect(layout.picture1));
        c_.VScroll1->setGeometry(ToPixelRect(layout.vScroll));
        c_.HScroll1->setGeometry(ToPixelRect(layout.hScroll));
        c_.Mode->setGeometry(ToPixelRect(layout.mode));
        c_.PictureFrame->resize(layout.framePixels);
        if (windowState() == Qt::WindowNoState) {
            windowTwips_ = layout.windowTwips;
            resize(layout.framePixels);
        }
        update();
    }
    if (fit_)
        report(picBox_->setViewMode(1));
    else {
        c_.Mode->hide();
        report(picBox_->Size_Change());
    }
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
