#!/usr/bin/python3
"""A read-only passthrough file system that answers every getattr, readdir,
open, read and getxattr after a fixed delay: what a NAS over SMB or NFS costs
per round trip. Calls are served on many threads, as a network server does.

    scripts/latencyfs.py SOURCE MOUNTPOINT DELAY_MS     (runs in the foreground)
    fusermount -u MOUNTPOINT                             (ends it)

Needs /dev/fuse, fusermount and python3-fusepy (Debian: fuse3, python3-fusepy).
The kernel keeps no attributes or names between calls, so every look at a file
reaches the delay. On libfuse 2 the kernel looks up the new names of one folder
one at a time (libfuse 2 cannot ask for parallel directory operations).
"""

import errno
import os
import sys
import time

from fusepy import FUSE, FuseOSError, Operations


class LatencyFS(Operations):
    def __init__(self, source, delay_ms):
        self.source = os.path.realpath(source)
        self.delay = delay_ms / 1000.0

    def _wait(self):
        if self.delay > 0:
            time.sleep(self.delay)

    def _real(self, path):
        return os.path.join(self.source, path.lstrip("/"))

    @staticmethod
    def _attributes(st):
        keys = ("st_mode", "st_ino", "st_nlink", "st_uid", "st_gid", "st_size", "st_atime", "st_mtime", "st_ctime")
        result = {key: getattr(st, key) for key in keys}
        for key in ("st_atime", "st_mtime", "st_ctime"):
            result[key + "_ns"] = getattr(st, key + "_ns")
        return result

    def getattr(self, path, fh=None):
        self._wait()
        try:
            return self._attributes(os.lstat(self._real(path)))
        except OSError as error:
            raise FuseOSError(error.errno)

    def readdir(self, path, fh):
        self._wait()
        real = self._real(path)
        entries = [(".", None, 0), ("..", None, 0)]
        try:
            with os.scandir(real) as scan:
                for entry in scan:
                    # The type travels with the name, as SMB and NFS's READDIRPLUS give it.
                    entries.append((entry.name, {"st_mode": entry.stat(follow_symlinks=False).st_mode}, 0))
        except OSError as error:
            raise FuseOSError(error.errno)
        return entries

    def readlink(self, path):
        return os.readlink(self._real(path))

    def open(self, path, flags):
        self._wait()
        if flags & (os.O_WRONLY | os.O_RDWR | os.O_APPEND | os.O_CREAT | os.O_TRUNC):
            raise FuseOSError(errno.EROFS)
        try:
            return os.open(self._real(path), os.O_RDONLY | os.O_NOFOLLOW)
        except OSError as error:
            raise FuseOSError(error.errno)

    def read(self, path, size, offset, fh):
        self._wait()
        return os.pread(fh, size, offset)

    def release(self, path, fh):
        os.close(fh)
        return 0

    def getxattr(self, path, name, position=0):
        self._wait()
        try:
            return os.getxattr(self._real(path), name, follow_symlinks=False)
        except OSError as error:
            raise FuseOSError(error.errno if error.errno != errno.ENOTSUP else errno.ENODATA)

    def listxattr(self, path):
        try:
            return os.listxattr(self._real(path), follow_symlinks=False)
        except OSError:
            return []

    def statfs(self, path):
        st = os.statvfs(self.source)
        keys = ("f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree", "f_files", "f_flag",
                "f_frsize", "f_namemax")
        return {key: getattr(st, key) for key in keys}

    def access(self, path, amode):
        if amode & os.W_OK:
            raise FuseOSError(errno.EROFS)
        return 0


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, mountpoint, delay = sys.argv[1], sys.argv[2], float(sys.argv[3])
    FUSE(LatencyFS(source, delay), mountpoint, foreground=True, nothreads=False, ro=True,
         default_permissions=True, attr_timeout=0, entry_timeout=0, negative_timeout=0, fsname="latencyfs")


if __name__ == "__main__":
    main()
