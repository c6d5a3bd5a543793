#pragma once

// The byte-level half of copying and moving: files are written under a hidden
// temporary name beside their target and only renamed into place once they are
// complete, so a failure never leaves a half-written file under a real name.
// Nothing here talks to the user.

#include <cstdint>
#include <functional>

#include <QString>

namespace pictorn {

// The outcome of one step: errno of the failing call (0 = success), or cancelled.
struct TransferStatus {
    int error = 0;
    bool cancelled = false;
    // The path the failing call was made on, for the message.
    QString failedPath;
    // A folder copy met the folder it was writing (the target lies inside the source).
    bool intoItself = false;

    bool ok() const { return error == 0 && !cancelled && !intoItself; }
};

// Called with the bytes written so far; returning false cancels the transfer.
using TransferProgress = std::function<bool(std::int64_t bytesDone)>;

struct CopyOptions {
    // Write the data to the disk and compare it with the source before the
    // copy counts as complete (moves across file systems delete the source).
    bool verify = false;
    // Write the data to the disk before the copy counts as complete (it is
    // about to replace a file that exists).
    bool durable = false;
    TransferProgress progress;
};

// A hidden temporary file or folder beside its target, named after the
// target and locked for as long as this object holds it. A part that a killed
// run of this user left behind is not locked, so the next copy to the same
// target removes it instead of leaving it forever; one that another copy is
// still writing is locked and left alone, and so is one that another account
// owns (the copy takes another name then). Release it only after it was
// placed or removed.
class PartFile {
public:
    PartFile() = default;
    // Takes over lockFd, an open descriptor of path that holds its lock.
    PartFile(QString path, int lockFd);
    ~PartFile();
    PartFile(PartFile&& other) noexcept;
    PartFile& operator=(PartFile&& other) noexcept;
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    const QString& path() const { return path_; }
    bool empty() const { return path_.isEmpty(); }
    void release();

private:
    QString path_;
    int lockFd_ = -1;
};

// The hidden name the part for a target of this name gets first.
QString PartFileName(const QString& targetName);

// Copies one entry that is not a folder to a new hidden temporary entry in
// targetFolder, named after targetName: a regular file's data, or a symbolic
// link, pipe, socket or device node made again as what it is (a link stays a
// link, whether its target exists or not). On failure nothing is left.
TransferStatus CopyFileToTemporary(const QString& source, const QString& targetFolder, const QString& targetName,
    const CopyOptions& options, PartFile& part);

// Copies a folder tree to a new hidden temporary folder in targetFolder: files,
// subfolders, and symbolic links, pipes, sockets and device nodes made again
// as what they are. An entry that cannot be made again (a device node
// without the right to make one) fails the copy with its path; a copy never
// descends into the folder it is writing. On failure nothing is left.
TransferStatus CopyTreeToTemporary(const QString& source, const QString& targetFolder, const QString& targetName,
    const CopyOptions& options, PartFile& part);

// Renames from into to. With replace an existing file at to is replaced in
// one step; without it the call fails with EEXIST when to is taken.
TransferStatus PlaceFile(const QString& from, const QString& to, bool replace);

// Removes a file, or a folder with everything in it. The final name is not
// followed, and the tree is walked by descriptor, so an entry swapped for a
// symbolic link meanwhile never leads the removal anywhere else.
TransferStatus RemovePath(const QString& path);

// The total size of the regular files of a file or folder tree.
std::int64_t TreeSize(const QString& path);

// What a path is, read without following a final symbolic link: a link,
// dangling or not, exists and is no folder.
struct PathInfo {
    bool exists = false;
    bool isFolder = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};
PathInfo InspectPath(const QString& path);

// True only when nothing, not even a dangling link, is at path any more; a
// path that cannot be looked at (no right to its folder) may still hold it.
bool PathIsGone(const QString& path);

// True when folder, as the system reaches it (through any links), is the
// folder tree or lies anywhere inside it, judged by the device and inode of
// folder and of each of its ancestors. A folder that does not exist yet is
// judged by its nearest existing ancestor.
bool FolderLiesWithin(const QString& folder, const PathInfo& tree);

} // namespace pictorn
