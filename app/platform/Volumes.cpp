/*
 * Builds the drive list from the system's mount table, leaving out kernel, scratch and duplicate
 * mounts, and answers path questions against it. VolumeOf and IsDriveRoot both fetch the list anew
 * through MountedVolumes, so an installed source steers them too. They compare normalised path
 * text, so a symlink counts by where it lies, not by where it leads.
 */
#include "platform/Volumes.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QDir>
#include <QStorageInfo>

namespace pictorn {
namespace {

bool IsPseudoFileSystem(const QStorageInfo& info)
{
    static constexpr std::array<std::string_view, 22> pseudoTypes { "proc", "sysfs", "devtmpfs", "devpts", "cgroup",
        "cgroup2", "securityfs", "pstore", "bpf", "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs",
        "autofs", "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs", "squashfs", "ramfs" };
    const QByteArray type = info.fileSystemType();
    if (std::find(pseudoTypes.begin(), pseudoTypes.end(), type.toStdString()) != pseudoTypes.end())
        return true;

    const QString root = info.rootPath();
    // The added slash keeps "/dev" from matching "/devices". Sticks mounted under /run/media/ are
    // the exception to the "/run" prefix and stay listed.
    for (const char* system : { "/proc", "/sys", "/dev", "/run", "/snap", "/boot/efi" }) {
        const QString prefix = QString::fromLatin1(system);
        if (root == prefix || root.startsWith(prefix + u'/'))
            return !root.startsWith(QStringLiteral("/run/media/"));
    }
    // Memory file systems are scratch space; /tmp is the one users keep files in.
    return type == "tmpfs" && root != QStringLiteral("/tmp");
}

QString CleanPath(const QString& path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

// Held without ownership: an installed source must stay alive until another one replaces it.
VolumeSource* installedSource = nullptr;

std::vector<Volume> SystemVolumes()
{
    std::vector<Volume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        if (!info.isValid() || IsPseudoFileSystem(info))
            continue;
        const QString root = info.rootPath();
        const bool seen = std::any_of(volumes.begin(), volumes.end(),
            [&](const Volume& v) { return v.rootPath == root; });
        if (seen)
            continue;
        QString name = info.name();
        if (name.isEmpty())
            name = QString::fromLocal8Bit(info.device());
        volumes.push_back({ root, name });
    }
    // A stable partition lifts "/" to the front while the others keep their mount order.
    std::stable_partition(volumes.begin(), volumes.end(),
        [](const Volume& v) { return v.rootPath == QStringLiteral("/"); });
    return volumes;
}

} // namespace

std::vector<Volume> MountedVolumes()
{
    return installedSource ? installedSource->mountedVolumes() : SystemVolumes();
}

VolumeSource* SetVolumeSource(VolumeSource* source)
{
    return std::exchange(installedSource, source);
}

Volume VolumeOf(const QString& path)
{
    const QString clean = CleanPath(path);
    Volume best { QStringLiteral("/"), QString() };
    for (const Volume& volume : MountedVolumes()) {
        const QString& root = volume.rootPath;
        // "/home" holds "/home/a" but not "/homework". The root needs its own test, since "/" plus
        // a slash would match nothing.
        const bool inside = clean == root || root == QStringLiteral("/") || clean.startsWith(root + u'/');
        // With >=, a listed "/" replaces the nameless default of equal length.
        if (inside && root.size() >= best.rootPath.size())
            best = volume;
    }
    return best;
}

bool IsDriveRoot(const QString& path)
{
    // An empty path would otherwise be resolved to the current directory, which may itself be a
    // root.
    if (path.isEmpty())
        return false;
    const QString clean = CleanPath(path);
    const std::vector<Volume> volumes = MountedVolumes();
    return std::any_of(volumes.begin(), volumes.end(), [&](const Volume& v) { return v.rootPath == clean; });
}

} // namespace pictorn
