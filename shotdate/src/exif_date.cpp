/*
 * Finds the TIFF structure inside a file and hands it to IfdWalk to search for a date.
 * ReadExifDate opens the file, and ReadFromFile tells a bare TIFF from a JPEG by the first 12
 * bytes, which fixes where offsets count from and where the data must end. The destination is
 * written in one place, after the last failure exit.
 */
#include "exif_date.h"

#include <array>
#include <cstring>

#include "byte_order.h"
#include "file_source.h"
#include "ifd_walk.h"
#include "shotstamp.h"

namespace shotstamp {
namespace {

constexpr std::uint64_t kJpegBase = 12;        // FF D8, APP1 marker, length, "Exif\0\0"
constexpr std::uint64_t kJpegSegmentStart = 4; // where the APP1 length field begins
constexpr std::uint64_t kNoLimit = 0xFFFFFFFF;
constexpr std::size_t kHeadSize = 12;
constexpr std::size_t kTiffHeaderSize = 8;

bool IsByteOrderMark(const std::uint8_t* p)
{
    return (p[0] == 'I' && p[1] == 'I') || (p[0] == 'M' && p[1] == 'M');
}

bool StartsWithApp1(const std::uint8_t* head)
{
    return head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF && head[3] == 0xE1;
}

bool HasExifName(const std::uint8_t* head)
{
    return std::memcmp(head + 6, "Exif", 4) == 0;
}

std::int32_t ReadFromFile(FileSource& file, char* destination)
{
    // A file shorter than the head reads as if padded with zeros.
    std::array<std::uint8_t, kHeadSize> head {};
    file.ReadUpTo(0, head.data(), head.size());

    std::uint64_t base = 0;
    std::uint64_t limit = kNoLimit;
    if (IsByteOrderMark(head.data())) {
        base = 0;
    } else if (StartsWithApp1(head.data()) || HasExifName(head.data())) {
        base = kJpegBase;
        // The length is big-endian whatever the TIFF order, and it counts its own two bytes, hence
        // the start at 4. Bytes 01 00 give 4 + 256 = 260.
        limit = kJpegSegmentStart + ((std::uint64_t { head[4] } << 8) | head[5]);
    } else {
        return SHOTSTAMP_NOT_EXIF;
    }

    std::array<std::uint8_t, kTiffHeaderSize> header {};
    if (!file.ReadAt(base, header.data(), header.size())) {
        return SHOTSTAMP_NOT_EXIF; // too short to hold a TIFF header
    }
    ByteOrder order = ByteOrder::Intel;
    if (header[0] == 'M' && header[1] == 'M') {
        order = ByteOrder::Motorola;
    } else if (!(header[0] == 'I' && header[1] == 'I')) {
        return SHOTSTAMP_BAD_BYTE_ORDER;
    }

    IfdWalk walk(file, base, limit, order);
    // Bytes 4 to 7 of the header hold the first IFD's offset, counted from base.
    walk.Run(Load32(header.data() + 4, order));
    std::memcpy(destination, walk.Text(), std::strlen(walk.Text()) + 1);
    return SHOTSTAMP_OK;
}

} // namespace

std::int32_t ReadExifDate(char* destination, const char* path, ReadStats* stats)
{
    if (destination == nullptr || path == nullptr) {
        return SHOTSTAMP_CANNOT_OPEN;
    }
    FileSource file;
    const std::int32_t status = file.Open(path) ? ReadFromFile(file, destination) : SHOTSTAMP_CANNOT_OPEN;
    // Filled in on failure as well; a file that did not open reports 0.
    if (stats != nullptr) {
        stats->bytesFetched = file.BytesFetched();
    }
    return status;
}

} // namespace shotstamp
