/*
 * Reads the orientation and the embedded thumbnail out of a JPEG's leading bytes, and turns
 * pictures by such an orientation. ReadExifPreview finds the Exif segment, lays a TiffView over
 * its TIFF data and walks two directories: the first gives the orientation and leads to the
 * second, which locates the thumbnail. A step that fails ends the reading, and whatever was not
 * found keeps its default. Upright works separately, on a decoded image.
 */
#include "base/ExifThumbnail.h"

#include <cstdint>

#include <QTransform>

namespace pictorn {
namespace {

// A bounds-checked view of the TIFF structure inside the APP1 segment.
class TiffView {
public:
    TiffView(const QByteArray& bytes, qint64 start, qint64 length)
        : bytes_(bytes)
        , start_(start)
        , length_(length)
    {
        // The byte order must be set before u16(2) reads the 42 that marks TIFF data.
        littleEndian_ = length_ >= 2 && at(0) == 'I' && at(1) == 'I';
        valid_ = length_ >= 8 && (littleEndian_ || (at(0) == 'M' && at(1) == 'M')) && u16(2) == 42;
    }

    bool valid() const { return valid_; }
    // Offsets count from the TIFF header; in 64 bits, a 32-bit offset plus a size cannot wrap
    // round.
    bool contains(qint64 offset, qint64 size) const { return offset >= 0 && size >= 0 && offset + size <= length_; }

    // Checks no range itself: callers test the length or contains first.
    std::uint8_t at(qint64 offset) const { return static_cast<std::uint8_t>(bytes_[start_ + offset]); }

    std::uint32_t u16(qint64 offset) const
    {
        if (!contains(offset, 2))
            return 0;
        return littleEndian_ ? at(offset) | at(offset + 1) << 8 : at(offset) << 8 | at(offset + 1);
    }

    std::uint32_t u32(qint64 offset) const
    {
        if (!contains(offset, 4))
            return 0;
        const std::uint32_t a = at(offset), b = at(offset + 1), c = at(offset + 2), d = at(offset + 3);
        return littleEndian_ ? a | b << 8 | c << 16 | d << 24 : a << 24 | b << 16 | c << 8 | d;
    }

    QByteArray slice(qint64 offset, qint64 size) const
    {
        return contains(offset, size) ? bytes_.mid(start_ + offset, size) : QByteArray();
    }

private:
    // Held by reference, so the bytes must outlive the view.
    const QByteArray& bytes_;
    qint64 start_;
    qint64 length_;
    bool littleEndian_ = false;
    bool valid_ = false;
};

struct IfdEntry {
    std::uint32_t tag;
    std::uint32_t type;
    qint64 valueOffset; // where the value (or its offset) lies
};

// Visits one directory and returns the offset of the next, or 0 when there is none or the table
// does not fit, in which case no entry is visited. With 3 entries at offset 8, the entries start
// at 10, 22 and 34, and the next offset is read at 46.
template <typename Visit>
qint64 WalkIfd(const TiffView& tiff, qint64 ifd, Visit visit)
{
    if (!tiff.contains(ifd, 2))
        return 0;
    const qint64 count = tiff.u16(ifd);
    if (!tiff.contains(ifd + 2, count * 12 + 4))
        return 0;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 entry = ifd + 2 + i * 12;
        visit(IfdEntry { tiff.u16(entry), tiff.u16(entry + 2), entry + 8 });
    }
    return tiff.u32(ifd + 2 + count * 12);
}

// The APP1 "Exif" segment's TIFF data: its start and length in head.
bool FindExifSegment(const QByteArray& head, qint64& start, qint64& length)
{
    const auto byte = [&](qint64 i) { return static_cast<std::uint8_t>(head[i]); };
    const qint64 size = head.size();
    if (size < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return false;
    qint64 pos = 2;
    while (pos + 4 <= size) {
        if (byte(pos) != 0xFF)
            return false;
        const std::uint8_t marker = byte(pos + 1);
        // These markers stand alone, with no length field to skip by.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return false; // image data begins: no EXIF block before it
        // The length counts its own two bytes, so a smaller value is malformed.
        const qint64 segment = byte(pos + 2) << 8 | byte(pos + 3);
        if (segment < 2)
            return false;
        if (marker == 0xE1 && segment >= 8 && pos + 4 + 6 <= size
            && head.mid(pos + 4, 6) == QByteArray("Exif\0\0", 6)) {
            start = pos + 10;
            // The 8 bytes taken off are the length field and the identifier; a head cut short
            // limits the rest.
            length = std::min<qint64>(segment - 8, size - start);
            return length > 0;
        }
        pos += 2 + segment;
    }
    return false;
}

} // namespace

ExifPreview ReadExifPreview(const QByteArray& head)
{
    ExifPreview preview;
    qint64 start = 0;
    qint64 length = 0;
    if (!FindExifSegment(head, start, length))
        return preview;
    const TiffView tiff(head, start, length);
    if (!tiff.valid())
        return preview;

    const qint64 ifd1 = WalkIfd(tiff, tiff.u32(4), [&](const IfdEntry& entry) {
        // Type 3 is a 16-bit value, held in the entry itself.
        if (entry.tag == 0x0112 && entry.type == 3) {
            const int orientation = static_cast<int>(tiff.u16(entry.valueOffset));
            if (orientation >= 1 && orientation <= 8)
                preview.orientation = orientation;
        }
    });
    if (ifd1 == 0)
        return preview;

    qint64 thumbOffset = 0;
    qint64 thumbLength = 0;
    WalkIfd(tiff, ifd1, [&](const IfdEntry& entry) {
        if (entry.tag == 0x0201)
            thumbOffset = tiff.u32(entry.valueOffset);
        else if (entry.tag == 0x0202)
            thumbLength = tiff.u32(entry.valueOffset);
    });
    // A range reaching past the segment yields an empty thumbnail.
    if (thumbLength > 0)
        preview.thumbnail = tiff.slice(thumbOffset, thumbLength);
    return preview;
}

QImage Upright(const QImage& image, int orientation)
{
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return image.transformed(QTransform().rotate(180));
    case 4: return image.mirrored(false, true);
    // The turn comes before the mirroring: together they move pixel (x, y) to (y, x).
    case 5: return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6: return image.transformed(QTransform().rotate(90));
    case 7: return image.transformed(QTransform().rotate(270)).mirrored(true, false);
    case 8: return image.transformed(QTransform().rotate(270));
    default: return image;
    }
}

} // namespace pictorn
