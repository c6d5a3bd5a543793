#pragma once

// Picture1: the thumbnail area. Drawing goes into a retained image that
// outlives paint events; paintEvent only copies the dirty part to the screen.

#include <optional>
#include <utility>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

namespace pictorn {

// What the grid shows cell by cell, for its keyboard cursor and for assistive
// technology. Cells are the page's positions, 0 for its first thumbnail.
class GridCells {
public:
    virtual int cellCount() const = 0;
    virtual QString cellName(int cell) const = 0;
    virtual bool cellSelected(int cell) const = 0;
    // The cell's square, where its thumbnail goes, in logical pixels.
    virtual QRect cellRect(int cell) const = 0;
    virtual std::optional<int> cursorCell() const = 0;

protected:
    ~GridCells() = default;
};

class PictureCanvas final : public QWidget {
    Q_OBJECT
public:
    explicit PictureCanvas(QWidget* parent = nullptr);

    // The retained drawing, at the screen's device pixel ratio; draw in
    // logical pixels and call update() for the part that changed.
    QImage& canvas() { return canvas_; }
    const QImage& canvas() const { return canvas_; }

    // Clears the whole area to the background colour.
    void clearCanvas();

    // Draws a thumbnail scaled into target over the background colour, so a
    // transparent part shows the background and a semi-transparent one a
    // blend with it, once, whatever the area held there before.
    void drawThumbnail(const QRect& target, const QImage& image);

    static QColor backgroundColour() { return Qt::white; }

    // The cells the grid shows, or none.
    void setCells(const GridCells* cells);
    const GridCells* cells() const { return cells_; }
    // The page or the cursor changed: the cursor is drawn anew and, when it
    // is on another picture, assistive technology is told.
    void cellsChanged();
    // A cell's selected flag changed (-1: every cell's); assistive technology is told.
    void cellSelectionChanged(int cell);
    // Where the keyboard cursor is drawn around a cell's square: the ring
    // between the thumbnail and the innermost selection frame, which both
    // stay as they are.
    static QRect CursorRect(const QRect& cellSquare) { return cellSquare.adjusted(-2, -2, 2, 2); }

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    // The pointer moved the system's drag distance with the left button down
    // since it was pressed here: a drag begins (the press itself stays a click).
    void dragRequested();
    // The area's logical size or the canvas's device pixel ratio changed.
    void areaChanged(QSize size, qreal pixelRatio);
    // A key of the cursor (an arrow, Home, End, Space, Enter) without modifiers.
    void cursorKeyPressed(Qt::Key key);
    // A double-click with the left button, after its second press was
    // reported as a click like the first.
    void doubleClicked(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ensureCanvasCovers(const QSize& size);
    // The cursor's rectangle while the grid has the focus, else an empty one.
    QRect cursorRect() const;

    const GridCells* cells_ = nullptr;
    QRect drawnCursor_; // where the cursor was drawn last
    // The cell and picture assistive technology was last told the cursor is on.
    std::optional<std::pair<int, QString>> announced_;

    std::optional<QPoint> pressedAt_; // where the left button went down

    QImage canvas_;
};

} // namespace pictorn
