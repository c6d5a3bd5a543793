// Feeds arbitrary bytes to GetExifDate through a scratch file and checks the
// promises it makes to its caller: a known status, at most 20 bytes written,
// and nothing written at all on failure.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "shotstamp.h"

namespace {

std::string gScratchDir;
std::string gScratchFile;

// The file goes first because rmdir removes only empty directories.
void RemoveScratch()
{
    std::remove(gScratchFile.c_str());
    rmdir(gScratchDir.c_str());
}

// Aborts instead of returning an error, so the fuzzer records the input as a crash. abort skips
// atexit handlers, so RemoveScratch does not run then.
void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "shotstamp_fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/shotstamp-fuzz-XXXXXX";
    // mkdtemp overwrites the X characters in place, so the pattern holds the real path only after
    // this call.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("shotstamp_fuzz: mkdtemp");
        std::abort();
    }
    gScratchDir = pattern;
    gScratchFile = gScratchDir + "/input.jpg";
    std::atexit(RemoveScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(gScratchFile.c_str(), "wb");
    Check(file != nullptr, "cannot write the scratch file");
    Check(std::fwrite(data, 1, size, file) == size, "short write to the scratch file");
    // Closing flushes the buffered bytes; GetExifDate opens the file by name and would otherwise
    // miss them.
    std::fclose(file);

    constexpr std::size_t kBuffer = 64;
    char destination[kBuffer];
    // The buffer is larger than the promised 20 bytes, so a stray write lands in bytes 20 to 63,
    // where the fill value gives it away.
    std::memset(destination, 0x5A, sizeof destination);
    const int32_t status = GetExifDate(destination, gScratchFile.c_str());

    // -1 is not accepted, because the file was written just before and should open.
    Check(status == 0 || status == -2 || status == -3, "unexpected status");
    for (std::size_t i = 20; i < kBuffer; ++i) {
        Check(destination[i] == 0x5A, "wrote past 20 bytes");
    }
    if (status == 0) {
        Check(std::memchr(destination, '\0', 20) != nullptr, "result not terminated");
    } else {
        for (std::size_t i = 0; i < 20; ++i) {
            Check(destination[i] == 0x5A, "wrote on failure");
        }
    }
    return 0;
}
