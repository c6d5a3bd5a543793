#pragma once

// The drives of the drive list: mounted volumes that hold a real file system.

#include <vector>

#include <QString>

namespace pictorn {

struct Volume {
    QString rootPath; // "/", "/home", "/media/user/STICK"
    QString name;     // the volume's label, or its device when it has none
};

// The volumes in mount order, the root file system first.
std::vector<Volume> MountedVolumes();

// Where MountedVolumes reads the list: the system's mount table unless a test
// installed another, so that what a test sees does not depend on the disks
// of the machine it runs on.
class VolumeSource {
public:
    virtual ~VolumeSource() = default;
    virtual std::vector<Volume> mountedVolumes() const = 0;
};

// Installs a volume source (tests) and returns the previous one; nullptr
// restores the system's mount table.
VolumeSource* SetVolumeSource(VolumeSource* source);

// The volume whose root holds the path (the longest matching root).
Volume VolumeOf(const QString& path);

// True when the path is exactly the root of a listed volume.
bool IsDriveRoot(const QString& path);

} // namespace pictorn
