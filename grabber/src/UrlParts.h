#pragma once

// What gleanix knows about URLs: taking one apart, testing a reference found in
// a page, and making a reference absolute against the page it came from.

#include <string>
#include <string_view>

namespace gleanix {

// The host name of an absolute URL; empty when the text has no scheme and so
// does not split as a URL (a relative reference).
std::string GetUrlHost(std::string_view url);

// The decoded URL path up to and including its last "/" or "\"; empty when
// the URL does not split or its path has no separator.
std::string GetUrlFolder(std::string_view url);

// The decoded URL path after its last "/" or "\" (query and fragment are not
// part of the path); empty when the URL does not split or the path ends in a
// separator.
std::string GetUrlFileName(std::string_view url);

// True when the reference, without fragment and query, ends in ".bmp", ".jpg"
// or ".gif" in any letter case.
bool IsImageName(std::string_view reference);

// True when the reference names a host other than the page host (exact
// comparison). A relative reference names no host; a protocol-relative one
// ("//host/...") names the host after its slashes.
bool IsForeignHost(std::string_view reference, std::string_view pageHost);

// The absolute URL that reference means on the page at base, resolved as
// browsers do (scheme, host and port of the page; root-relative, dot segments,
// protocol-relative), without fragment; empty when it cannot be resolved or
// does not make an http or https URL.
std::string ResolveReference(std::string_view base, std::string_view reference);

// The URL cut at its first "#"; the fragment is never sent to a server.
std::string_view CutFragment(std::string_view url);

// The page URL as it is requested: cut at its first "#", and, when it is an
// absolute URL, with blanks and bytes beyond ASCII escaped.
std::string PageRequestUrl(std::string_view url);

// A name without a dot is a local name, which never goes through the proxy.
bool IsLocalName(std::string_view host);

} // namespace gleanix
