/*
 * Lets the kernel queue open events on an inotify descriptor, which count() drains into a running
 * total that is never reset.
 */
#include "FileOpens.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QFile>

namespace pictorn::testing {

FileOpens::FileOpens(const QString& path)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN);
}

FileOpens::~FileOpens()
{
    ::close(fd_);
}

int FileOpens::count()
{
    alignas(inotify_event) char buffer[4096];
    // The descriptor does not block, so read fails once the queue is empty and ends the loop.
    for (ssize_t length; (length = ::read(fd_, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // A folder's watch also reports opens of the files in it, named.
            opens_ += (event->mask & IN_OPEN) && event->len == 0 ? 1 : 0;
            // Records vary in length: len bytes of name follow the fixed part.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return opens_;
}

} // namespace pictorn::testing
