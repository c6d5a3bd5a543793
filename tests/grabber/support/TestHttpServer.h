#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the tests: fixed answers per
// request target, every request recorded.

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace gleanix::test {

struct Reply {
    enum class Mode {
        Whole,    // status, headers and the whole body
        CutShort, // announces the whole body, sends a few bytes, then hangs up
        Stall,    // sends nothing at all until the client gives up
    };
    int status = 200;
    std::string body;
    std::vector<std::string> headers; // extra header lines, "Name: value"
    Mode mode = Mode::Whole;
};

struct Request {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers; // names in lower case
};

class TestHttpServer {
public:
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" + path
    std::string Url(std::string_view path) const;

    // Answers requests for target (path and query as sent); others get 404.
    void Serve(const std::string& target, Reply reply);
    void ServeText(const std::string& target, std::string body)
    {
        Serve(target, Reply { .status = 200, .body = std::move(body) });
    }

    std::vector<Request> Requests() const;
    std::vector<std::string> Targets() const;

private:
    void AcceptLoop();
    void Handle(int fd);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ { false };
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

} // namespace gleanix::test
