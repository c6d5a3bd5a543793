#pragma once

// A picture box: a control with a kept drawing surface that survives being
// covered, and optionally a decoded picture that it sizes itself to. Both
// hold device pixels, so that one picture pixel is one pixel of the screen
// however far the desktop scales its windows.

#include <memory>

#include <QImage>
#include <QWidget>

namespace pictorn {

class ImageFile;

class PictureBox : public QWidget {
    Q_OBJECT
public:
    // Pixels the border adds on each side.
    static constexpr int Border = 2;

    // What tells a file rewritten since it was loaded.
    struct FileStamp {
        qint64 size = -1;
        qint64 modified = 0; // milliseconds since the epoch
        bool operator==(const FileStamp&) const = default;
    };

    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // Decodes the file, no larger than the decode limit; the old picture
    // stays when that fails. The same file loaded again keeps its pixels.
    bool loadPicture(const QString& path);
    // Takes a picture decoded elsewhere (ahead of time) from the file.
    void adoptPicture(const ImageFile& file, QImage decoded);
    // The decoded pixels, which may be fewer than the file's own.
    const QImage& picture() const { return picture_; }
    // The file's own size in pixels, upright: every size rule uses it.
    QSize naturalSize() const { return naturalSize_; }

    // Pictures larger than this (device pixels) are decoded scaled down to
    // it when loaded; empty for no limit.
    void setDecodeLimit(QSize limit) { decodeLimit_ = limit; }
    // Decodes the file again when the pixels held are fewer than wanted
    // (bounded by the natural size), all of them when zooming on past half
    // size; false when there is no picture at all.
    bool ensureDecoded(QSize wanted, bool zooming = false);

    // Draws the picture scaled into target: a metafile as vectors at the
    // target's size, a bitmap smoothly scaled.
    void drawScaled(QPainter& painter, const QRect& target) const;

    // With auto-size on the box takes its picture's natural size, in logical
    // pixels, plus the border.
    void setAutoSize(bool on);
    bool autoSize() const { return autoSize_; }

    // The size inside the border, in logical pixels.
    QSize innerSize() const;
    // The size inside the border in device pixels: the size of the surface,
    // or for a box sized to its picture the picture's natural size.
    QSize innerPixels() const;

    // The kept surface, in device pixels with the screen's device pixel
    // ratio set: drawn on by the owner, copied to the screen on paint.
    QImage& surface();
    void clearSurface();
    // Clears the part of the surface (in device pixels) that a picture is
    // about to be drawn on, so that its transparent pixels show the
    // background and are laid on once even where an earlier drawing of the
    // same picture still is.
    void clearSurface(const QRect& area);
    // Asks for the surface to be shown again after drawing on it.
    void refresh() { update(); }

    // Makes a painter on the surface place and size everything in device
    // pixels instead of logical ones.
    static void UseDevicePixels(QPainter& painter);

signals:
    // The box changed its size to fit a newly loaded picture.
    void pictureResized();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    qreal pixelRatio() const { return devicePixelRatioF(); }
    void adoptFile(const ImageFile& file);
    void fitToPicture();
    void matchSurfaceToSize();

    QImage picture_;
    QSize naturalSize_;
    QSize decodeLimit_;
    FileStamp stamp_;
    std::shared_ptr<const ImageFile> file_; // kept to redraw a metafile at any size
    QImage surface_;
    bool fittedOnce_ = false;
    bool autoSize_ = false;
};

} // namespace pictorn
