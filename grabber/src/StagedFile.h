#pragma once

// A file that appears under its name only when it is complete: it is written
// under a hidden temporary name in the same folder and renamed over the
// target at the end, so a failed download never harms an earlier file.

#include <cstddef>
#include <string>
#include <string_view>

namespace gleanix {

// True for a name that stays inside its folder: not empty, not "." or "..",
// and without "/" or NUL.
bool IsPlainFileName(std::string_view name);

class StagedFile {
public:
    StagedFile(std::string folder, std::string name);
    ~StagedFile(); // discards whatever was not committed
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // The path the file will have once committed.
    const std::string& TargetPath() const { return target_; }

    // Creates the temporary file; false when the name is not a plain file
    // name or the folder does not take a new file.
    bool Create();
    bool IsOpen() const { return fd_ >= 0; }
    bool Write(const char* data, std::size_t size);
    // Flushes the data and renames it over the target; false on failure, when
    // the temporary file is removed and the target left as it was.
    bool Commit();
    void Discard();

private:
    std::string folder_;
    std::string name_;
    std::string target_;
    std::string temp_;
    int fd_ = -1;
};

} // namespace gleanix
