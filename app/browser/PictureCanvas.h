#pragma once

// Picture1: the thumbnail area. Drawing goes into a retained image that
// outlives paint events; paintEvent only copies the dirty part to the screen.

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

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ensureCanvasCovers(const QSize& size);

    QImage canvas_;
};

} // namespace pictorn
