#include "UrlParts.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include <curl/curl.h>

namespace gleanix {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

// Any scheme splits, not only those libcurl can fetch, so that a reference
// such as ftp://elsewhere/a.gif is still seen to name another host. Blanks
// and bytes beyond ASCII are escaped on the way in, so every function here
// takes a URL apart the same way, whether or not it holds such characters.
constexpr unsigned int kParseFlags = CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE;

UrlHandle ParseAbsolute(std::string_view text)
{
    UrlHandle url(curl_url());
    if (!url) {
        return nullptr;
    }
    const std::string copy(text);
    if (curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), kParseFlags) != CURLUE_OK) {
        return nullptr;
    }
    return url;
}

std::string GetPart(CURLU* url, CURLUPart part, unsigned int flags)
{
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, flags) != CURLUE_OK) {
        return {};
    }
    std::unique_ptr<char, CurlTextDeleter> text(raw);
    return std::string(text.get());
}

std::string DecodedPath(std::string_view url)
{
    const UrlHandle parsed = ParseAbsolute(url);
    return parsed ? GetPart(parsed.get(), CURLUPART_PATH, CURLU_URLDECODE) : std::string();
}

std::size_t LastSeparator(const std::string& path)
{
    return path.find_last_of("/\\");
}

bool IsProtocolRelative(std::string_view reference)
{
    return reference.starts_with("//");
}

bool EndsWithAny(std::string_view text, std::initializer_list<std::string_view> endings)
{
    return std::any_of(endings.begin(), endings.end(),
        [text](std::string_view ending) { return text.ends_with(ending); });
}

} // namespace

std::string GetUrlHost(std::string_view url)
{
    const UrlHandle parsed = ParseAbsolute(url);
    return parsed ? GetPart(parsed.get(), CURLUPART_HOST, CURLU_URLDECODE) : std::string();
}

std::string GetUrlFolder(std::string_view url)
{
    const std::string path = DecodedPath(url);
    const std::size_t cut = LastSeparator(path);
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string GetUrlFileName(std::string_view url)
{
    const std::string path = DecodedPath(url);
    const std::size_t cut = LastSeparator(path);
    return cut == std::string::npos ? std::string() : path.substr(cut + 1);
}

bool IsImageName(std::string_view reference)
{
    std::string lower(reference);
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    std::string_view name(lower);
    name = name.substr(0, name.find('#'));
    name = name.substr(0, name.find('?'));
    return name.size() >= 4 && EndsWithAny(name, { ".bmp", ".jpg", ".gif" });
}

bool IsForeignHost(std::string_view reference, std::string_view pageHost)
{
    if (IsProtocolRelative(reference)) {
        return GetUrlHost("http:" + std::string(reference)) != pageHost;
    }
    const UrlHandle parsed = ParseAbsolute(reference);
    if (!parsed) {
        return false;
    }
    return GetPart(parsed.get(), CURLUPART_HOST, CURLU_URLDECODE) != pageHost;
}

std::string ResolveReference(std::string_view base, std::string_view reference)
{
    // An absolute reference is taken as it stands, with blanks and bytes
    // beyond ASCII escaped the way a request line needs them.
    UrlHandle url = ParseAbsolute(reference);
    if (!url) {
        url = ParseAbsolute(base);
        const std::string copy(reference);
        if (!url || curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), kParseFlags) != CURLUE_OK) {
            return {};
        }
    }
    if (curl_url_set(url.get(), CURLUPART_FRAGMENT, nullptr, 0) != CURLUE_OK) {
        return {};
    }
    // Only http and https are ever fetched; anything else is refused here
    // rather than listed and failed later.
    const std::string scheme = GetPart(url.get(), CURLUPART_SCHEME, 0);
    if (scheme != "http" && scheme != "https") {
        return {};
    }
    // The URL is read once more and written again: libcurl writes some hosts
    // out in full only when it reads them plainly ("%33" stays "3" at first,
    // then becomes "0.0.0.3"), and one image must always give one URL. A host
    // with an escape that decodes to a control byte (as the reference
    // "//%%3131" leaves) names no host, so that URL is refused.
    const UrlHandle again = ParseAbsolute(GetPart(url.get(), CURLUPART_URL, 0));
    if (!again || GetPart(again.get(), CURLUPART_HOST, CURLU_URLDECODE).empty()) {
        return {};
    }
    return GetPart(again.get(), CURLUPART_URL, 0);
}

std::string_view CutFragment(std::string_view url)
{
    return url.substr(0, url.find('#'));
}

std::string PageRequestUrl(std::string_view url)
{
    const std::string_view page = CutFragment(url);
    const UrlHandle parsed = ParseAbsolute(page);
    std::string normal = parsed ? GetPart(parsed.get(), CURLUPART_URL, 0) : std::string();
    return normal.empty() ? std::string(page) : normal;
}

bool IsLocalName(std::string_view host)
{
    return host.find('.') == std::string_view::npos;
}

} // namespace gleanix
