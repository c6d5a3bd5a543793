#include "platform/FileAttributes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>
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
    const std::function<bool(const QString& name)>& wanted)
{
    const QByteArray nativeFolder = QFile::encodeName(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(nativeFolder.constData()), ::closedir);
    if (!dir)
        return std::nullopt;
    const int folderFd = ::dirfd(dir.get());

    std::vector<QString> names;
    std::vector<std::string> nativeNames;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] == '.')
            continue;
        // File names are in the system's encoding, UTF-8 here.
        QString name = QString::fromUtf8(entry->d_name);
        if (!wanted(name) || !IsRegularFile(folderFd, *entry))
            continue;
        names.push_back(std::move(name));
        nativeNames.emplace_back(entry->d_name);
    }

    // One attribute read per file is the dearest part of a big folder: share
    // it out over the cores.
    QByteArray prefix = nativeFolder;
    if (!prefix.endsWith('/'))
        prefix += '/';
    std::vector<char> hidden(names.size(), 0);
    const auto check = [&](size_t begin, size_t end) {
        std::string path(prefix.constData(), static_cast<size_t>(prefix.size()));
        for (size_t i = begin; i < end; ++i) {
            path.resize(static_cast<size_t>(prefix.size()));
            path += nativeNames[i];
            const auto attributes = ReadDosAttributesNative(path.c_str());
            hidden[i] = attributes && (*attributes & (DosHidden | DosSystem));
        }
    };
    constexpr size_t FilesPerThread = 4096;
    const size_t threads = std::clamp<size_t>(names.size() / FilesPerThread, 1,
        std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    const size_t share = (names.size() + threads - 1) / threads;
    for (size_t t = 1; t < threads; ++t)
        workers.emplace_back(check, std::min(names.size(), t * share), std::min(names.size(), (t + 1) * share));
    check(0, std::min(names.size(), share));
    for (std::thread& worker : workers)
        worker.join();

    std::vector<QString> visible;
    visible.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        if (!hidden[i])
            visible.push_back(std::move(names[i]));
    }
    return visible;
}

} // namespace pictorn
