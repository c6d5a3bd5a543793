#pragma once

// STD
#include <memory>
#include <optional>

// Qt
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

class QIODevice;
class QPainter;

namespace pictorn {

namespace wmf {
struct WmfDocument;
}

// A Windows metafile, parsed once and drawn as vectors at any size.
class WmfPicture {
public:
    // Parses the bytes; std::nullopt when they are not a metafile we can play.
    static std::optional<WmfPicture> FromBytes(QByteArray bytes);
    static std::optional<WmfPicture> FromFile(const QString& path);
    // Reads the rest of an open file; one far too large to be a metafile is refused unread.
    static std::optional<WmfPicture> FromDevice(QIODevice& file);
    // For the loader's sniffing: true when the bytes start like a metafile.
    static bool LooksLikeWmf(const QByteArray& firstBytes);

    // Pixels at 96 dpi, never 0 x 0.
    QSize naturalSize() const;
    // Draws the picture scaled into `target` (painter coordinates), as vectors.
    void render(QPainter& painter, const QRectF& target) const;
    // The picture drawn on `background` at `size`; a null image when the size is empty.
    QImage toImage(const QSize& size, const QColor& background = Qt::white) const;

    const wmf::WmfDocument& document() const;

private:
    struct Data;
    explicit WmfPicture(std::shared_ptr<const Data> data);
    std::shared_ptr<const Data> data_; // shared: a picture is copied into caches cheaply
};

} // namespace pictorn
