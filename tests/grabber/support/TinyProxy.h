#pragma once

// A real HTTP proxy (Debian's tinyproxy) started by a test with its own
// configuration on a free port of 127.0.0.1, and stopped with it.

#include <string>

namespace gleanix::test {

// A port of 127.0.0.1 that nothing listens on at the moment of asking.
int FreePort();

class TinyProxy {
public:
    // Starts tinyproxy in the foreground; Running() tells whether it came up.
    explicit TinyProxy(const std::string& workFolder);
    ~TinyProxy();
    TinyProxy(const TinyProxy&) = delete;
    TinyProxy& operator=(const TinyProxy&) = delete;

    bool Running() const { return pid_ > 0; }
    // "127.0.0.1:PORT", the form gleanix takes as its proxy argument.
    std::string Address() const;

private:
    int pid_ = -1;
    int port_ = 0;
};

} // namespace gleanix::test
