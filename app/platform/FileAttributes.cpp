#include "platform/FileAttributes.h"

#include <cerrno>
#include <cstring>
#include <memory>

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

    QByteArray path = nativeFolder;
    if (!path.endsWith('/'))
        path += '/';
    const qsizetype folderLength = path.size();

    std::vector<QString> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] == '.')
            continue;
        QString name = QFile::decodeName(entry->d_name);
        if (!wanted(name) || !IsRegularFile(folderFd, *entry))
            continue;
        path.truncate(folderLength);
        path += entry->d_name;
        const auto attributes = ReadDosAttributesNative(path.constData());
        if (attributes && (*attributes & (DosHidden | DosSystem)))
            continue;
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace pictorn
