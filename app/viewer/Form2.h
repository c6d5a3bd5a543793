#pragma once

// The viewer window: one picture at natural size with scroll bars, or fitted
// when it is too large for the screen; a click on the picture closes it. It
// steps through the folder's pictures, zooms and scrolls with the keys, the
// wheel and the middle button, and shows the picture full screen on F11.

#include <functional>
#include <memory>

#include <QDialog>
#include <QMargins>
#include <QStringList>

#include "base/Form2Layout.h"

class QCheckBox;
class QFrame;
class QScrollBar;

namespace pictorn {

class CPicBox;
class PictureBox;
class PicturePrefetch;

struct Form2Controls {
    QFrame* PictureFrame = nullptr;
    PictureBox* Picture1 = nullptr; // the visible picture area
    PictureBox* Picture2 = nullptr; // holds the decoded picture, never shown
    QScrollBar* VScroll1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QCheckBox* Mode = nullptr; // ticked: fitted; unticked: natural size
};

class Form2 : public QDialog {
    Q_OBJECT
public:
    // allowedTwips: the largest outer window size, from the main window.
    explicit Form2(QSize allowedTwips, QWidget* parent = nullptr);
    ~Form2() override;

    Form2Controls& controls() { return c_; }
    CPicBox& picBox() { return *picBox_; }

    // Decodes the file into Picture2; the window then sizes itself to it.
    // The caller sets the caption and the "Tag" property (the path) first.
    bool loadPicture(const QString& path);

    // The pictures the arrow and page keys step through, in order, with the
    // one loaded first at index, and what each one's caption is. Without
    // them the window shows its one picture.
    using CaptionOf = std::function<QString(const QString& path)>;
    void setPictures(QStringList paths, int index, CaptionOf captionOf);
    int currentIndex() const { return current_; }

    bool fitFlag() const { return fit_; }
    // The outer window size and place the last sizing chose, in twips.
    QSize windowTwips() const { return windowTwips_; }
    QPoint positionTwips() const { return positionTwips_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    // The free area of the screen the window opens on, less panels and docks.
    QRect availableArea() const;
    // The window manager's frame around the window's contents, as far as
    // it is known.
    QMargins windowFrame() const;
    void sizeToPicture();
    // Moves the frame's top-left corner to wanted, or as near as keeps the
    // whole frame inside the available area.
    void place(QPoint wanted, const QRect& available, const QMargins& frame);
    void layoutControls();
    // Places the picture area and its bars for the window's size in twips.
    void placeControls();
    void showToolTip();

    // Stepping: shows the picture at index and decodes the one after it,
    // in the direction of the step, ahead.
    void step(int index, int direction);
    void showPictureAt(int index);
    // The picture area in device pixels.
    QSize pictureArea() const;

    // Zoom in or out a step around anchor (device pixels in the picture area).
    void zoomStep(bool in, QPoint anchor);
    void zoomTo(double scale, QPoint anchor);
    void fitOrNatural(bool fit);
    void scrollBy(QPoint delta);
    // How far a wheel notch or an arrow key scrolls, in device pixels.
    QPoint scrollStep(Qt::Orientation orientation) const;
    QPoint devicePointOf(QPointF inPicture1) const;
    bool wheel(const QWheelEvent& event);

    void toggleFullScreen();
    void placeFullScreen();
    void paintBlack(bool black);
    void modeClicked(bool ticked);
    void scrolled(bool vertical);
    QString tag() const;
    // Handlers report a failed repaint instead of leaving the window half drawn.
    void report(bool ok);

    Form2Controls c_;
    std::unique_ptr<CPicBox> picBox_;
    QSize allowedTwips_;
    QSize windowTwips_;
    QPoint positionTwips_;
    bool fit_ = false;

    bool sized_ = false; // the window has been sized to its first picture
    QStringList paths_;
    int current_ = -1;
    CaptionOf captionOf_;
    std::unique_ptr<PicturePrefetch> prefetch_;
    QSize windowArea_;       // the picture area of the window (not full screen), device pixels
    int wheelZoomAngle_ = 0; // eighths of a degree not yet turned into a step

    bool panning_ = false;
    QPointF panFrom_;

    bool fullScreen_ = false;
    QRect normalGeometry_;
};

} // namespace pictorn
