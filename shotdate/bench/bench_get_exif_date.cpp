// Calls per second of GetExifDate over a folder of photos (the EXIF sample set
// by default, or the folder in SHOTSTAMP_BENCH_DIR), with a warm file cache.
// The library's diagnostic lines go to /dev/null, as they do in the windowed
// program; the report goes to standard error.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "shotstamp.h"

namespace {

std::vector<std::string> gFiles;

bool IsPhoto(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".jpg" || ext == ".jpeg" || ext == ".tif" || ext == ".tiff";
}

std::vector<std::string> CollectPhotos(const std::filesystem::path& root)
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root, error)) {
        if (item.is_regular_file() && IsPhoto(item.path())) {
            files.push_back(item.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

void BM_GetExifDate(benchmark::State& state)
{
    char date[41];
    std::size_t next = 0;
    std::int64_t withDate = 0;
    for (auto _ : state) {
        const int32_t status = GetExifDate(date, gFiles[next].c_str());
        withDate += (status == 0 && date[0] != '\0') ? 1 : 0;
        benchmark::DoNotOptimize(date);
        next = (next + 1) % gFiles.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["files"] = static_cast<double>(gFiles.size());
    state.counters["dated"] = static_cast<double>(withDate) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetExifDate)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    const char* dir = std::getenv("SHOTSTAMP_BENCH_DIR");
    gFiles = CollectPhotos(dir != nullptr ? dir : SHOTSTAMP_DEFAULT_SAMPLES);
    if (gFiles.empty()) {
        std::cerr << "no photos found\n";
        return 1;
    }
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::cerr << "cannot silence standard output\n";
        return 1;
    }
    char date[41];
    for (const auto& file : gFiles) { // warm the file cache
        GetExifDate(date, file.c_str());
    }

    benchmark::Initialize(&argc, argv);
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
