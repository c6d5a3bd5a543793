// Feeds arbitrary bytes to the scanner, whole and in pieces, and through the
// collector into an image list, checking what must hold for any page.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "HtmlScanner.h"
#include "ImageList.h"
#include "PageCollector.h"
#include "UrlParts.h"

namespace {

using Values = std::vector<std::string>;

// Aborts rather than asserts, so the checks also work in builds with NDEBUG, and the fuzzer sees a
// failure as a crash.
void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// A value is bounded in length and holds no blank, line break, angle bracket or quote.
void CheckValue(std::string_view value)
{
    Require(value.size() <= gleanix::HtmlScanner::kMaxValueLength);
    Require(value.find_first_of("\t\n\r <>\"'") == std::string_view::npos);
}

Values ScanWhole(const char* data, std::size_t size)
{
    Values found;
    gleanix::HtmlScanner scanner([&](std::string_view value) {
        CheckValue(value);
        found.emplace_back(value);
    });
    scanner.Feed(data, size);
    return found;
}

// Values are not checked here, since the caller compares them with those of the whole scan, which
// were.
Values ScanInPieces(const char* data, std::size_t size, std::size_t piece)
{
    Values found;
    gleanix::HtmlScanner scanner([&](std::string_view value) { found.emplace_back(value); });
    for (std::size_t offset = 0; offset < size; offset += piece) {
        scanner.Feed(data + offset, std::min(piece, size - offset));
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const auto* data = reinterpret_cast<const char*>(bytes);
    const Values whole = ScanWhole(data, size);
    // Pieces are 1 to 97 bytes long, chosen by the input itself so that a failure repeats: a first
    // byte of 200 gives 1 + 6 = 7. Empty input has no first byte to read.
    const std::size_t piece = size == 0 ? 1 : 1 + bytes[0] % 97;
    // Where the reads are split must change neither the values nor their order.
    Require(ScanInPieces(data, size, piece) == whole);

    gleanix::ImageList list;
    std::size_t refused = 0;
    gleanix::PageCollector collector(list, "example.com", "http://example.com/dir/page.html",
        [&](std::string_view) { ++refused; });
    collector.Feed(data, size);
    Require(list.Count() <= gleanix::ImageList::kMaxImages);
    // A reference may be refused only because the list is full.
    Require(refused == 0 || list.Count() == gleanix::ImageList::kMaxImages);
    Values sorted = list.Urls();
    std::sort(sorted.begin(), sorted.end());
    // Sorting puts equal URLs side by side, so one pass finds a duplicate.
    Require(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    for (const std::string& url : list.Urls()) {
        Require(!gleanix::GetUrlHost(url).empty());
    }
    return 0;
}
