#pragma once

// Shows one picture inside a visible picture box, at natural size panned by
// two scroll bars or fitted to the box. It borrows its four controls from
// the window that owns it and copies the visible part of the picture into
// the container. All its sizes are device pixels: at natural size one
// picture pixel covers one pixel of the screen.

#include <optional>

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

class QObject;
class QScrollBar;
class QWidget;

namespace pictorn {

class PictureBox;

// What the last repaint drew, in device pixels.
struct PicPaintRect {
    int drawnWidth = 0;
    int drawnHeight = 0;
    int sourceX = 0;
    int sourceY = 0;
    int destWidth = 0;
    int destHeight = 0;
};

// The source offset in one direction: the hidden part of the picture times
// the scroll bar's share, made whole half to even.
int ScrollSourceOffset(int pictureLength, int containerLength, int position, int maximum);

class CPicBox {
public:
    // Messages are shown over owner.
    explicit CPicBox(QWidget* owner = nullptr);

    // Each must be of the right kind; anything else is refused with a
    // message and the previous control stays in use.
    void setContainer(QObject* object);
    void setPicture(QObject* object);
    void setHScroll(QObject* object);
    void setVScroll(QObject* object);
    PictureBox* Container() const { return container_; }
    PictureBox* Picture() const { return picture_; }
    QScrollBar* HScroll() const { return hScroll_; }
    QScrollBar* VScroll() const { return vScroll_; }

    // Empty text forgets the file; any other decodes it into the picture box
    // and repaints. The repaint's result (false: the picture has no size).
    bool setPicFileName(const QString& fileName);
    const QString& PicFileName() const { return fileName_; }

    // 0 natural size with scroll bars, 1 fitted to the container. Either
    // ends a zoom.
    bool setViewMode(int mode);
    int ViewMode() const { return viewMode_; }
    // A new file shown in the given mode from its top-left corner, with one repaint.
    bool showFile(const QString& fileName, int mode);

    // Shows the picture at scale (1 is natural size) with scroll bars,
    // keeping the picture point under anchor (device pixels in the
    // container) where it is.
    bool zoomTo(double scale, QPoint anchor);
    // The scale the last repaint drew at.
    double shownScale() const { return shownScale_; }
    // Moves a picture larger than the container by device pixels, within
    // its edges; the scroll bars follow.
    bool panBy(QPoint delta);

    // Full screen: no scroll bars (panning still works) and a picture
    // smaller than the container drawn in its middle.
    void setScrollBarsShown(bool shown) { barsShown_ = shown; }
    void setCentred(bool centred) { centred_ = centred; }

    bool VScroll_Change()
    {
        pinnedY_.reset();
        return repaint();
    }
    bool HScroll_Change()
    {
        pinnedX_.reset();
        return repaint();
    }
    bool Size_Change() { return repaint(); }

    bool ready() const { return ready_; }
    const PicPaintRect& paintRect() const { return paint_; }

private:
    void refuse(QObject* object, const QString& text, const QString& caption) const;
    void testReadiness();
    void clearContainer();
    bool repaint();
    void paintFitted();
    void paintScaled();
    // The offset in one direction and where the picture starts in the
    // container, for a scaled picture length.
    struct Span {
        int drawn = 0;
        int source = 0;
        int origin = 0;
    };
    Span spanOf(int scaledLength, int containerLength, QScrollBar& bar, const std::optional<int>& pinned);
    QSize scaledSize() const;
    // Puts a bar where a pinned offset lies, without a scroll of its own.
    void followWithBar(QScrollBar& bar, int offset, int hidden);

    QWidget* owner_;
    bool ready_ = false;
    QPointer<PictureBox> container_;
    QPointer<QScrollBar> hScroll_;
    QPointer<QScrollBar> vScroll_;
    QPointer<PictureBox> picture_;
    QString fileName_;
    int viewMode_ = 0;
    QSize containerSize_;
    QSize pictureSize_;
    PicPaintRect paint_;
    QPoint origin_; // where the last repaint put the picture in the container
    double zoom_ = 1;
    double shownScale_ = 1;
    // Offsets set by zooming or panning, finer than the bars' 0-100; a bar
    // moved by the user takes over again.
    std::optional<int> pinnedX_;
    std::optional<int> pinnedY_;
    bool barsShown_ = true;
    bool centred_ = false;
};

} // namespace pictorn
