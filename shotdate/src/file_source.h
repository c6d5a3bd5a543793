#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace shotstamp {

// A read-only view of one file that answers reads at absolute offsets from a
// small block cache, so a parse touches only the few kilobytes it needs. The
// file's end is learnt from short reads, which spares the system calls of
// asking for its size.
class FileSource {
public:
    FileSource() = default;
    ~FileSource();
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // Opens a regular file; false when it cannot be opened for reading.
    bool Open(const char* path);

    // Copies up to `length` bytes from `offset` and returns how many there were.
    std::size_t ReadUpTo(std::uint64_t offset, std::uint8_t* out, std::size_t length);

    // Fills `out` with exactly `length` bytes from `offset`; false when any of
    // them lies past the end of the file.
    bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t length)
    {
        return ReadUpTo(offset, out, length) == length;
    }

    // Whether every byte of [offset, offset + length) lies within the file.
    bool Holds(std::uint64_t offset, std::uint64_t length);

    // Bytes fetched from the operating system so far.
    std::uint64_t BytesFetched() const { return bytesFetched_; }

private:
    static constexpr std::size_t kBlockSize = 4096;

    // Two blocks, so a walk that moves between the IFDs at the start of the
    // file and a thumbnail IFD further on does not fetch the same block twice.
    struct Block {
        std::uint64_t start = 0;
        std::size_t length = 0;
        bool valid = false;
        std::uint64_t lastUse = 0;
        std::array<std::uint8_t, kBlockSize> bytes {};
    };

    const Block* BlockAt(std::uint64_t blockStart);

    std::FILE* file_ = nullptr;
    std::uint64_t position_ = 0;     // where the next fread starts
    std::uint64_t end_ = UINT64_MAX; // the file's size, once a short read showed it
    std::uint64_t bytesFetched_ = 0;
    std::uint64_t useClock_ = 0;
    std::array<Block, 2> blocks_ {};
};

} // namespace shotstamp
