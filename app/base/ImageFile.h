#pragma once

// The one loader behind the thumbnail grid, the viewer, the clipboard and
// printing: BMP, ICO, JPEG and GIF through Qt's readers, WMF through the
// program's own metafile player. Opening reads only the header; decoding can
// ask for a reduced size, which JPEG decodes at 1/2, 1/4 or 1/8 scale.
// Symlinks are followed; anything at the name that is not a regular file (a
// FIFO, a device) is no picture, and nothing here ever waits on one. The file
// stays open from Open to its first decode, so that a thumbnail costs one open
// (one round trip less on a network disk); later decodes, and copies, open it
// again. One object is not decoded from two threads at once.

#include <memory>
#include <optional>

#include <QFile>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace pictorn {

class WmfPicture;

class ImageFile {
public:
    // Reads the file's header; std::nullopt when it is no picture we can decode.
    static std::optional<ImageFile> Open(const QString& path);

    ImageFile(const ImageFile&);
    ImageFile& operator=(const ImageFile&);
    ImageFile(ImageFile&&) noexcept;
    ImageFile& operator=(ImageFile&&) noexcept;
    ~ImageFile();

    const QString& path() const { return path_; }

    // The picture's own size in pixels, upright (EXIF orientation applied);
    // a metafile's size at 96 dpi. Every size formula uses this size.
    QSize naturalSize() const { return naturalSize_; }
    bool isMetafile() const { return metafile_ != nullptr; }

    // The picture, upright, scaled to fit within size (aspect kept); full size
    // when size is empty. A null image when decoding fails.
    QImage decode(const QSize& size = {}) const;

    // The picture, upright, at exactly this size (natural size when empty).
    // A JPEG is decoded at the smallest 1/2, 1/4 or 1/8 scale that still
    // covers the size, then scaled with the given mode. Pictures of fewer than
    // 8 bits per pixel come back (here and from decode) with 32, so that any
    // scaling keeps their colours.
    QImage decodeExact(const QSize& size, Qt::TransformationMode mode = Qt::SmoothTransformation) const;

    bool isJpeg() const { return jpeg_; }

    // Draws the picture scaled into target: metafiles as vectors at the
    // device's resolution, bitmaps decoded no larger than the device needs.
    void draw(QPainter& painter, const QRectF& target, Qt::TransformationMode mode = Qt::SmoothTransformation) const;

private:
    ImageFile() = default;

    QString path_;
    QSize naturalSize_;
    QSize storedSize_;    // as stored, before the orientation turns it
    bool turned_ = false; // the orientation swaps width and height
    bool jpeg_ = false;
    std::shared_ptr<const WmfPicture> metafile_;

    // The file as Open read its header, for the first decode; a copy of the
    // object leaves it behind and opens the file itself.
    struct KeptFile {
        std::unique_ptr<QFile> file;
        KeptFile() = default;
        KeptFile(const KeptFile&) {}
        KeptFile& operator=(const KeptFile&)
        {
            file.reset();
            return *this;
        }
        KeptFile(KeptFile&&) noexcept = default;
        KeptFile& operator=(KeptFile&&) noexcept = default;
        ~KeptFile() = default;
    };
    mutable KeptFile kept_;
};

} // namespace pictorn
