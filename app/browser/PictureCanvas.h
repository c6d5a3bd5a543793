#pragma once

// Picture1: the thumbnail area. Drawing goes into a retained image that
// outlives paint events; paintEvent only copies the dirty part to the screen.

#include <optional>

#include <QColor>
#include <QImage>
#include <QWidget>

namespace pictorn {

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

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    // The pointer moved the system's drag distance with the left button down
    // since it was pressed here: a drag begins (the press itself stays a click).
    void dragRequested();
    // The area's logical size or the canvas's device pixel ratio changed.
    void areaChanged(QSize size, qreal pixelRatio);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ensureCanvasCovers(const QSize& size);

    std::optional<QPoint> pressedAt_; // where the left button went down

    QImage canvas_;
};

} // namespace pictorn
