#include "platform/Trash.h"

#include <cerrno>
#include <ctime>
#include <utility>

#include <QDir>
#include <QFile>
#include <QList>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pictorn {

namespace {

// Past this many taken names something is wrong with the Trash; give up then.
constexpr int MostNumberedNames = 10000;

// Room in a name for ".trashinfo" and a ".NNNNN" number: longer names are
// shortened for their place in the Trash (the record keeps the whole name).
constexpr qsizetype LongestTrashName = 255 - 10 - 8;

// An open descriptor, closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd)
        : fd_(fd)
    {
    }
    ~Descriptor() { close(); }
    Descriptor(Descriptor&& other) noexcept
        : fd_(std::exchange(other.fd_, -1))
    {
    }
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // 0, or the reason closing failed (a network disk may report a failed write only here).
    int close()
    {
        const int fd = std::exchange(fd_, -1);
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_ = -1;
};

// The Trash folder's two halves, both open.
struct TrashFolder {
    Descriptor files;
    Descriptor info;
};

// An absolute path with "." and ".." taken out by their text, as the record
// names the file (symlinks on the way are kept as the user named them).
QByteArray AbsolutePath(const QByteArray& path)
{
    QByteArray absolute = path;
    if (!absolute.startsWith('/')) {
        char* here = ::getcwd(nullptr, 0);
        absolute = QByteArray(here ? here : "/") + '/' + path;
        ::free(here);
    }
    QList<QByteArray> kept;
    for (const QByteArray& part : absolute.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept << part;
    }
    return '/' + kept.join('/');
}

QByteArray ParentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// The path as a record's Path= holds it: every byte but the unreserved ones of
// a URI and "/" written as %XX, exactly as GLib writes and reads it back.
QByteArray EscapedForRecord(const QByteArray& path)
{
    return path.toPercentEncoding("/");
}

QByteArray RecordText(const QByteArray& originalPath)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char date[32] {};
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + EscapedForRecord(originalPath) + "\nDeletionDate=" + date + '\n';
}

// The user's data folder of the XDG base directories: $XDG_DATA_HOME when it
// is an absolute path, else ~/.local/share.
QByteArray DataHome()
{
    const QByteArray configured = qgetenv("XDG_DATA_HOME");
    if (configured.startsWith('/'))
        return AbsolutePath(configured);
    QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/'))
        home = QFile::encodeName(QDir::homePath());
    return AbsolutePath(home + "/.local/share");
}

// The device of the path, or of its nearest ancestor that exists.
bool DeviceOfNearest(QByteArray path, dev_t* device)
{
    for (;;) {
        struct stat info {};
        if (::stat(path.constData(), &info) == 0) {
            *device = info.st_dev;
            return true;
        }
        if (path == "/")
            return false;
        path = ParentOf(path);
    }
}

// The top folder of the file system the folder lies on, reached by the path
// the user gave: the last ancestor on the same device.
QByteArray MountTop(QByteArray folder, dev_t device)
{
    while (folder != "/") {
        const QByteArray up = ParentOf(folder);
        struct stat info {};
        if (::stat(up.constData(), &info) != 0 || info.st_dev != device)
            break;
        folder = up;
    }
    return folder;
}

// A fresh account may not have its data folder yet; the home Trash lives in
// it. Folders made here are the user's alone.
int MakeFolders(const QByteArray& path)
{
    for (qsizetype at = 0; at >= 0;) {
        at = path.indexOf('/', at + 1);
        const QByteArray prefix = at < 0 ? path : path.left(at);
        struct stat info {};
        if (::stat(prefix.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        if (::mkdir(prefix.constData(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    return 0;
}

// Opens a folder of the Trash inside parent, making it (0700) when absent. It
// must be a real folder of this user: a symlink or a folder that somebody else
// owns could send the user's files where others read or remove them. Only the
// home Trash itself may be a link, one the user made in their own data folder.
int OpenOwnFolder(int parent, const char* name, Descriptor* folder, bool mayBeLink = false)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (mayBeLink ? 0 : O_NOFOLLOW);
    for (int attempt = 0; attempt < 2; ++attempt) {
        Descriptor opened(::openat(parent, name, flags));
        if (opened.valid()) {
            struct stat info {};
            if (::fstat(opened.get(), &info) != 0)
                return errno;
            if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
                return EPERM;
            *folder = std::move(opened);
            return 0;
        }
        if (errno != ENOENT)
            return errno;
        if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST)
            return errno;
    }
    return ENOENT;
}

int OpenHalves(int trash, TrashFolder* folder)
{
    if (const int reason = OpenOwnFolder(trash, "files", &folder->files))
        return reason;
    return OpenOwnFolder(trash, "info", &folder->info);
}

int OpenHomeTrash(const QByteArray& dataHome, TrashFolder* folder)
{
    if (const int reason = MakeFolders(dataHome))
        return reason;
    const Descriptor home(::open(dataHome.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!home.valid())
        return errno;
    Descriptor trash;
    if (const int reason = OpenOwnFolder(home.get(), "Trash", &trash, true))
        return reason;
    return OpenHalves(trash.get(), folder);
}

// The volume's Trash: $topdir/.Trash/$uid when the administrator made
// $topdir/.Trash a real folder with the sticky bit, else $topdir/.Trash-$uid.
int OpenVolumeTrash(const QByteArray& top, dev_t device, TrashFolder* folder)
{
    const Descriptor topFolder(::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!topFolder.valid())
        return errno;
    struct stat info {};
    if (::fstat(topFolder.get(), &info) != 0)
        return errno;
    if (info.st_dev != device)
        return EXDEV;
    const QByteArray user = QByteArray::number(::geteuid());

    const Descriptor shared(::openat(topFolder.get(), ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (shared.valid() && ::fstat(shared.get(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX)) {
        Descriptor trash;
        TrashFolder candidate;
        if (OpenOwnFolder(shared.get(), user.constData(), &trash) == 0 && OpenHalves(trash.get(), &candidate) == 0) {
            *folder = std::move(candidate);
            return 0;
        }
    }
    Descriptor trash;
    if (const int reason = OpenOwnFolder(topFolder.get(), (".Trash-" + user).constData(), &trash))
        return reason;
    return OpenHalves(trash.get(), folder);
}

// A full disk is a clearer reason than "no Trash here"; any other failure to
// make or use the Trash folder means this volume has none for the user.
int UnusableBecause(int reason)
{
    return reason == ENOSPC || reason == EDQUOT ? reason : NoUsableTrash;
}

// The file's name, shortened at a character's start when it leaves no room
// for the record's suffix.
QByteArray TrashBaseName(const QByteArray& name)
{
    if (name.size() <= LongestTrashName)
        return name;
    qsizetype cut = LongestTrashName;
    for (int step = 0; step < 3 && cut > 1 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80; ++step)
        --cut;
    return name.left(cut);
}

// "name.ext", then "name.2.ext", "name.3.ext" ... as other Trash writers number them.
QByteArray NumberedName(const QByteArray& base, int number)
{
    if (number == 1)
        return base;
    const QByteArray tag = '.' + QByteArray::number(number);
    const qsizetype dot = base.indexOf('.', 1);
    return dot < 0 ? base + tag : base.left(dot) + tag + base.mid(dot);
}

bool Taken(int folder, const QByteArray& name)
{
    struct stat info {};
    return ::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

int WriteWhole(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += written;
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Moves the entry in without replacing anything in the Trash. Some file
// systems (older network and FUSE ones) refuse the no-replace flag; there the
// name is checked first and renamed plainly, which can race only with the
// user's own programs in the user's own Trash.
int RenameIn(int from, const QByteArray& name, int files, const QByteArray& trashName)
{
    if (::renameat2(from, name.constData(), files, trashName.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    if (Taken(files, trashName))
        return EEXIST;
    return ::renameat(from, name.constData(), files, trashName.constData()) == 0 ? 0 : errno;
}

// The record first, created anew and written whole, then the file: a record
// without its file is harmless, a file in the Trash without a record could
// never be put back. A record whose file did not follow is taken away again.
int PutInTrash(int from, const QByteArray& name, const TrashFolder& trash, const QByteArray& record)
{
    const QByteArray base = TrashBaseName(name);
    for (int number = 1; number <= MostNumberedNames; ++number) {
        const QByteArray trashName = NumberedName(base, number);
        const QByteArray recordName = trashName + ".trashinfo";
        Descriptor file(::openat(trash.info.get(), recordName.constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.valid()) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        const auto dropRecord = [&] { ::unlinkat(trash.info.get(), recordName.constData(), 0); };
        // A file left in the Trash without its record keeps its name.
        if (Taken(trash.files.get(), trashName)) {
            file.close();
            dropRecord();
            continue;
        }
        int reason = WriteWhole(file.get(), record);
        const int closing = file.close();
        if (reason == 0)
            reason = closing;
        if (reason == 0)
            reason = RenameIn(from, name, trash.files.get(), trashName);
        if (reason == 0)
            return 0;
        dropRecord();
        if (reason != EEXIST)
            return reason == EXDEV ? NoUsableTrash : reason;
    }
    return EEXIST;
}

bool Fail(int* error, int reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool MoveNativePathToTrash(const QByteArray& path, int* error)
{
    if (error)
        *error = 0;
    if (path.isEmpty() || path.contains('\0'))
        return Fail(error, ENOENT);
    const QByteArray full = AbsolutePath(path);
    if (full == "/")
        return Fail(error, EBUSY);
    const QByteArray folder = ParentOf(full);
    const QByteArray name = full.mid(full.lastIndexOf('/') + 1);

    // The folder is reached by the path the user chose; the entry itself is
    // never followed: a symlink goes to the Trash as the link.
    const Descriptor parent(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid())
        return Fail(error, errno);
    struct stat entry {};
    if (::fstatat(parent.get(), name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return Fail(error, errno);
    // Trashing needs the right to remove the entry from its folder; asking
    // first gives a clearer reason than the failing rename, and writes no
    // record in vain.
    if (::faccessat(parent.get(), ".", W_OK | X_OK, 0) != 0)
        return Fail(error, errno);
    struct stat place {};
    if (::fstat(parent.get(), &place) != 0)
        return Fail(error, errno);

    // The home Trash takes the files of its own file system; any other file
    // goes to its volume's Trash and never across devices, which would be a
    // copy and a delete rather than a move.
    const QByteArray dataHome = DataHome();
    dev_t homeDevice = 0;
    TrashFolder trash;
    QByteArray original;
    int reason = 0;
    if (DeviceOfNearest(dataHome + "/Trash", &homeDevice) && homeDevice == place.st_dev) {
        reason = OpenHomeTrash(dataHome, &trash);
        original = full;
    } else {
        // A volume's records name the file relative to the volume's top, so
        // they stay right wherever the volume is mounted next.
        const QByteArray top = MountTop(folder, place.st_dev);
        reason = OpenVolumeTrash(top, place.st_dev, &trash);
        original = top == "/" ? full.mid(1) : full.mid(top.size() + 1);
    }
    if (reason != 0)
        return Fail(error, UnusableBecause(reason));
    struct stat files {};
    if (::fstat(trash.files.get(), &files) != 0 || files.st_dev != place.st_dev)
        return Fail(error, NoUsableTrash);

    reason = PutInTrash(parent.get(), name, trash, RecordText(original));
    return reason == 0 ? true : Fail(error, reason);
}

bool MoveToTrash(const QString& path, int* error)
{
    return MoveNativePathToTrash(QFile::encodeName(path), error);
}

} // namespace pictorn
