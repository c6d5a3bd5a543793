#include "platform/FileAttributes.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <memory>
#include <string>
#include <thread>

#include <QFile>

#include <dirent.h>
#include <unistd.h>
#include <sys/stat.h>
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

bool IsRegularFile(int folderFd, const dirent& entry)
{
    if (entry.d_type == DT_REG)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat info {};
    return ::fstatat(folderFd, entry.d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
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

namespace {

// Names read from the folder, handed on in blocks to the attribute checkers.
struct NameBlock {
    static constexpr size_t Capacity = 512;
    std::vector<QString> names;
    std::vector<std::string> nativeNames;
    std::vector<char> hidden;
};

// The reading thread pushes blocks; the checkers mark each block's hidden
// names. finish() helps with what is left and returns when every block is done.
class AttributeCheckQueue {
public:
    AttributeCheckQueue(int folderFd, const QByteArray& folder)
        : folderFd_(folderFd)
        , folder_(folder)
    {
    }

    ~AttributeCheckQueue() { finish(); }

    void push(NameBlock* block)
    {
        // Checkers start with the first full block; a small folder is checked
        // by the reading thread alone in finish().
        if (checkers_.empty() && block->names.size() == NameBlock::Capacity) {
            const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
            for (unsigned i = 0; i < cores; ++i)
                checkers_.emplace_back([this] { work(); });
        }
        {
            std::lock_guard lock(mutex_);
            waiting_.push_back(block);
        }
        wake_.notify_one();
    }

    void finish()
    {
        {
            std::lock_guard lock(mutex_);
            if (closed_)
                return;
            closed_ = true;
        }
        wake_.notify_all();
        work();
        for (std::thread& checker : checkers_)
            checker.join();
    }

private:
    void work()
    {
        for (;;) {
            NameBlock* block = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return !waiting_.empty() || closed_; });
                if (waiting_.empty())
                    return;
                block = waiting_.front();
                waiting_.pop_front();
            }
            block->hidden.assign(block->nativeNames.size(), 0);
            for (size_t i = 0; i < block->nativeNames.size(); ++i) {
                const auto attributes = ReadDosAttributesAt(folderFd_, folder_, block->nativeNames[i]);
                block->hidden[i] = attributes && (*attributes & (DosHidden | DosSystem));
            }
        }
    }

    const int folderFd_;
    const QByteArray folder_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<NameBlock*> waiting_;
    bool closed_ = false;
    std::vector<std::thread> checkers_;
};

} // namespace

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

std::optional<std::vector<QString>> ListVisibleFiles(const QString& folder,
    const std::function<bool(const QString& name)>& wanted, const std::function<QString(const QString& name)>& sortKey)
{
    const QByteArray nativeFolder = QFile::encodeName(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(nativeFolder.constData()), ::closedir);
    if (!dir)
        return std::nullopt;
    const int folderFd = ::dirfd(dir.get());

    // One attribute read per file is the dearest part of a big folder, so the
    // reads start while the folder is still being read, and are shared out
    // over the cores in blocks of names.
    AttributeCheckQueue queue(folderFd, nativeFolder);
    std::vector<std::unique_ptr<NameBlock>> blocks;
    auto block = std::make_unique<NameBlock>();
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] == '.')
            continue;
        // File names are in the system's encoding, UTF-8 here.
        QString name = QString::fromUtf8(entry->d_name);
        if (!wanted(name) || !IsRegularFile(folderFd, *entry))
            continue;
        block->names.push_back(std::move(name));
        block->nativeNames.emplace_back(entry->d_name);
        if (block->names.size() == NameBlock::Capacity) {
            queue.push(block.get());
            blocks.push_back(std::move(block));
            block = std::make_unique<NameBlock>();
        }
    }
    if (!block->names.empty()) {
        queue.push(block.get());
        blocks.push_back(std::move(block));
    }

    // Sorting does not need the attributes, so it runs while they are read.
    struct Entry {
        QString key;
        NameBlock* block;
        std::uint32_t index;
    };
    std::vector<Entry> order;
    order.reserve(blocks.size() * NameBlock::Capacity);
    for (const auto& each : blocks) {
        for (size_t i = 0; i < each->names.size(); ++i)
            order.push_back({ sortKey(each->names[i]), each.get(), static_cast<std::uint32_t>(i) });
    }
    std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        const int byKey = QString::compare(a.key, b.key, Qt::CaseSensitive);
        if (byKey != 0)
            return byKey < 0;
        return a.block->names[a.index] < b.block->names[b.index];
    });
    queue.finish();

    std::vector<QString> visible;
    visible.reserve(order.size());
    for (const Entry& entry : order) {
        if (!entry.block->hidden[entry.index])
            visible.push_back(std::move(entry.block->names[entry.index]));
    }
    return visible;
}

} // namespace pictorn
