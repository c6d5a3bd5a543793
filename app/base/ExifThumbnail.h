#pragma once

// What a camera's EXIF block says about drawing a photo quickly: the
// orientation it was taken in and the small JPEG thumbnail it embeds.

#include <QByteArray>
#include <QImage>

namespace pictorn {

struct ExifPreview {
    int orientation = 1;  // 1-8 as EXIF counts them; 1 = upright
    QByteArray thumbnail; // an embedded JPEG, empty when there is none
};

// How many leading bytes of a JPEG file hold its EXIF block at most.
inline constexpr qint64 ExifHeadBytes = 2 + 4 + 65535;

// Reads the EXIF block at the start of a JPEG file's bytes; every offset and
// count in it is checked against the bytes given.
ExifPreview ReadExifPreview(const QByteArray& head);

// The picture turned upright by an EXIF orientation.
QImage Upright(const QImage& image, int orientation);

} // namespace pictorn
