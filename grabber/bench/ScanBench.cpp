// Scanning speed over a 2 MB page of ordinary HTML with image references.

#include <cstddef>
#include <string>

#include <benchmark/benchmark.h>

#include "HtmlScanner.h"
#include "ImageList.h"
#include "PageCollector.h"

namespace {

constexpr std::size_t kPageSize = 2 * 1024 * 1024;

// Rows of a photo catalogue: tables, links, thumbnails, text and scripts, so
// every kind of byte the automaton meets is there in a usual mix.
std::string MakePage()
{
    std::string page = "<html><head><title>Photo album</title>\n"
                       "<script>var x = 'a' + \"b\"; if (a < b) { run(); }</script></head>\n"
                       "<body background=\"img/bg.jpg\" bgcolor=\"#ffffff\">\n";
    for (int row = 0; page.size() < kPageSize; ++row) {
        const std::string n = std::to_string(row);
        page += "<table border=\"0\" cellpadding=\"2\"><tr>\n"
                "  <td background='tile.gif' width=\"120\"><a href=\"photo/big"
            + n
            + ".jpg\">"
              "<img src=\"photo/small"
            + n + ".jpg\" width=\"100\" height=\"75\" alt=\"Photo " + n
            + "\"></a></td>\n"
              "  <td class=\"text\">A day at the sea, row "
            + n
            + ". Weather was fine &amp; "
              "the water warm; see <a href=\"page"
            + n
            + ".html\">the story</a>.</td>\n"
              "</tr></table>\n";
    }
    page.resize(kPageSize);
    return page;
}

void BM_ScanPage(benchmark::State& state)
{
    const std::string page = MakePage();
    std::size_t values = 0;
    gleanix::HtmlScanner scanner([&](std::string_view) { ++values; });
    for (auto _ : state) {
        scanner.Reset();
        // The page arrives in reads of 1024 bytes.
        for (std::size_t offset = 0; offset < page.size(); offset += 1024) {
            scanner.Feed(page.data() + offset, std::min<std::size_t>(1024, page.size() - offset));
        }
    }
    benchmark::DoNotOptimize(values);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_ScanPage)->Unit(benchmark::kMillisecond);

// The same page with every value tested and collected into the image list.
void BM_CollectPage(benchmark::State& state)
{
    const std::string page = MakePage();
    for (auto _ : state) {
        gleanix::ImageList list;
        gleanix::PageCollector collector(list, "www.example.com", "http://www.example.com/album/index.html",
            [](std::string_view) {});
        for (std::size_t offset = 0; offset < page.size(); offset += 1024) {
            collector.Feed(page.data() + offset, std::min<std::size_t>(1024, page.size() - offset));
        }
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_CollectPage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
