#include "platform/FileAttributes.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <string>
#include <thread>

#include <QFile>

#include <dirent.h>
#include <unistd.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/xattr.h>

namespace pictorn {
namespace {

constexpr const char* DosAttributeName = "user.DOSATTRIB";

std::optional<std::uint32_t> ReadDosAttributesNative(const char* path)
{
    char buffer[64];
    const ssize_t length = ::getxattr(path, DosAttributeName, buffer, sizeof buffer);
    if (length <= 0)
        return std::nullopt;
    return ParseDosAttributeText(QByteArray(buffer, static_cast<qsizetype>(length)));
}

// getxattrat(2) reads an attribute relative to an open folder (Linux 6.13 and
// later), which spares the kernel a walk of the whole path for every file.
#ifndef SYS_getxattrat
#define SYS_getxattrat 464
#endif

struct XattrArgs {
    std::uint64_t value;
    std::uint32_t size;
    std::uint32_t flags;
};

std::atomic<bool> relativeReadsWork { true };

} // namespace

std::optional<std::uint32_t> ReadDosAttributesAt(int folderFd, const QByteArray& folder, const std::string& name)
{
    char buffer[64];
    if (relativeReadsWork.load(std::memory_order_relaxed)) {
        XattrArgs args { reinterpret_cast<std::uintptr_t>(buffer), sizeof buffer, 0 };
        const long length = ::syscall(SYS_getxattrat, folderFd, name.c_str(), 0, DosAttributeName, &args, sizeof args);
        if (length > 0)
            return ParseDosAttributeText(QByteArray(buffer, static_cast<qsizetype>(length)));
        // An older kernel, or a sandbox that filters the call, answers ENOSYS
        // or EPERM: from then on the whole path is given.
        if (length == 0 || (errno != ENOSYS && errno != EPERM))
            return std::nullopt;
        relativeReadsWork.store(false, std::memory_order_relaxed);
    }
    const std::string path = folder.toStdString() + (folder.endsWith('/') ? "" : "/") + name;
    return ReadDosAttributesNative(path.c_str());
}

std::optional<std::uint32_t> ParseDosAttributeText(const QByteArray& text)
{
    const qsizetype nul = text.indexOf('\0');
    const QByteArray digits = (nul >= 0 ? text.left(nul) : text).trimmed();
    if (!digits.startsWith("0x") && !digits.startsWith("0X"))
        return std::nullopt;
    bool ok = false;
    const uint value = digits.mid(2).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> ReadDosAttributes(const QString& path)
{
    return ReadDosAttributesNative(QFile::encodeName(path).constData());
}

bool WriteDosAttributes(const QString& path, std::uint32_t attributes)
{
    const QByteArray text = "0x" + QByteArray::number(attributes, 16);
    return ::setxattr(QFile::encodeName(path).constData(), DosAttributeName, text.constData(),
               static_cast<size_t>(text.size()), 0)
        == 0;
}

bool IsHiddenFile(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (path.mid(slash + 1).startsWith(u'.'))
        return true;
    const auto attributes = ReadDosAttributes(path);
    return attributes && (*attributes & (DosHidden | DosSystem));
}

void ListingProgress::cancel()
{
    cancelled_.store(true, std::memory_order_relaxed);
    std::lock_guard lock(mutex_);
    changed_.notify_all();
}

void ListingProgress::askFirst(int count)
{
    std::lock_guard lock(mutex_);
    if (firstCount_ == 0 && count > 0) {
        firstCount_ = count;
        changed_.notify_all();
    }
}

namespace {

// File systems where each look at a file is a round trip to another machine
// or process: there many looks are kept in flight at once.
bool EachLookIsARoundTrip(int folderFd)
{
    struct statfs info {};
    if (::fstatfs(folderFd, &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x65735546UL: // FUSE (sshfs, rclone, gvfs ...)
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x01021997UL: // 9P
    case 0x00C36400UL: // Ceph
    case 0x5346414FUL: // AFS
    case 0x73757245UL: // Coda
        return true;
    default: return false;
    }
}

constexpr unsigned RoundTripLooksInFlight = 32;
// Below this many names a local folder is examined by the listing thread alone.
constexpr size_t LocalNamesPerThread = 256;

struct Candidate {
    QString key;
    QString name;
    std::string nativeName;
    unsigned char type;
};

enum : std::uint8_t { Unchecked, Visible, Left };

} // namespace

// Examines the sorted candidates in order, several threads taking the next
// unexamined one, and hands the first visible names to the progress's
// firstKnown as soon as every candidate before them has been examined.
class VisibleFileChecks {
public:
    VisibleFileChecks(int folderFd, const QByteArray& folder, const std::vector<Candidate>& candidates,
        ListingProgress* progress)
        : folderFd_(folderFd)
        , folder_(folder)
        , candidates_(candidates)
        , states_(new std::atomic<std::uint8_t>[candidates.size()])
        , progress_(progress)
    {
        for (size_t i = 0; i < candidates.size(); ++i)
            states_[i].store(Unchecked, std::memory_order_relaxed);
    }

    void run(unsigned threads)
    {
        const bool watch = progress_ && progress_->firstKnown && threads > 1;
        watching_.store(watch);
        std::vector<std::thread> helpers;
        for (unsigned i = watch ? 0 : 1; i < threads; ++i)
            helpers.emplace_back([this] { work(); });
        if (watch)
            handOverFirst();
        work();
        for (std::thread& helper : helpers)
            helper.join();
    }

    bool visible(size_t index) const { return states_[index].load(std::memory_order_acquire) == Visible; }

private:
    bool cancelled() const { return progress_ && progress_->cancelled(); }

    void work()
    {
        const size_t count = candidates_.size();
        for (;;) {
            if (cancelled())
                return;
            const size_t index = next_.fetch_add(1, std::memory_order_relaxed);
            if (index >= count)
                return;
            states_[index].store(examine(candidates_[index]) ? Visible : Left, std::memory_order_release);
            if (watching_.load(std::memory_order_relaxed)) {
                // Taken so that the watcher cannot miss the change between its look and its wait.
                {
                    std::lock_guard lock(progress_->mutex_);
                }
                progress_->changed_.notify_all();
            }
        }
    }

    bool examine(const Candidate& candidate) const
    {
        if (candidate.type != DT_REG) {
            if (candidate.type != DT_LNK && candidate.type != DT_UNKNOWN)
                return false;
            struct stat info {};
            if (::fstatat(folderFd_, candidate.nativeName.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode))
                return false;
        }
        const auto attributes = ReadDosAttributesAt(folderFd_, folder_, candidate.nativeName);
        return !(attributes && (*attributes & (DosHidden | DosSystem)));
    }

    // Waits until the names asked for are known (every candidate before them
    // examined), hands them over and stops watching.
    void handOverFirst()
    {
        const size_t count = candidates_.size();
        size_t examined = 0;
        std::vector<QString> first;
        std::unique_lock lock(progress_->mutex_);
        for (;;) {
            if (cancelled())
                break;
            const size_t wanted = static_cast<size_t>(std::max(0, progress_->firstCount_));
            while (examined < count && states_[examined].load(std::memory_order_acquire) != Unchecked) {
                if (states_[examined].load(std::memory_order_relaxed) == Visible)
                    first.push_back(candidates_[examined].name);
                ++examined;
            }
            if (wanted > 0 && (first.size() >= wanted || examined == count)) {
                first.resize(std::min(first.size(), wanted));
                watching_.store(false);
                lock.unlock();
                progress_->firstKnown(std::move(first));
                return;
            }
            if (examined == count)
                break; // all known before anyone asked: the whole listing follows at once
            progress_->changed_.wait(lock);
        }
        watching_.store(false);
    }

    const int folderFd_;
    const QByteArray folder_;
    const std::vector<Candidate>& candidates_;
    std::unique_ptr<std::atomic<std::uint8_t>[]> states_;
    ListingProgress* progress_;
    std::atomic<size_t> next_ { 0 };
    std::atomic<bool> watching_ { false };
};

std::optional<std::vector<QString>> ListVisibleFiles(const QString& folder,
    const std::function<bool(const QString& name)>& wanted, const std::function<QString(const QString& name)>& sortKey,
    ListingProgress* progress)
{
    const QByteArray nativeFolder = QFile::encodeName(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(nativeFolder.constData()), ::closedir);
    if (!dir)
        return std::nullopt;
    const int folderFd = ::dirfd(dir.get());
    const bool roundTrips = EachLookIsARoundTrip(folderFd);
    if (progress)
        progress->roundTrips_.store(roundTrips, std::memory_order_relaxed);

    // The names come first: one read of the folder gives them all, while each
    // file's type and attributes may cost a round trip of their own.
    std::vector<Candidate> candidates;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] == '.')
            continue;
        if (progress && candidates.size() % 1024 == 0 && progress->cancelled())
            return std::nullopt;
        // File names are in the system's encoding, UTF-8 here.
        QString name = QString::fromUtf8(entry->d_name);
        if (!wanted(name))
            continue;
        QString key = sortKey(name);
        candidates.push_back({ std::move(key), std::move(name), entry->d_name, entry->d_type });
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        const int byKey = QString::compare(a.key, b.key, Qt::CaseSensitive);
        if (byKey != 0)
            return byKey < 0;
        return a.name < b.name;
    });

    // The files are examined in the listing's order, so that its first page
    // is known long before its end.
    unsigned threads = 1;
    if (roundTrips)
        threads = static_cast<unsigned>(std::min<size_t>(RoundTripLooksInFlight, candidates.size()));
    else if (candidates.size() >= LocalNamesPerThread)
        threads = std::max(1u, std::thread::hardware_concurrency());
    VisibleFileChecks checks(folderFd, nativeFolder, candidates, progress);
    checks.run(std::max(1u, threads));
    if (progress && progress->cancelled())
        return std::nullopt;

    std::vector<QString> visible;
    visible.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (checks.visible(i))
            visible.push_back(std::move(candidates[i].name));
    }
    return visible;
}

} // namespace pictorn
