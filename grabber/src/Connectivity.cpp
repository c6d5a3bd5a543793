/*
 * Decides from the URL's host and the state of the local interfaces whether connecting is worth
 * trying. The host is judged by its text alone, without a name lookup, and interfaces are examined
 * only when it is not loopback.
 */
#include "Connectivity.h"

#include <string>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include "UrlParts.h"

namespace gleanix {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsLoopbackHost(std::string_view host)
{
    // A fully qualified name may end in a dot: "localhost." counts as "localhost".
    if (host.ends_with('.')) {
        host.remove_suffix(1);
    }
    constexpr std::string_view kLocalhost = "localhost";
    if (EqualsNoCase(host, kLocalhost)) {
        return true;
    }
    // The dot is required before the suffix: "a.localhost" passes, "notlocalhost" does not, and
    // ".localhost" is too short.
    if (host.size() > kLocalhost.size() + 1 && host[host.size() - kLocalhost.size() - 1] == '.'
        && EqualsNoCase(host.substr(host.size() - kLocalhost.size()), kLocalhost)) {
        return true;
    }
    if (host.starts_with('[') && host.ends_with(']')) {
        host = host.substr(1, host.size() - 2);
    }
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string text(host);
    in_addr v4 {};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        // In host byte order the top byte is the first number of the address, 127 for 127.0.0.1.
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6 {};
    return inet_pton(AF_INET6, text.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool HasNetworkInterfaceUp()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool up = false;
    for (const ifaddrs* entry = list; entry != nullptr && !up; entry = entry->ifa_next) {
        up = (entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

bool CanAttemptConnect(std::string_view url)
{
    return IsLoopbackHost(GetUrlHost(url)) || HasNetworkInterfaceUp();
}

} // namespace gleanix
