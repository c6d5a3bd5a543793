#pragma once

// Where the tests' sample files lie: the folder named by PICTORN_TESTDATA_DIR.
// CTest passes the CMake cache variable of that name (tests/data of this
// project by default) in the environment; a test program started by hand falls
// back to the folder it was built with.

// STD
#include <cstdlib>
#include <filesystem>
#include <string>

// Google Test
#include <gtest/gtest.h>

namespace pictorn::testdata {

inline std::filesystem::path Root()
{
    const char* fromEnvironment = std::getenv("PICTORN_TESTDATA_DIR");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0')
        return fromEnvironment;
    return PICTORN_TESTDATA_DIR;
}

// The sample at relativePath ("wmf/clock.wmf"). A data folder that is not
// there fails the calling test with its path, before any file is opened.
inline std::filesystem::path Path(const std::string& relativePath)
{
    const std::filesystem::path root = Root();
    std::error_code error;
    if (!root.is_absolute() || !std::filesystem::is_directory(root, error)) {
        ADD_FAILURE() << "test data folder " << root << " is missing or not an absolute path; "
                      << "PICTORN_TESTDATA_DIR (CMake cache or environment) must name the "
                      << "project's tests/data folder";
    }
    return relativePath.empty() ? root : root / relativePath;
}

} // namespace pictorn::testdata
