#pragma once

// The viewer window: one picture at natural size with scroll bars, or fitted
// when it is too large for the screen; a click on the picture closes it.

#include <memory>

#include <QDialog>
#include <QMargins>

#include "base/Form2Layout.h"

class QCheckBox;
class QFrame;
class QScrollBar;

namespace pictorn {

class CPicBox;
class PictureBox;

struct Form2Controls {
    QFrame* PictureFrame = nullptr;
    PictureBox* Picture1 = nullptr; // the visible picture area
    PictureBox* Picture2 = nullptr; // holds the decoded picture, never shown
    QScrollBar* VScroll1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QCheckBox* Mode = nullptr;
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

    bool fitFlag() const { return fit_; }
    // The outer window size and place the last sizing chose, in twips.
    QSize windowTwips() const { return windowTwips_; }
    QPoint positionTwips() const { return positionTwips_; }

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
};

} // namespace pictorn
