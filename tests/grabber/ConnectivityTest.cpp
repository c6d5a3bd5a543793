/*
 * Checks which host names and addresses count as loopback, and that a URL on such a host may be
 * tried.
 */
#include "Connectivity.h"

#include <gtest/gtest.h>

namespace gleanix {
namespace {

TEST(GleanixConnectivity, LoopbackHostsNeedNoNetwork)
{
    const std::pair<const char*, bool> cases[] = {
        { "localhost", true },
        { "LOCALHOST", true },
        { "localhost.", true },
        { "app.localhost", true },
        { "127.0.0.1", true },
        { "127.8.9.10", true },
        { "::1", true },
        { "[::1]", true },
        { "notlocalhost", false },
        { "localhost.example.com", false },
        { "128.0.0.1", false },
        { "192.0.2.1", false },
        { "[::2]", false },
        { "www.example.com", false },
        { "", false },
    };
    for (const auto& [host, loopback] : cases) {
        EXPECT_EQ(IsLoopbackHost(host), loopback) << host;
    }
}

TEST(GleanixConnectivity, ALoopbackUrlCanAlwaysBeTried)
{
    EXPECT_TRUE(CanAttemptConnect("http://127.0.0.1:8080/index.html"));
    EXPECT_TRUE(CanAttemptConnect("http://localhost/index.html"));
}

} // namespace
} // namespace gleanix
