#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace shotstamp_test {

// A test's temporary folder (tests/support/TempFolder.h) that writes sample bytes.
class ScratchDir : public pictorn::testing::TempFolder {
public:
    ScratchDir()
        : TempFolder("shotstamp-test")
    {
    }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
};

// Everything written to file descriptor 1 while the object lives.
class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    std::string Finish();

private:
    std::FILE* sink_ = nullptr;
    int savedFd_ = -1;
};

// The outcome of one GetExifDate call with its diagnostic lines.
struct Call {
    int status = 0;
    std::string text;   // the destination up to its NUL
    std::string output; // what went to standard output
};

Call RunGetExifDate(const std::string& path);

// The EXIF sample folder of the test data.
std::filesystem::path SamplesDir();

// Calls GetExifDate on every file under folder and expects each to end with
// status 0, -2 or -3 and a date that fits 19 characters. Returns the number
// of files.
int ExpectKnownStatusForEveryFile(const std::filesystem::path& folder);

} // namespace shotstamp_test
