#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "byte_order.h"

namespace shotstamp {

class FileSource;

// One IFD entry with its fields in host order.
struct IfdEntry {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::uint32_t value = 0;
};

// Decodes the 12 raw bytes of an entry as they stand in a file of `order`.
IfdEntry DecodeEntry(const std::uint8_t* raw, ByteOrder order);

// Follows the IFD chains of one TIFF structure and keeps the last date text
// met. Offsets read from the file are relative to `base`; every IFD must end
// before `limit`.
class IfdWalk {
public:
    static constexpr std::size_t kTextCapacity = 20;
    // Bounds that no real file comes near; they keep hostile files from
    // turning one call into minutes of work.
    static constexpr std::size_t kMaxIfds = 1024;
    static constexpr std::uint32_t kMaxEntries = 1u << 17;

    IfdWalk(FileSource& file, std::uint64_t base, std::uint64_t limit, ByteOrder order);

    // Walks the chain from IFD0, then the Exif chain, then the Interoperability chain.
    void Run(std::uint32_t ifd0Offset);

    // The date text found, NUL-terminated; empty when none.
    const char* Text() const { return text_.data(); }

private:
    void WalkChain(std::uint32_t startOffset);
    std::uint32_t ReadIfd(std::uint32_t offset);
    bool Admit(std::uint64_t position, std::uint32_t count);
    void ProcessEntry(const IfdEntry& entry);
    void ReadText(const IfdEntry& entry);

    FileSource& file_;
    std::uint64_t base_;
    std::uint64_t limit_;
    ByteOrder order_;
    std::uint32_t exifIfd_ = 0;
    std::uint32_t interopIfd_ = 0;
    int ifdNumber_ = 0;
    std::uint32_t entriesLeft_ = kMaxEntries;
    std::array<char, kTextCapacity> text_ {};
    std::array<std::uint64_t, kMaxIfds> positions_ {};
    std::size_t positionsUsed_ = 0;
    std::size_t chainBegin_ = 0;
};

} // namespace shotstamp
