// The main window's folder navigation, paging, sizing and page painting.

#include "browser/MAINFORM.h"

#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "base/AppSettings.h"
#include "base/Numbers.h"
#include "base/Paging.h"
#include "browser/DriveList.h"
#include "browser/FileList.h"
#include "browser/FolderList.h"
#include "browser/MainFormContext.h"
#include "browser/PictureCanvas.h"
#include "platform/Prompt.h"
#include "platform/Screen.h"
#include "platform/Volumes.h"

namespace pictorn {
namespace {

const QColor SelectedFrame(0, 100, 255);
const QColor UnselectedFrame(200, 200, 255);

void DrawOutline(QPainter& painter, const QRect& rect, const QColor& colour)
{
    // One-pixel strips, so the outline covers whole logical pixels at any pixel ratio.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), colour);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colour);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), colour);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), colour);
}

// The longest leading part of the name that fits the width.
QString CutToWidth(const QString& name, const QFontMetrics& metrics, int width)
{
    qsizetype length = name.size();
    while (length > 0 && metrics.horizontalAdvance(name.left(length)) > width)
        --length;
    return name.left(length);
}

} // namespace

void MAINFORM::FolderChanged()
{
    const QString folder = c_.Dir1->path();
    c_.File1->setFolder(folder);
    c_.Drive1->showVolumeOf(folder);
    c_.Drive1->rememberFolder(folder);
    c_.StartNo[0]->setText(c_.File1->listing().count() > 0 ? QStringLiteral("1") : QStringLiteral("0"));
    if (!c_.RePaintCmd->isEnabled())
        c_.RePaintCmd->setEnabled(true);
    c_.parentFolder->setVisible(!IsDriveRoot(folder));
    emit context_->folderListed(folder);
    PaintPage();
}

void MAINFORM::GoParentFolder()
{
    c_.Dir1->setPath(QDir::cleanPath(c_.Dir1->path() + QStringLiteral("/..")));
}

GridMetrics MAINFORM::currentMetrics() const
{
    return { BoxNumber(c_.WSIZE->text()), GlobalSettings().CaptionHeight };
}

int MAINFORM::CountCells() const
{
    return currentMetrics().cellCount(c_.Picture1->size());
}

void MAINFORM::FitSizeToCount()
{
    const int count = c_.File1->listing().count();
    if (count > 0) {
        const int size = pictorn::FitSizeToCount(count, c_.Picture1->size(), GlobalSettings().CaptionHeight);
        c_.WSIZE->setText(QString::number(size));
    }
    c_.Combo1->setFocus();
}

bool MAINFORM::painting() const
{
    return painter_.painting();
}

void MAINFORM::PaintPage()
{
    if (!startTag_.isEmpty())
        return;
    const FolderListing& listing = c_.File1->listing();
    const int count = listing.count();
    c_.Label1->setText(QString::number(count));
    if (c_.Check1->isChecked())
        FitSizeToCount();

    paintedWidth_ = PixelsToTwips(c_.Picture1->width());
    if (currentMetrics().size > paintedWidth_)
        return; // the area is collapsed: leave it and the page numbers as they are

    painter_.abandon();
    c_.RePaintCmd->setEnabled(false);
    c_.Picture1->clearCanvas();
    if (count == 0) {
        c_.StartNo[0]->setText(QStringLiteral("0"));
        c_.StartNo[1]->setText(QStringLiteral("0"));
        showWaitCursor(false);
        return;
    }

    cellsPerPage_ = CountCells();
    if (cellsPerPage_ == 0) {
        CurrentPrompt().message(this, QStringLiteral("１枚も表示できません。サイズを小さくして下さい"),
            QMessageBox::Ok, QMessageBox::NoButton, QStringLiteral("エラー"));
        c_.WSIZE->setText(c_.WSIZE->property("Tag").toString());
        cellsPerPage_ = CountCells();
    }
    c_.WSIZE->setProperty("Tag", c_.WSIZE->text());

    pageStart_ = BoxNumber(c_.StartNo[0]->text());
    shownCount_ = ShownCount(pageStart_, cellsPerPage_, count);
    c_.StartNo[1]->setText(QString::number(pageStart_ + shownCount_ - 1));
    const bool wholeFolder = BoxNumber(c_.StartNo[0]->text()) == 1 && BoxNumber(c_.StartNo[1]->text()) == count;
    for (QToolButton* button : c_.Command1)
        button->setVisible(!wholeFolder);

    showWaitCursor(true);
    pageMetrics_ = currentMetrics();
    PagePainter::Page page;
    page.size = pageMetrics_.size;
    page.fast = c_.Check2->isChecked() && stretchCapable_;
    page.pixelRatio = c_.Picture1->canvas().devicePixelRatio();
    page.reread = std::exchange(rereadNextPage_, false);
    for (int i = 0; i < shownCount_; ++i) {
        const int index = pageStart_ + i - 1;
        if (index < 0 || index >= count)
            break;
        page.paths.push_back(listing.pathOf(index));
    }
    painter_.start(std::move(page));
}

void MAINFORM::drawCell(int cell, const Thumbnail& thumbnail)
{
    const int columns = pageMetrics_.columns(TwipsToPixels(paintedWidth_));
    const QPoint origin = pageMetrics_.cellOrigin(cell, columns);
    if (!thumbnail.image.isNull())
        c_.Picture1->drawThumbnail(QRect(origin, thumbnail.drawn), thumbnail.image);
    DrawCellFrame(pageStart_ + cell - 1);
}

void MAINFORM::DrawCellFrame(int index)
{
    const FolderListing& listing = c_.File1->listing();
    if (index < 0 || index >= listing.count())
        return;
    const GridMetrics metrics = currentMetrics();
    const int position = index - BoxNumber(c_.StartNo[0]->text()) + 1;
    const int columns = metrics.columns(TwipsToPixels(paintedWidth_));
    if (position < 0 || columns <= 0)
        return;
    const QPoint origin = metrics.cellOrigin(position, columns);

    QPainter painter(&c_.Picture1->canvas());
    const QColor colour = listing.selected(index) ? SelectedFrame : UnselectedFrame;
    const auto rings = metrics.frameRects(origin);
    for (const QRect& ring : rings)
        DrawOutline(painter, ring, colour);
    QRect dirty = rings[2];

    if (GlobalSettings().FileNameMode == 0) {
        const QPoint captionAt = metrics.captionOrigin(origin);
        const QRect captionArea(origin.x(), origin.y() + metrics.size + 5, metrics.size,
            std::max(1, metrics.captionHeight - 5));
        painter.fillRect(captionArea, Qt::white);
        painter.setFont(c_.Picture1->font());
        painter.setPen(Qt::black);
        const QString caption = CutToWidth(listing.name(index), painter.fontMetrics(), metrics.size);
        painter.drawText(QRect(captionAt, QSize(metrics.size + 1, painter.fontMetrics().height())),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
        dirty = dirty.united(captionArea);
    }
    c_.Picture1->update(dirty);
}

void MAINFORM::pageFinished(bool complete)
{
    showWaitCursor(false);
    c_.RePaintCmd->setEnabled(true);
    emit pagePainted(complete);
}

void MAINFORM::showWaitCursor(bool show)
{
    if (show == waitCursorShown_)
        return;
    waitCursorShown_ = show;
    if (show)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MAINFORM::PageCommand(int index)
{
    const int count = c_.File1->listing().count();
    if (index == 1) {
        const auto start = NextPageStart(BoxNumber(c_.StartNo[1]->text()), count);
        if (!start)
            return;
        c_.StartNo[0]->setText(QString::number(*start));
    } else {
        const auto start = PreviousPageStart(BoxNumber(c_.StartNo[0]->text()), CountCells());
        if (!start)
            return;
        c_.StartNo[0]->setText(QString::number(*start));
    }
    PaintPage();
}

void MAINFORM::SizeCommand(int index)
{
    const auto size = SteppedSize(NumericValue(c_.WSIZE->text()), index == 1);
    if (!size)
        return;
    c_.WSIZE->setText(QString::number(*size));
    c_.Check1->setChecked(false);
    PaintPage();
}

void MAINFORM::RefreshCommand()
{
    c_.Drive1->reloadVolumes();
    c_.Dir1->refresh();
    c_.File1->refresh();
    // A file replaced by one of the same time and size is shown as it is now:
    // the kept thumbnails are forgotten, and the shared cache, which goes by
    // the time alone, is passed over for the next page.
    painter_.clearCache();
    rereadNextPage_ = true;
    c_.StartNo[0]->setText(QStringLiteral("1"));
    shiftHeld_ = false;
    PaintPage();
}

} // namespace pictorn
