#pragma once

// Whether a connection to a URL's host can be attempted at all.

#include <string_view>

namespace gleanix {

// "localhost" (and names under it), 127.0.0.0/8 and ::1.
bool IsLoopbackHost(std::string_view host);

// True when some network interface other than loopback is up.
bool HasNetworkInterfaceUp();

// Yes for a loopback host, which needs no network; otherwise only while a
// network interface is up.
bool CanAttemptConnect(std::string_view url);

} // namespace gleanix
