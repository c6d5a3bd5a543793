#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace shotstamp_test {

enum class Order { Intel, Motorola };

inline void PrintTo(Order order, std::ostream* os)
{
    *os << (order == Order::Intel ? "Intel" : "Motorola");
}

inline constexpr std::uint16_t kDateTime = 0x0132;
inline constexpr std::uint16_t kDateTimeOriginal = 0x9003;
inline constexpr std::uint16_t kExifPointer = 0x8769;
inline constexpr std::uint16_t kInteropPointer = 0xA005;
inline constexpr std::uint16_t kAscii = 2;
inline constexpr std::uint16_t kShort = 3;
inline constexpr std::uint16_t kLong = 4;

struct Tag {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::uint32_t value = 0; // an offset, or the value itself when it fits
};

// A date text entry whose text sits at `offset`; `count` includes the NUL.
Tag DateTag(std::uint16_t tag, std::uint32_t offset, std::uint32_t count = 20);
Tag Pointer(std::uint16_t tag, std::uint32_t offset);

// A TIFF structure laid out byte by byte at explicit offsets, so tests can
// build loops, overlaps and out-of-range offsets at will.
class TiffImage {
public:
    explicit TiffImage(Order order, std::uint32_t ifd0Offset = 8);

    void PutIfd(std::uint32_t offset, const std::vector<Tag>& tags, std::uint32_t next = 0);
    // An IFD with an entry count but only the entries given (for counts the
    // file cannot hold).
    void PutIfdCount(std::uint32_t offset, std::uint16_t count);
    void PutText(std::uint32_t offset, std::string_view text);
    void Put16(std::uint32_t offset, std::uint16_t value);
    void Put32(std::uint32_t offset, std::uint32_t value);
    void PutBytes(std::uint32_t offset, const std::vector<std::uint8_t>& bytes);
    void Resize(std::size_t size) { bytes_.resize(size); }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    Order ByteOrder() const { return order_; }

private:
    void Reserve(std::size_t end);

    Order order_;
    std::vector<std::uint8_t> bytes_;
};

// SOI, an APP1 "Exif" segment holding `tiff`, then EOI. The APP1 length field
// is the true one unless `app1Length` is given.
std::vector<std::uint8_t> WrapInJpeg(const std::vector<std::uint8_t>& tiff, int app1Length = -1);

// A 20-byte EXIF date text with its NUL.
std::string Date(std::string_view text);

} // namespace shotstamp_test
