#pragma once

// DOS file attributes kept where Samba keeps them: the extended attribute
// user.DOSATTRIB in its text form ("0x" and hexadecimal digits). Read-only is
// the file's write permission.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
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

// A listing in progress, shared between the thread that lists and the one
// that waits for it: it can be given up, and asked for the first visible
// names before the whole folder has been checked.
class ListingProgress {
public:
    // Gives the listing up: no further file is examined, and it returns nothing.
    void cancel();
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    // Asks for the first count visible names (in the listing's order) to be
    // handed to firstKnown as soon as they are known; at most once per listing.
    void askFirst(int count);

    // Called on the listing's thread with the first visible names asked for
    // (fewer only when the folder holds fewer).
    std::function<void(std::vector<QString> first)> firstKnown;

    // Whether each look at a file of the folder costs a round trip (a network
    // or FUSE file system); known once the folder is open.
    bool eachLookIsARoundTrip() const { return roundTrips_.load(std::memory_order_relaxed); }

private:
    friend class VisibleFileChecks;
    friend std::optional<std::vector<QString>> ListVisibleFiles(const QString&,
        const std::function<bool(const QString&)>&, const std::function<QString(const QString&)>&, ListingProgress*);
    std::atomic<bool> cancelled_ { false };
    std::atomic<bool> roundTrips_ { false };
    std::mutex mutex_;
    std::condition_variable changed_;
    int firstCount_ = 0; // under mutex_
};

// The names of a folder's regular files (links to files included) that are not
// hidden, in the order of sortKey (ties by the name itself); wanted sees each
// name first, so that only wanted files are examined further. The names are
// read and sorted first, and the files are examined in that order, many at
// once where each look costs a round trip (a network or FUSE file system).
// std::nullopt when the folder cannot be read or the listing was cancelled.
std::optional<std::vector<QString>> ListVisibleFiles(const QString& folder,
    const std::function<bool(const QString& name)>& wanted, const std::function<QString(const QString& name)>& sortKey,
    ListingProgress* progress = nullptr);

} // namespace pictorn
