#pragma once

#include <cstdint>

namespace shotstamp {

// What one call cost; filled in for tests and benchmarks.
struct ReadStats {
    std::uint64_t bytesFetched = 0;
};

// Reads the shot date of the file at `path` into `destination` (at least 20
// bytes, written only on status 0). This is GetExifDate with an optional
// report of the bytes read.
std::int32_t ReadExifDate(char* destination, const char* path, ReadStats* stats);

} // namespace shotstamp
