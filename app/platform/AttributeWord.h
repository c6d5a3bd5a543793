#pragma once

// A file's attribute word as the rest of the program knows it: read-only 1,
// hidden 2, system 4, directory 16, archive 32, and whatever further bits the
// file's DOS attributes carry. Read-only is the write permission; the others
// live in the DOS attributes (see FileAttributes.h).

#include <cstdint>
#include <optional>

#include <QString>

#include "platform/FileAttributes.h"

namespace pictorn {

inline constexpr std::uint32_t AttributeReadOnly = DosReadOnly;
inline constexpr std::uint32_t AttributeHidden = DosHidden;
inline constexpr std::uint32_t AttributeSystem = DosSystem;
inline constexpr std::uint32_t AttributeDirectory = 0x10;
inline constexpr std::uint32_t AttributeArchive = DosArchive;

// The word; std::nullopt when the file cannot be examined.
std::optional<std::uint32_t> ReadAttributeWord(const QString& path);

// Gives the file exactly these attributes: read-only clears every write
// permission, no read-only gives the owner write permission back; the other
// bits replace the stored DOS attributes (ignored where the file system
// cannot store them). False when the permissions could not be changed.
bool WriteAttributeWord(const QString& path, std::uint32_t word);

} // namespace pictorn
