#include "viewer/Form2.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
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

void Form2::sizeToPicture()
{
    const double twipsPerPixel = TwipsPerPixel();
    const QSize box = c_.Picture2->size();
    const ViewerWindowSize size = SizeViewerWindow(box, allowedTwips_, twipsPerPixel);
    fit_ = size.fit;
    windowTwips_ = QSize(size.width, size.height);
    positionTwips_ = QPoint(size.left, size.top);
    move(TwipsToPixels(size.left), TwipsToPixels(size.top));

    const QFileInfo file(tag());
    c_.Picture1->setToolTip(QStringLiteral("%1x%2，%3バイト")
                                .arg(box.width() - 2 * PictureBox::Border)
                                .arg(box.height() - 2 * PictureBox::Border)
                                .arg(file.exists() ? file.size() : 0));
    layoutControls();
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
