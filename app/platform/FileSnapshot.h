#pragma once

// What a file the user chose is at one moment, to tell later whether it has
// changed since: its size and its modification time to the nanosecond.

#include <optional>

#include <QtGlobal>

class QString;

namespace pictorn {

inline constexpr qint64 NanosecondsPerSecond = 1'000'000'000;

struct FileSnapshot {
    qint64 size = 0;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
};

// The file at path when it is a regular file (symlinks followed) that the
// effective user may read; std::nullopt otherwise.
std::optional<FileSnapshot> SnapshotReadableFile(const QString& path);

// Nanoseconds since the epoch now, on the clock that sets modification times.
qint64 NowNanoseconds();

} // namespace pictorn
