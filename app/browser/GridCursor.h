#pragma once

// The grid's keyboard cursor: one entry of the folder, shown on the page as a
// dotted rectangle. The arrow keys move it from cell to cell and turn the page
// at its edge as the page keys would; Home and End go to the folder's first
// and last picture. The cursor is a view of the BrowserModel's page: an entry
// that is not on the page shown leaves the cursor on the page's first cell.

#include <optional>

#include <QObject>
#include <QRect>
#include <QString>
#include <Qt>

#include "browser/PictureCanvas.h"

namespace pictorn {

class BrowserModel;

// The page as painted, for moving the cursor. Numbers count from 1.
struct CursorPage {
    int first = 0;   // the page's first number
    int last = 0;    // its last number (0 when the folder is empty)
    int perPage = 0; // cells a page holds now
    int columns = 0; // columns of the grid as painted
    int count = 0;   // entries of the folder
};

// The entry a cursor key takes the cursor to from entry, or nothing when the
// cursor stays: Left / Right one entry, Up / Down one row (Down goes to the
// folder's last entry when the row below ends before the cursor's column),
// Home / End the folder's first / last entry. Any other key gives nothing.
std::optional<int> CursorTarget(const CursorPage& page, int entry, Qt::Key key);

// The start number of the page that shows entry, reached from the page shown
// by turning the pages one by one as Page Down or Page Up would.
int PageStartShowing(const CursorPage& page, int entry);

class GridCursor final : public QObject, public GridCells {
    Q_OBJECT
public:
    // Shows itself and the page's cells on the canvas.
    GridCursor(BrowserModel& model, PictureCanvas& canvas, QObject* parent = nullptr);
    ~GridCursor() override;

    // The entry the cursor is on, or nothing when the page is empty.
    std::optional<int> entry() const;
    // A click on the entry's cell puts the cursor there.
    void placeOn(int entry);

    enum class Move { None, OnPage, PageTurned };
    // Moves for a cursor key; an entry on another page turns the pages to it.
    Move move(Qt::Key key);

    int cellCount() const override;
    QString cellName(int cell) const override;
    bool cellSelected(int cell) const override;
    QRect cellRect(int cell) const override;
    std::optional<int> cursorCell() const override;

private:
    CursorPage page() const;

    BrowserModel& model_;
    PictureCanvas& canvas_;
    std::optional<int> entry_; // where a key or a click put it
};

} // namespace pictorn
