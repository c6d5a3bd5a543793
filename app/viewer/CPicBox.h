#pragma once

// Shows one picture inside a visible picture box, at natural size panned by
// two scroll bars or fitted to the box. It borrows its four controls from
// the window that owns it and copies the visible part of the picture into
// the container. All its sizes are device pixels: at natural size one
// picture pixel covers one pixel of the screen.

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

    // 0 natural size with scroll bars, 1 fitted to the container.
    bool setViewMode(int mode);
    int ViewMode() const { return viewMode_; }

    bool VScroll_Change() { return repaint(); }
    bool HScroll_Change() { return repaint(); }
    bool Size_Change() { return repaint(); }

    bool ready() const { return ready_; }
    const PicPaintRect& paintRect() const { return paint_; }

private:
    void refuse(QObject* object, const QString& text, const QString& caption) const;
    void testReadiness();
    void clearContainer();
    bool repaint();
    void paintFitted();
    void paintNatural();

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
};

} // namespace pictorn
