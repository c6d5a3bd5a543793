// Feeds arbitrary page URLs and references to the URL functions and the image
// list, checking what must hold for any input: a resolved URL is an http or
// https URL on a host the page allows, or it is refused; a name to save under
// stays inside the folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ImageList.h"
#include "StagedFile.h"
#include "UrlParts.h"

namespace {

constexpr std::string_view kDefaultPage = "http://example.com/dir/page.html";

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// No blank or control byte that could split or end a request line. (A host
// name with bytes beyond ASCII, or a DEL, comes from the user's own page URL
// and goes to the resolver as typed.)
bool IsRequestSafe(std::string_view url)
{
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20) {
            return false;
        }
    }
    return true;
}

void CheckParts(std::string_view url)
{
    const std::string folder = gleanix::GetUrlFolder(url);
    const std::string name = gleanix::GetUrlFileName(url);
    Require(name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos);
    Require(folder.empty() || folder.back() == '/' || folder.back() == '\\');
    // The file a download creates: a name that is no file of the folder is refused.
    if (name.empty() || name == "." || name == "..") {
        Require(!gleanix::IsPlainFileName(name));
    }
}

void CheckResolved(std::string_view page, std::string_view reference)
{
    const std::string resolved = gleanix::ResolveReference(page, reference);
    if (resolved.empty()) {
        return;
    }
    Require(StartsWith(resolved, "http://") || StartsWith(resolved, "https://"));
    Require(resolved.find('#') == std::string::npos);
    Require(IsRequestSafe(resolved));
    const std::string host = gleanix::GetUrlHost(resolved);
    Require(!host.empty());
    // What the collector lets through as the page's own must stay on the page's host.
    const std::string pageHost = gleanix::GetUrlHost(page);
    if (!pageHost.empty() && !gleanix::IsForeignHost(reference, pageHost)) {
        // libcurl writes a numeric host out in full ("13" as "0.0.0.13").
        const std::string written = gleanix::GetUrlHost("http://" + pageHost + "/");
        Require(host == pageHost || host == written);
    }
    // A resolved URL is final: resolving it again changes nothing, so one
    // image named two ways is listed once.
    Require(gleanix::ResolveReference(page, resolved) == resolved);
    CheckParts(resolved);
}

} // namespace

// The input is a reference, or a page URL and a reference separated by a line end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const std::size_t split = input.find('\n');
    const std::string_view page = split == std::string_view::npos ? kDefaultPage : input.substr(0, split);
    const std::string_view reference = split == std::string_view::npos ? input : input.substr(split + 1);

    CheckParts(page);
    CheckParts(reference);
    const std::string request = gleanix::PageRequestUrl(page);
    Require(request.find('#') == std::string::npos);
    if (!gleanix::GetUrlHost(page).empty()) {
        Require(IsRequestSafe(request));
    }
    gleanix::IsLocalName(gleanix::GetUrlHost(page));

    CheckResolved(page, reference);

    gleanix::ImageList list;
    const gleanix::AddResult first = list.AddImage(reference, page);
    Require((first == gleanix::AddResult::Added) == (list.Count() == 1));
    if (first == gleanix::AddResult::Added) {
        Require(gleanix::IsImageName(reference));
        Require(list.AddImage(reference, page) == gleanix::AddResult::Duplicate);
        list.AddImage(list.Urls().front(), page);
        Require(list.Count() == 1);
    }
    return 0;
}
