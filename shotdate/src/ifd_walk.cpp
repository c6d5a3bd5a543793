#include "ifd_walk.h"

#include <algorithm>
#include <cstdio>

#include "file_source.h"

namespace shotstamp {
namespace {

constexpr std::uint16_t kTagDateTime = 0x0132;
constexpr std::uint16_t kTagDateTimeOriginal = 0x9003;
constexpr std::uint16_t kTagExifIfd = 0x8769;
constexpr std::uint16_t kTagInteropIfd = 0xA005;
constexpr std::uint16_t kTypeAscii = 2;
constexpr std::uint64_t kEntrySize = 12;
constexpr std::uint32_t kInlineTextMax = 4;

// Bytes per value of the TIFF 6.0 field types 0..12.
constexpr std::array<std::uint64_t, 13> kTypeSize { 0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8 };

// Types above 12 are unknown; they count as size 0, so their value field is
// taken as it stands, like that of type 0.
std::uint64_t TypeSize(std::uint16_t type)
{
    return type < kTypeSize.size() ? kTypeSize[type] : 0;
}

// A value field that was not converted reads as it would on the little-endian
// hosts the format was first read on.
std::uint32_t Unconverted(const std::uint8_t* field)
{
    return Load32(field, ByteOrder::Intel);
}

} // namespace

IfdEntry DecodeEntry(const std::uint8_t* raw, ByteOrder order)
{
    IfdEntry entry;
    entry.tag = Load16(raw, order);
    entry.type = Load16(raw + 2, order);
    entry.count = Load32(raw + 4, order);
    const std::uint8_t* field = raw + 8;
    if (order == ByteOrder::Intel) {
        entry.value = Unconverted(field);
        return entry;
    }
    if (TypeSize(entry.type) * entry.count > 4) {
        entry.value = Load32(field, order); // an offset to the data
        return entry;
    }
    switch (entry.type) {
    case 3: // SHORT
    case 8: // SSHORT
        entry.value = std::uint32_t { Load16(field, order) } | (std::uint32_t { Load16(field + 2, order) } << 16);
        break;
    case 4: // LONG
    case 9: // SLONG
        entry.value = Load32(field, order);
        break;
    default: entry.value = Unconverted(field); break;
    }
    return entry;
}

IfdWalk::IfdWalk(FileSource& file, std::uint64_t base, std::uint64_t limit, ByteOrder order)
    : file_(file)
    , base_(base)
    , limit_(limit)
    , order_(order)
{
}

void IfdWalk::Run(std::uint32_t ifd0Offset)
{
    WalkChain(ifd0Offset);
    if (exifIfd_ != 0) {
        WalkChain(exifIfd_);
    }
    if (interopIfd_ != 0) {
        WalkChain(interopIfd_);
    }
}

void IfdWalk::WalkChain(std::uint32_t startOffset)
{
    chainBegin_ = positionsUsed_;
    std::uint32_t offset = startOffset;
    do {
        offset = ReadIfd(offset);
    } while (offset != 0);
}

std::uint32_t IfdWalk::ReadIfd(std::uint32_t offset)
{
    const std::uint64_t position = base_ + offset;
    std::uint8_t raw[kEntrySize];
    const bool countRead = file_.ReadAt(position, raw, 2);
    const std::uint32_t count = countRead ? Load16(raw, order_) : 0;

    ++ifdNumber_;
    std::printf("\nIFD No.%d [0x%04llx] --- %uentries\n", ifdNumber_, static_cast<unsigned long long>(position), count);

    const std::uint64_t entriesEnd = position + 2 + kEntrySize * count;
    if (entriesEnd >= limit_ || !countRead || !file_.Holds(position, entriesEnd - position)
        || !Admit(position, count)) {
        std::printf("*** unacceptable format ***\n");
        return 0;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!file_.ReadAt(position + 2 + kEntrySize * i, raw, kEntrySize)) {
            break; // only if the file shrank under us
        }
        ProcessEntry(DecodeEntry(raw, order_));
    }
    // A file cut short right after the entries simply ends the chain.
    const std::uint32_t next = file_.ReadAt(entriesEnd, raw, 4) ? Load32(raw, order_) : 0;
    std::printf("Next IFD Addr. 0x%04x\n", next);
    return next;
}

bool IfdWalk::Admit(std::uint64_t position, std::uint32_t count)
{
    const auto chainBegin = positions_.begin() + static_cast<std::ptrdiff_t>(chainBegin_);
    const auto chainEnd = positions_.begin() + static_cast<std::ptrdiff_t>(positionsUsed_);
    if (std::find(chainBegin, chainEnd, position) != chainEnd) {
        return false; // the chain loops back on itself
    }
    if (positionsUsed_ == positions_.size() || count > entriesLeft_) {
        return false;
    }
    positions_[positionsUsed_++] = position;
    entriesLeft_ -= count;
    return true;
}

void IfdWalk::ProcessEntry(const IfdEntry& entry)
{
    switch (entry.tag) {
    case kTagDateTime:
    case kTagDateTimeOriginal:
        if (entry.type == kTypeAscii) {
            ReadText(entry);
        }
        break;
    case kTagExifIfd:
    case kTagInteropIfd: {
        std::uint32_t& recorded = entry.tag == kTagExifIfd ? exifIfd_ : interopIfd_;
        if (recorded != 0) {
            std::printf("*** %04x: More than one special IFD ***\n", entry.tag);
        } else {
            recorded = entry.value;
        }
        break;
    }
    default: break;
    }
}

void IfdWalk::ReadText(const IfdEntry& entry)
{
    // A text of four bytes or fewer would sit in the value field itself; no
    // date is that short.
    if (entry.count <= kInlineTextMax) {
        return;
    }
    const std::size_t length = std::min<std::size_t>(entry.count, kTextCapacity - 1);
    // Read into a fresh buffer so a shorter text never keeps the tail of an
    // earlier one, and a text cut off by the end of the file changes nothing.
    std::array<char, kTextCapacity> fresh {};
    if (file_.ReadAt(base_ + entry.value, reinterpret_cast<std::uint8_t*>(fresh.data()), length)) {
        text_ = fresh;
    }
}

} // namespace shotstamp
