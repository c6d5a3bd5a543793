// Trashes one path on a system that refuses the no-replace rename, as some
// network and FUSE file systems do: a seccomp filter makes every
// renameat2(RENAME_NOREPLACE) of this process fail with EINVAL.
//   platform_trash_child PATH
// Prints the reason (0 when the file went to the Trash) and exits 0 when it
// did, 1 when it did not, 2 when the filter could not be set.

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <iterator>

#include <QByteArray>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include "platform/Trash.h"

namespace {

bool RefuseNoReplaceRenames()
{
    // The flags are the fifth argument; the filter sees its low 32 bits.
    constexpr unsigned flagsOffset = offsetof(seccomp_data, args[4])
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        + 4
#endif
        ;
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flagsOffset),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, RENAME_NOREPLACE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EINVAL & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog filter { static_cast<unsigned short>(std::size(program)), program };
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !RefuseNoReplaceRenames())
        return 2;
    int error = 0;
    const bool trashed = pictorn::MoveNativePathToTrash(QByteArray(argv[1]), &error);
    std::printf("%d\n", error);
    return trashed ? 0 : 1;
}
