/*
 * Writes a download through a randomly named temporary file and moves it to its real name with one
 * rename, so readers see the old file or the whole new one. Create must succeed before Write;
 * Commit ends the work, and the destructor discards what Commit did not finish.
 */
#include "StagedFile.h"

#include <cerrno>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace gleanix {
namespace {

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // An empty folder gives the bare name, thus a path in the current directory.
    if (folder.empty() || folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

} // namespace

bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

StagedFile::StagedFile(std::string folder, std::string name)
    : folder_(std::move(folder))
    , name_(std::move(name))
    , target_(JoinPath(folder_, name_))
{
}

StagedFile::~StagedFile()
{
    Discard();
}

bool StagedFile::Create()
{
    if (fd_ >= 0) {
        return true;
    }
    if (!IsPlainFileName(name_)) {
        return false;
    }
    // The temporary name starts with a dot so that file lists hide it, and
    // O_EXCL makes sure no file already there is ever written through.
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        std::string candidate = JoinPath(folder_, std::string(".gleanix-") + suffix + ".part");
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = std::move(candidate);
            return true;
        }
        // Only a name clash is worth another random name; a missing or read-only folder would fail
        // all 100 times.
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool StagedFile::Write(const char* data, std::size_t size)
{
    // One call may take fewer bytes than asked, so the loop moves on by what was taken. A false
    // return can leave part of the data written.
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool StagedFile::Commit()
{
    if (fd_ < 0) {
        return false;
    }
    // File systems that cannot sync (some network and FUSE mounts) say so
    // with these codes; the data is still written.
    const bool flushed = ::fsync(fd_) == 0 || errno == EINVAL || errno == ENOSYS || errno == ENOTSUP;
    const bool closed = ::close(fd_) == 0;
    // Marked closed whatever close returned, so that Discard below only removes the temporary file
    // and does not close the same number twice.
    fd_ = -1;
    if (!flushed || !closed || std::rename(temp_.c_str(), target_.c_str()) != 0) {
        Discard();
        return false;
    }
    temp_.clear();
    return true;
}

void StagedFile::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

} // namespace gleanix
