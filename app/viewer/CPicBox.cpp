#include "viewer/CPicBox.h"

#include <algorithm>

#include <QPainter>
#include <QScrollBar>

#include "base/Numbers.h"
#include "platform/Prompt.h"
#include "viewer/PictureBox.h"

namespace pictorn {
namespace {

QScrollBar* ScrollBarOf(QObject* object, Qt::Orientation orientation)
{
    auto* bar = qobject_cast<QScrollBar*>(object);
    return bar && bar->orientation() == orientation ? bar : nullptr;
}

} // namespace

int ScrollSourceOffset(int pictureLength, int containerLength, int position, int maximum)
{
    if (maximum <= 0)
        return 0;
    const double hidden = static_cast<double>(pictureLength) - containerLength;
    return static_cast<int>(RoundHalfEven(hidden * position / maximum));
}

CPicBox::CPicBox(QWidget* owner)
    : owner_(owner)
{
}

void CPicBox::refuse(QObject* object, const QString& text, const QString& caption) const
{
    const QString name = object ? object->objectName() : QString();
    CurrentPrompt().message(owner_, name + text, QMessageBox::Ok, QMessageBox::NoButton, caption);
}

void CPicBox::setContainer(QObject* object)
{
    auto* box = qobject_cast<PictureBox*>(object);
    if (!box) {
        refuse(object, QStringLiteral(" is not a PictureBox. Cannot make it a new container. Ignored."),
            QStringLiteral("CPicBoxClass Error"));
        return;
    }
    container_ = box;
    containerSize_ = box->innerPixels();
    testReadiness();
}

void CPicBox::setPicture(QObject* object)
{
    auto* box = qobject_cast<PictureBox*>(object);
    if (!box) {
        refuse(object, QStringLiteral(" Is not a PictureBox Cannot male it a new viewable picture Ignored."),
            QStringLiteral("CPicBox Class Error"));
        return;
    }
    picture_ = box;
    box->setAutoSize(true);
    pictureSize_ = box->innerPixels();
    testReadiness();
}

void CPicBox::setHScroll(QObject* object)
{
    QScrollBar* bar = ScrollBarOf(object, Qt::Horizontal);
    if (!bar) {
        refuse(object, QStringLiteral(" Is notan HScrollBar Ignored"), QStringLiteral("CPicBox Class Error"));
        return;
    }
    hScroll_ = bar;
    testReadiness();
}

void CPicBox::setVScroll(QObject* object)
{
    QScrollBar* bar = ScrollBarOf(object, Qt::Vertical);
    if (!bar) {
        refuse(object, QStringLiteral(" is not a VScrollBar Ignored."), QStringLiteral("CPicBox Class Error"));
        return;
    }
    vScroll_ = bar;
    testReadiness();
}

bool CPicBox::setPicFileName(const QString& fileName)
{
    if (fileName.isEmpty()) {
        fileName_.clear();
        ready_ = false;
        return true;
    }
    if (!picture_ || !picture_->loadPicture(fileName)) {
        CurrentPrompt().message(owner_, QStringLiteral("ファイルが見つかりません！！"), QMessageBox::Ok,
            QMessageBox::NoButton, QStringLiteral("Corvane BitMap Viewer Error"));
        return true;
    }
    fileName_ = fileName;
    pictureSize_ = picture_->innerPixels();
    testReadiness();
    clearContainer();
    return repaint();
}

bool CPicBox::setViewMode(int mode)
{
    viewMode_ = mode;
    testReadiness();
    clearContainer();
    return repaint();
}

void CPicBox::testReadiness()
{
    if (ready_)
        return;
    if (container_ && picture_ && hScroll_ && vScroll_ && (viewMode_ == 0 || viewMode_ == 1) && !fileName_.isEmpty())
        ready_ = true;
}

void CPicBox::clearContainer()
{
    if (container_)
        container_->clearSurface();
}

bool CPicBox::repaint()
{
    if (!ready_ || !container_ || !picture_ || !hScroll_ || !vScroll_)
        return true;
    pictureSize_ = picture_->innerPixels();
    containerSize_ = container_->innerPixels();
    if (viewMode_ == 1) {
        if (pictureSize_.isEmpty())
            return false;
        paintFitted();
    } else {
        paintNatural();
    }
    container_->refresh();
    return true;
}

void CPicBox::paintFitted()
{
    const double widthRatio = static_cast<double>(containerSize_.width()) / pictureSize_.width();
    const double heightRatio = static_cast<double>(containerSize_.height()) / pictureSize_.height();
    const double ratio = std::min(widthRatio, heightRatio);
    const int width = static_cast<int>(RoundHalfEven(pictureSize_.width() * ratio));
    const int height = static_cast<int>(RoundHalfEven(pictureSize_.height() * ratio));
    paint_ = { width, height, 0, 0, width, height };
    container_->clearSurface(QRect(0, 0, width, height));
    QPainter painter(&container_->surface());
    PictureBox::UseDevicePixels(painter);
    picture_->drawScaled(painter, QRect(0, 0, width, height));
    hScroll_->hide();
    vScroll_->hide();
}

void CPicBox::paintNatural()
{
    PicPaintRect rect;
    if (containerSize_.width() < pictureSize_.width()) {
        rect.drawnWidth = rect.destWidth = containerSize_.width();
        rect.sourceX = ScrollSourceOffset(pictureSize_.width(), containerSize_.width(), hScroll_->value(),
            hScroll_->maximum());
        hScroll_->show();
    } else {
        rect.drawnWidth = rect.destWidth = pictureSize_.width();
        hScroll_->hide();
    }
    if (containerSize_.height() < pictureSize_.height()) {
        rect.drawnHeight = rect.destHeight = containerSize_.height();
        rect.sourceY = ScrollSourceOffset(pictureSize_.height(), containerSize_.height(), vScroll_->value(),
            vScroll_->maximum());
        vScroll_->show();
    } else {
        rect.drawnHeight = rect.destHeight = pictureSize_.height();
        vScroll_->hide();
    }
    paint_ = rect;
    container_->clearSurface(QRect(0, 0, rect.destWidth, rect.destHeight));
    QPainter painter(&container_->surface());
    PictureBox::UseDevicePixels(painter);
    painter.drawImage(QPoint(0, 0), picture_->picture(),
        QRect(rect.sourceX, rect.sourceY, rect.drawnWidth, rect.drawnHeight));
}

} // namespace pictorn
