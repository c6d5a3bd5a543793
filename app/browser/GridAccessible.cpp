/*
 * Presents the picture grid to assistive tools as a list whose items are the cells of the current
 * page. Qt asks the installed factory for the grid's interface, which makes cell interfaces on
 * demand and keeps their ids by cell number. The cells store no picture data: they ask the grid's
 * GridCells at the time of the call, so a page turn needs no rebuild here. The announce functions
 * go the other way, finding a cell through the same list interface and sending Qt an event about
 * it.
 */
#include "browser/GridAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include "browser/PictureCanvas.h"

namespace pictorn {
namespace {

// One cell of the page: it reads the grid's cells each time it is asked, so
// the same item stands for whichever picture the page puts in its place.
class GridCellAccessible final : public QAccessibleInterface {
public:
    GridCellAccessible(PictureCanvas* grid, int cell)
        : grid_(grid)
        , cell_(cell)
    {
    }

    int cell() const { return cell_; }
    const PictureCanvas* grid() const { return grid_; }

    bool isValid() const override { return cells() != nullptr; }
    // A cell is painted by the grid and has no QObject of its own, so its window and parent are
    // reached through the grid.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        QAccessibleInterface* list = parent();
        return list ? list->window() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        const GridCells* shown = cells();
        return kind == QAccessible::Name && shown ? shown->cellName(cell_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const GridCells* shown = cells();
        if (!shown)
            return {};
        // cellRect is in the grid's coordinates, while Qt expects screen ones. A cell at (10, 20)
        // in a grid whose corner is at (100, 100) on screen is reported at (110, 120), its size
        // unchanged.
        const QRect square = shown->cellRect(cell_);
        return { grid_->mapToGlobal(square.topLeft()), square.size() };
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const GridCells* shown = cells();
        if (!shown) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = shown->cellSelected(cell_);
        // The cursor may be on no cell; the optional is then empty and compares unequal to any
        // number.
        state.focused = grid_->hasFocus() && shown->cursorCell() == cell_;
        return state;
    }

private:
    // The grid's cells while this cell is on its page, else none.
    const GridCells* cells() const
    {
        const GridCells* shown = grid_ ? grid_->cells() : nullptr;
        return shown && cell_ < shown->cellCount() ? shown : nullptr;
    }

    // Turns null when the grid is destroyed, so a cell that is still held reports itself invalid.
    QPointer<PictureCanvas> grid_;
    int cell_;
};

class GridAccessible final : public QAccessibleWidget {
public:
    explicit GridAccessible(PictureCanvas* grid)
        : QAccessibleWidget(grid, QAccessible::List)
    {
    }
    // Registered interfaces belong to Qt's accessibility cache, so they are removed there by id,
    // not deleted directly.
    ~GridAccessible() override
    {
        for (QAccessible::Id id : std::as_const(cellIds_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override
    {
        const GridCells* shown = grid()->cells();
        return shown ? shown->cellCount() : 0;
    }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // The same number gives the same interface again, so tools can compare and keep items. Ids
        // of cells beyond a shorter page stay in the hash for later use.
        if (const auto found = cellIds_.constFind(index); found != cellIds_.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto* cell = new GridCellAccessible(grid(), index);
        cellIds_.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
        // Two grids can both have a cell 3, so the number counts only when the cell belongs to
        // this grid and is on the page.
        return cell && cell->grid() == grid() && cell->cell() < childCount() ? cell->cell() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const GridCells* shown = grid()->cells();
        if (!shown)
            return nullptr;
        // The reverse of the mapping in the cell's rect(). A point in a gap between cells gives no
        // child.
        const QPoint point = grid()->mapFromGlobal(QPoint(x, y));
        for (int cell = 0; cell < shown->cellCount(); ++cell) {
            if (shown->cellRect(cell).contains(point))
                return child(cell);
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const GridCells* shown = grid()->cells();
        const auto cursor = shown && grid()->hasFocus() ? shown->cursorCell() : std::nullopt;
        return cursor ? child(*cursor) : nullptr;
    }

private:
    // The cast holds because the constructor accepts nothing but a PictureCanvas.
    PictureCanvas* grid() const { return static_cast<PictureCanvas*>(widget()); }

    // Mutable because Qt asks for children through const methods, and child() records what it
    // makes.
    mutable QHash<int, QAccessible::Id> cellIds_; // the cells asked for so far
};

// Null for other objects lets Qt go on to its other factories.
QAccessibleInterface* GridFactory(const QString&, QObject* object)
{
    if (auto* grid = qobject_cast<PictureCanvas*>(object))
        return new GridAccessible(grid);
    return nullptr;
}

QAccessibleInterface* CellOf(PictureCanvas& grid, int cell)
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&grid);
    return list ? list->child(cell) : nullptr;
}

} // namespace

// Must run before anything asks for a grid's interface, because Qt keeps the first one it makes
// for an object. The static makes repeated calls install the factory once.
void InstallGridAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(GridFactory);
        return true;
    }();
    (void)installed;
}

void AnnounceCursorCell(PictureCanvas& grid, int cell)
{
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* item = CellOf(grid, cell)) {
        QAccessibleEvent event(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

// A negative cell means the whole page: with 12 cells, -1 covers 0 to 11, while 3 covers just 3. A
// number past the page gets no item from CellOf, so it is skipped before its selection is read.
void AnnounceCellSelection(PictureCanvas& grid, int cell)
{
    const GridCells* shown = grid.cells();
    if (!QAccessible::isActive() || !shown)
        return;
    const int count = shown->cellCount();
    for (int each = cell < 0 ? 0 : cell; each < (cell < 0 ? count : cell + 1); ++each) {
        // As item views tell it: an item added to or taken from the selection.
        if (QAccessibleInterface* item = CellOf(grid, each)) {
            QAccessibleEvent event(item,
                shown->cellSelected(each) ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
            QAccessible::updateAccessibility(&event);
        }
    }
}

} // namespace pictorn
