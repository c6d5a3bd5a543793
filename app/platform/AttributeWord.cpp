#include "platform/AttributeWord.h"

#include <QFile>

#include <sys/stat.h>

#include "platform/FileAttributes.h"

namespace pictorn {

std::optional<std::uint32_t> ReadAttributeWord(const QString& path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    std::uint32_t word = ReadDosAttributes(path).value_or(0) & ~(AttributeReadOnly | AttributeDirectory);
    if ((info.st_mode & S_IWUSR) == 0)
        word |= AttributeReadOnly;
    if (S_ISDIR(info.st_mode))
        word |= AttributeDirectory;
    return word;
}

bool WriteAttributeWord(const QString& path, std::uint32_t word)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (path.isEmpty() || ::stat(native.constData(), &info) != 0)
        return false;
    const bool readOnly = (word & AttributeReadOnly) != 0;
    const mode_t writable = (info.st_mode & 07777) | S_IWUSR;
    const mode_t locked = info.st_mode & 07777 & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);

    // The DOS attributes can only be written while the file is writable, so
    // write permission comes first and goes again last when read-only is wanted.
    if (::chmod(native.constData(), writable) != 0)
        return false;
    WriteDosAttributes(path, word & ~AttributeDirectory);
    if (readOnly && ::chmod(native.constData(), locked) != 0)
        return false;
    return true;
}

} // namespace pictorn
