/*
 * Builds EXIF data in memory for tests that need exact or deliberately broken layouts. A TiffImage
 * starts with the eight-byte TIFF header; later calls write directories, texts and raw values at
 * offsets the caller picks, in the byte order fixed at construction. A later write replaces
 * whatever an earlier one left at the same place. WrapInJpeg then puts the finished bytes behind a
 * JPEG start and an Exif segment header.
 */
#include "exif_builder.h"

namespace shotstamp_test {

Tag DateTag(std::uint16_t tag, std::uint32_t offset, std::uint32_t count)
{
    return Tag { tag, kAscii, count, offset };
}

Tag Pointer(std::uint16_t tag, std::uint32_t offset)
{
    return Tag { tag, kLong, 1, offset };
}

TiffImage::TiffImage(Order order, std::uint32_t ifd0Offset)
    : order_(order)
{
    const char mark = order == Order::Intel ? 'I' : 'M';
    PutBytes(0, { static_cast<std::uint8_t>(mark), static_cast<std::uint8_t>(mark) });
    Put16(2, 42);
    Put32(4, ifd0Offset);
}

// Grows the image but does not shrink it; resize fills the gaps between written areas with zeros.
void TiffImage::Reserve(std::size_t end)
{
    if (bytes_.size() < end) {
        bytes_.resize(end);
    }
}

void TiffImage::Put16(std::uint32_t offset, std::uint16_t value)
{
    Reserve(offset + 2ull);
    const bool big = order_ == Order::Motorola;
    bytes_[offset] = static_cast<std::uint8_t>(big ? value >> 8 : value);
    bytes_[offset + 1] = static_cast<std::uint8_t>(big ? value : value >> 8);
}

void TiffImage::Put32(std::uint32_t offset, std::uint32_t value)
{
    const bool big = order_ == Order::Motorola;
    Put16(offset, static_cast<std::uint16_t>(big ? value >> 16 : value));
    Put16(offset + 2, static_cast<std::uint16_t>(big ? value : value >> 16));
}

void TiffImage::PutBytes(std::uint32_t offset, const std::vector<std::uint8_t>& bytes)
{
    Reserve(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + offset);
}

void TiffImage::PutText(std::uint32_t offset, std::string_view text)
{
    PutBytes(offset, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void TiffImage::PutIfdCount(std::uint32_t offset, std::uint16_t count)
{
    Put16(offset, count);
}

void TiffImage::PutIfd(std::uint32_t offset, const std::vector<Tag>& tags, std::uint32_t next)
{
    Put16(offset, static_cast<std::uint16_t>(tags.size()));
    std::uint32_t at = offset + 2;
    for (const Tag& tag : tags) {
        Put16(at, tag.tag);
        Put16(at + 2, tag.type);
        Put32(at + 4, tag.count);
        // A SHORT that fits sits left-justified in the value field.
        if (tag.type == kShort && tag.count <= 2 && order_ == Order::Motorola) {
            // As a Motorola LONG, the value 1 would be 00 00 00 01 and its first SHORT would read
            // 0; here it becomes 00 01 00 00. An Intel LONG already starts with its low half.
            Put16(at + 8, static_cast<std::uint16_t>(tag.value));
            Put16(at + 10, 0);
        } else {
            Put32(at + 8, tag.value);
        }
        at += 12;
    }
    Put32(at, next);
}

std::vector<std::uint8_t> WrapInJpeg(const std::vector<std::uint8_t>& tiff, int app1Length)
{
    // The length field counts itself and the six bytes of the Exif name with its NULs, so a
    // 100-byte TIFF gives 108. An override changes the field alone; the whole TIFF is still
    // written, from file offset 12.
    const std::size_t length = app1Length >= 0 ? static_cast<std::size_t>(app1Length) : 2 + 6 + tiff.size();
    std::vector<std::uint8_t> jpeg { 0xFF, 0xD8, 0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
        static_cast<std::uint8_t>(length), 'E', 'x', 'i', 'f', 0, 0 };
    jpeg.insert(jpeg.end(), tiff.begin(), tiff.end());
    jpeg.insert(jpeg.end(), { 0xFF, 0xD9 });
    return jpeg;
}

std::string Date(std::string_view text)
{
    std::string date(text);
    date.push_back('\0');
    return date;
}

} // namespace shotstamp_test
