/*
 * Moves a keyboard cursor through the folder's entries and answers the canvas's questions about
 * the cells of the page shown. A key goes through move(), which takes a snapshot of the page, has
 * CursorTarget pick the new entry and, if that lies on another page, has PageStartShowing find the
 * start number that the model then paints. The canvas reads the result back through the cell
 * methods, which work from the model's current page. Entries and cells count from 0, page numbers
 * from 1.
 */
#include "browser/GridCursor.h"

#include <algorithm>

#include "base/BrowserModel.h"
#include "base/GridGeometry.h"
#include "base/Paging.h"
#include "platform/Screen.h"

namespace pictorn {
namespace {

// The row of an entry on the grid that starts with the page's first number,
// counting rows past the page's end as the page keys would lay them out.
int RowOf(const CursorPage& page, int entry, int columns)
{
    const int position = entry - (page.first - 1);
    // Rounds down for entries before the page too, where plain division would round towards row 0:
    // with 4 columns, position -2 gives -((2 + 3) / 4) = -1 and position -5 gives -2.
    return position >= 0 ? position / columns : -((-position + columns - 1) / columns);
}

} // namespace

std::optional<int> CursorTarget(const CursorPage& page, int entry, Qt::Key key)
{
    if (page.count <= 0 || entry < 0 || entry >= page.count)
        return std::nullopt;
    const int columns = std::max(page.columns, 1);
    const int lastEntry = page.count - 1;
    std::optional<int> target;
    switch (key) {
    case Qt::Key_Left: target = entry - 1; break;
    case Qt::Key_Right: target = entry + 1; break;
    case Qt::Key_Up: target = entry - columns; break;
    case Qt::Key_Down:
        // With 4 columns, 10 entries and a page starting at 1, Down from entry 5 gives 9; from 6
        // it would give 10, so it falls back to 9, one row lower; from 8, already in the last row,
        // it gives nothing.
        if (entry + columns <= lastEntry)
            target = entry + columns;
        else if (RowOf(page, lastEntry, columns) > RowOf(page, entry, columns))
            target = lastEntry; // the row below is short: its last cell
        break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = lastEntry; break;
    default: break;
    }
    // Drops steps past either end, and Home or End when already there, so a returned target is a
    // valid entry other than the current one.
    if (!target || *target < 0 || *target > lastEntry || *target == entry)
        return std::nullopt;
    return target;
}

int PageStartShowing(const CursorPage& page, int entry)
{
    const int number = entry + 1;
    int first = page.first;
    int last = page.last;
    if (page.perPage <= 0)
        return first;
    while (number > last) {
        const auto next = NextPageStart(last, page.count);
        if (!next)
            break;
        first = *next;
        last = first + ShownCount(first, page.perPage, page.count) - 1;
    }
    // Going back tests only the page's start, so last is not kept up to date here.
    while (number < first) {
        const auto previous = PreviousPageStart(first, page.perPage);
        if (!previous)
            break;
        first = *previous;
    }
    return first;
}

GridCursor::GridCursor(BrowserModel& model, PictureCanvas& canvas, QObject* parent)
    : QObject(parent)
    , model_(model)
    , canvas_(canvas)
{
    // A new listing may put other files under the old numbers.
    connect(&model_, &BrowserModel::folderListed, this, [this] {
        entry_.reset();
        canvas_.cellsChanged();
    });
    connect(&model_, &BrowserModel::pageChanged, &canvas_, &PictureCanvas::cellsChanged);
    connect(&model_, &BrowserModel::pageCleared, &canvas_, &PictureCanvas::cellsChanged);
    connect(&model_, &BrowserModel::selectionChanged, this, [this](int index) {
        // A negative index stands for the whole selection and is passed on as -1; other entries
        // matter only if their cell is on the page.
        if (index < 0) {
            canvas_.cellSelectionChanged(-1);
            return;
        }
        const int cell = index - (model_.first() - 1);
        if (cell >= 0 && cell < cellCount())
            canvas_.cellSelectionChanged(cell);
    });
    // The canvas is given a pointer to this object, which the destructor withdraws; the canvas
    // must therefore outlive the cursor.
    canvas_.setCells(this);
}

GridCursor::~GridCursor()
{
    canvas_.setCells(nullptr);
}

CursorPage GridCursor::page() const
{
    const GridMetrics metrics = model_.metrics();
    return { model_.first(), model_.last(), model_.countCells(),
        metrics.columns(TwipsToPixels(model_.paintedWidthTwips())), model_.listing().count() };
}

std::optional<int> GridCursor::entry() const
{
    const int cells = cellCount();
    if (cells == 0)
        return std::nullopt;
    const int firstEntry = model_.first() - 1;
    // An entry off the page is ignored but not forgotten: the cursor returns to it when its page
    // is shown again.
    if (entry_ && *entry_ >= firstEntry && *entry_ < firstEntry + cells)
        return entry_;
    return firstEntry;
}

void GridCursor::placeOn(int entry)
{
    entry_ = entry;
    canvas_.cellsChanged();
}

GridCursor::Move GridCursor::move(Qt::Key key)
{
    const auto current = entry();
    if (!current)
        return Move::None;
    const CursorPage shown = page();
    const auto target = CursorTarget(shown, *current, key);
    if (!target)
        return Move::None;
    // Stored before the page is painted, because entry() reads it whenever the canvas asks for the
    // cursor's cell.
    entry_ = target;
    if (*target + 1 >= shown.first && *target + 1 <= shown.last) {
        canvas_.cellsChanged();
        return Move::OnPage;
    }
    model_.setStartText(QString::number(PageStartShowing(shown, *target)));
    model_.paintPage();
    canvas_.cellsChanged();
    return Move::PageTurned;
}

int GridCursor::cellCount() const
{
    const int first = model_.first();
    // Limits the page to the listing, so that cell lookups stay inside it: first 21, last 40 and
    // 33 entries give 13 cells.
    const int last = std::min(model_.last(), model_.listing().count());
    return first >= 1 && last >= first ? last - first + 1 : 0;
}

QString GridCursor::cellName(int cell) const
{
    const int index = model_.first() - 1 + cell;
    return cell >= 0 && cell < cellCount() ? model_.listing().name(index) : QString();
}

bool GridCursor::cellSelected(int cell) const
{
    const int index = model_.first() - 1 + cell;
    return cell >= 0 && cell < cellCount() && model_.listing().selected(index);
}

QRect GridCursor::cellRect(int cell) const
{
    if (cell < 0 || cell >= cellCount())
        return {};
    const auto origin = model_.cellOrigin(model_.first() - 1 + cell);
    if (!origin)
        return {};
    const int size = model_.metrics().size;
    return { *origin, QSize(size, size) };
}

std::optional<int> GridCursor::cursorCell() const
{
    const auto current = entry();
    if (!current)
        return std::nullopt;
    return *current - (model_.first() - 1);
}

} // namespace pictorn
