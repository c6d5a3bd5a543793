// The main window's folder navigation, paging, sizing and page painting.

#include "browser/MAINFORM.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QPainter>

#include "base/AppSettings.h"
#include "browser/FolderList.h"
#include "browser/PictureCanvas.h"

namespace pictorn {
namespace {

const QColor SelectedFrame(0, 100, 255);
const QColor UnselectedFrame(200, 200, 255);

// The strips lie inside the rectangle, because QRect's right() and bottom() name its last pixel:
// with top 10 and height 50, the lower strip is drawn at y 59.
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
    // Drops one character at a time from the end until the rest fits; if not even one fits, the
    // result is empty and no caption text is drawn.
    qsizetype length = name.size();
    while (length > 0 && metrics.horizontalAdvance(name.left(length)) > width)
        --length;
    return name.left(length);
}

} // namespace

void MAINFORM::FolderChanged()
{
    // Also called with the path unchanged, after a drag or a drop, to have the same folder read
    // again.
    model_.folderChanged(c_.Dir1->path());
}

void MAINFORM::GoParentFolder()
{
    // cleanPath resolves the appended step, so "/home/pics/.." becomes "/home" and repeated clicks
    // don't pile up ".." parts.
    c_.Dir1->setPath(QDir::cleanPath(c_.Dir1->path() + QStringLiteral("/..")));
}

int MAINFORM::CountCells() const
{
    return model_.countCells();
}

void MAINFORM::FitSizeToCount()
{
    model_.fitSizeToCount();
}

void MAINFORM::PaintPage()
{
    model_.paintPage();
}

void MAINFORM::DrawCellFrame(int index)
{
    // An entry that has no cell origin is left undrawn, so its flag can change without a check by
    // the caller.
    const auto origin = model_.cellOrigin(index);
    if (!origin)
        return;
    const GridMetrics metrics = model_.metrics();
    QPainter painter(&c_.Picture1->canvas());
    const QColor colour = model_.listing().selected(index) ? SelectedFrame : UnselectedFrame;
    const auto rings = metrics.frameRects(*origin);
    for (const QRect& ring : rings)
        DrawOutline(painter, ring, colour);
    // Only the third ring's rectangle enters the repaint area, so the other two must lie within
    // it.
    QRect dirty = rings[2];

    if (model_.settings().FileNameMode == 0) {
        const QPoint captionAt = metrics.captionOrigin(*origin);
        // With size 100 and captionHeight 20 the area starts 105 pixels below the origin and is 15
        // high; max keeps it at least 1 high.
        const QRect captionArea(origin->x(), origin->y() + metrics.size + 5, metrics.size,
            std::max(1, metrics.captionHeight - 5));
        // Wipes the old caption first, since smoothed text drawn over itself would grow heavier.
        painter.fillRect(captionArea, Qt::white);
        painter.setFont(c_.Picture1->font());
        painter.setPen(Qt::black);
        const QString caption = CutToWidth(model_.listing().name(index), painter.fontMetrics(), metrics.size);
        painter.drawText(QRect(captionAt, QSize(metrics.size + 1, painter.fontMetrics().height())),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
        dirty = dirty.united(captionArea);
    }
    c_.Picture1->update(dirty);
}

void MAINFORM::showWaitCursor(bool show)
{
    // Qt stacks override cursors, so each set needs exactly one restore; repeated calls with the
    // same value must not reach the stack.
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
    // The next page and whether there is one need the whole listing.
    if (!model_.waitForListing())
        return;
    model_.turnPage(index == 1);
}

void MAINFORM::SizeCommand(int index)
{
    model_.stepSize(index == 1);
}

void MAINFORM::RefreshCommand()
{
    model_.refresh();
}

} // namespace pictorn
