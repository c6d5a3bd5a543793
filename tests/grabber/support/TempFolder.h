#pragma once

// Files in a test's temporary folder (the folder itself is the tests' shared
// TempFolder, tests/support/TempFolder.h).

#include <filesystem>
#include <string>
#include <vector>

#include "../../support/TempFolder.h"

namespace gleanix::test {

class TempFolder : public pictorn::testing::TempFolder {
public:
    TempFolder()
        : pictorn::testing::TempFolder("gleanix-test")
    {
    }
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
// Names of the entries in a folder, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

} // namespace gleanix::test
