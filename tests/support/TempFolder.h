#pragma once

// A fresh folder under the system's temporary folder, removed with its
// content when the object goes: every test's temporary folder (the main
// program's tests get theirs through AppTest, TestEnvironment.h). The standard
// library only, so the tests of gleanix and libshotstamp, which use no Qt,
// share it with the rest.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace pictorn::testing {

class TempFolder {
public:
    // A folder named prefix-XXXXXX in parent.
    explicit TempFolder(const std::string& prefix = "pictorn-test",
        const std::filesystem::path& parent = std::filesystem::temp_directory_path())
    {
        std::string pattern = (parent / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder " + pattern);
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Where files written many times a second cost no disk: /dev/shm when there
// is one, else the system's temporary folder.
inline std::filesystem::path InMemoryFolder()
{
    std::error_code ignored;
    return std::filesystem::is_directory("/dev/shm", ignored) ? std::filesystem::path("/dev/shm")
                                                              : std::filesystem::temp_directory_path();
}

} // namespace pictorn::testing
