/*
 * Runs the date reader on files and hands back what it returned, wrote and printed. RunGetExifDate
 * points standard output at a temporary file during the call, then restores it and reads the file
 * back. A capture is ended once, by Finish or, if the test leaves early, by the destructor. Other
 * helpers write scratch files and walk the sample folder.
 */
#include "test_files.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>
#include <unistd.h>

#include "TestDataDir.h"
#include "shotstamp.h"

namespace shotstamp_test {

std::string ScratchDir::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    const std::filesystem::path file = Path() / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file.string();
}

StdoutCapture::StdoutCapture()
{
    // Without this flush, text already buffered would land in the temporary file and be taken for
    // the reader's output.
    std::fflush(stdout);
    sink_ = std::tmpfile();
    savedFd_ = dup(STDOUT_FILENO);
    if (sink_ == nullptr || savedFd_ < 0 || dup2(fileno(sink_), STDOUT_FILENO) < 0) {
        throw std::runtime_error("cannot capture standard output");
    }
}

StdoutCapture::~StdoutCapture()
{
    if (savedFd_ >= 0) {
        Finish();
    }
}

std::string StdoutCapture::Finish()
{
    // Pushes the reader's buffered lines into the temporary file before the descriptor points back
    // at the real output.
    std::fflush(stdout);
    dup2(savedFd_, STDOUT_FILENO);
    close(savedFd_);
    // Tells the destructor that nothing is left to restore.
    savedFd_ = -1;
    std::string captured;
    std::rewind(sink_);
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, sink_)) > 0) {
        captured.append(chunk, n);
    }
    std::fclose(sink_);
    sink_ = nullptr;
    return captured;
}

Call RunGetExifDate(const std::string& path)
{
    char destination[41] = {};
    Call call;
    StdoutCapture capture;
    call.status = GetExifDate(destination, path.c_str());
    call.output = capture.Finish();
    call.text = destination;
    return call;
}

int ExpectKnownStatusForEveryFile(const std::filesystem::path& folder)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        ADD_FAILURE() << folder << " is not a folder";
        return 0;
    }
    int files = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (!item.is_regular_file()) {
            continue;
        }
        ++files;
        const Call call = RunGetExifDate(item.path().string());
        // Status -1 is not accepted: it stands for a file that cannot be opened, and these were
        // just found on disk.
        EXPECT_TRUE(call.status == 0 || call.status == -2 || call.status == -3) << item.path();
        EXPECT_LE(call.text.size(), 19u) << item.path();
    }
    EXPECT_FALSE(error) << folder << ": " << error.message();
    return files;
}

std::filesystem::path SamplesDir()
{
    return pictorn::testdata::Path("exif-samples");
}

} // namespace shotstamp_test
