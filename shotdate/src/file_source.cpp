/*
 * Serves reads at any offset from two cached blocks of 4096 bytes. ReadUpTo cuts a request at
 * block borders and asks BlockAt for each piece, which returns a cached block or refills the one
 * used longest ago. Open must succeed first; without a file, reads return nothing.
 */
#include "file_source.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace shotstamp {

FileSource::~FileSource()
{
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

bool FileSource::Open(const char* path)
{
    // Only regular files: opening a FIFO would block the caller forever, and a
    // directory is not something a date can be read from.
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path), error)) {
        return false;
    }
    file_ = std::fopen(path, "rb");
    if (file_ == nullptr) {
        return false;
    }
    // Reads go through our own blocks, so stdio's buffer would only copy twice.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
}

const FileSource::Block* FileSource::BlockAt(std::uint64_t blockStart)
{
    ++useClock_;
    Block* victim = &blocks_[0];
    for (Block& block : blocks_) {
        if (block.valid && block.start == blockStart) {
            block.lastUse = useClock_;
            return &block;
        }
        if (!block.valid || block.lastUse < victim->lastUse) {
            victim = &block;
        }
    }
    // Once a short read has set end_, requests past it cost no system call.
    if (blockStart >= end_) {
        return nullptr;
    }
    victim->valid = false;
    // Reading blocks in sequence needs no seek, because position_ already stands at the next one.
    if (blockStart != position_) {
        if (blockStart > static_cast<std::uint64_t>(std::numeric_limits<long>::max())
            || std::fseek(file_, static_cast<long>(blockStart), SEEK_SET) != 0) {
            return nullptr;
        }
        position_ = blockStart;
    }
    const std::size_t got = std::fread(victim->bytes.data(), 1, kBlockSize, file_);
    bytesFetched_ += got;
    position_ += got;
    // In a file of 5000 bytes the block at 4096 yields 904, so end_ becomes 5000. The end-of-file
    // flag is cleared so that it cannot affect later reads.
    if (got < kBlockSize) {
        end_ = blockStart + got;
        std::clearerr(file_);
    }
    victim->start = blockStart;
    victim->length = got;
    victim->valid = true;
    victim->lastUse = useClock_;
    return victim;
}

std::size_t FileSource::ReadUpTo(std::uint64_t offset, std::uint8_t* out, std::size_t length)
{
    std::size_t copied = 0;
    while (copied < length && file_ != nullptr) {
        const std::uint64_t blockStart = offset - offset % kBlockSize;
        // The pointer holds only until the next BlockAt call, which may refill that block.
        const Block* block = BlockAt(blockStart);
        const std::uint64_t inBlock = offset - blockStart;
        // Asking that file for 20 bytes at 4990 copies 10, then stops here with inBlock equal to
        // the length 904.
        if (block == nullptr || inBlock >= block->length) {
            break;
        }
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::uint64_t>(length - copied, block->length - inBlock));
        std::memcpy(out + copied, block->bytes.data() + inBlock, n);
        copied += n;
        offset += n;
    }
    return copied;
}

// An empty range counts as held at any offset. Otherwise at most two blocks are fetched, however
// long the range.
bool FileSource::Holds(std::uint64_t offset, std::uint64_t length)
{
    if (length == 0) {
        return true;
    }
    // Files have no holes: the first and the last byte decide.
    std::uint8_t probe = 0;
    return ReadAt(offset, &probe, 1) && ReadAt(offset + length - 1, &probe, 1);
}

} // namespace shotstamp
