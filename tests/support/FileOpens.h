#pragma once

// Counting how often a file or folder is opened (inotify), for tests of how
// many round trips a slow disk would see.

#include <QString>

namespace pictorn::testing {

class FileOpens {
public:
    // Watches the file or folder at path from now on.
    explicit FileOpens(const QString& path);
    ~FileOpens();
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    // The opens seen so far.
    int count();

private:
    int fd_;
    int opens_ = 0;
};

} // namespace pictorn::testing
