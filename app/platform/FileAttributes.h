#pragma once

// DOS file attributes kept where Samba keeps them: the extended attribute
// user.DOSATTRIB in its text form ("0x" and hexadecimal digits). Read-only is
// the file's write permission.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>

namespace pictorn {

inline constexpr std::uint32_t DosReadOnly = 0x01;
inline constexpr std::uint32_t DosHidden = 0x02;
inline constexpr std::uint32_t DosSystem = 0x04;
inline constexpr std::uint32_t DosArchive = 0x20;

// The DOS attribute bits stored for the file; std::nullopt when none are stored.
std::optional<std::uint32_t> ReadDosAttributes(const QString& path);

// The same for the file name in the folder open as folderFd, which names
// folder: the cheapest read where a whole folder is examined.
std::optional<std::uint32_t> ReadDosAttributesAt(int folderFd, const QByteArray& folder, const std::string& name);

// Stores the bits; false where the file system cannot keep them.
bool WriteDosAttributes(const QString& path, std::uint32_t attributes);

// Parses the text form "0x20" (digits may be followed by a NUL); nullopt otherwise.
std::optional<std::uint32_t> ParseDosAttributeText(const QByteArray& text);

// A name starting with "." or a file whose DOS attributes say hidden or system.
bool IsHiddenFile(const QString& path);

// The names of a folder's regular files (links to files included) that are not
// hidden, in the order of sortKey (ties by the name itself); wanted sees each
// name first, so that only wanted files are examined further. std::nullopt
// when the folder cannot be read.
std::optional<std::vector<QString>> ListVisibleFiles(const QString& folder,
    const std::function<bool(const QString& name)>& wanted, const std::function<QString(const QString& name)>& sortKey);

} // namespace pictorn
