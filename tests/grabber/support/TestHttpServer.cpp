/*
 * Accepts loopback connections on one thread and answers each on a worker thread of its own.
 * AcceptLoop passes the socket to Handle, which reads and parses the request head, records the
 * request and looks up its reply under mutex_, then sends without the lock. The same mutex guards
 * the replies, the recorded requests and the worker list, so tests may call Serve and Requests
 * while the server runs. The destructor stops the acceptor first and then joins the workers.
 */
#include "TestHttpServer.h"

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace gleanix::test {
namespace {

std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a client that hung up a
// plain failure; otherwise SIGPIPE could end the test process.
bool SendAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// The blank line may arrive split between two reads, so the search covers all the text collected
// so far. False means the client closed or failed before the head was complete.
bool ReadHead(int fd, std::string& head)
{
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return false;
        }
        head.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

// Needs a head that ReadHead has completed. For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10,
// so the target is the 6 characters from position 4, query included.
Request ParseHead(const std::string& head)
{
    Request request;
    std::size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const std::size_t space1 = first.find(' ');
    const std::size_t space2 = first.find(' ', space1 + 1);
    request.method = first.substr(0, space1);
    request.target = first.substr(space1 + 1, space2 - space1 - 1);
    std::size_t start = lineEnd + 2;
    // On the blank line the next line end lies at start itself, which ends the loop before any
    // body.
    while ((lineEnd = head.find("\r\n", start)) != std::string::npos && lineEnd > start) {
        const std::string line = head.substr(start, lineEnd - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::size_t valueStart = colon + 1;
            while (valueStart < line.size() && line[valueStart] == ' ') {
                ++valueStart;
            }
            // Lower-case keys let tests look names up in one spelling; a repeated header keeps its
            // last value.
            request.headers[Lower(line.substr(0, colon))] = line.substr(valueStart);
        }
        start = lineEnd + 2;
    }
    return request;
}

std::string StatusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

TestHttpServer::TestHttpServer()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // sin_port stays zero, so the system picks a free port, and getsockname then tells which one.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 64) != 0
        || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("test server cannot listen");
    }
    port_ = ntohs(address.sin_port);
    // The thread starts last, when the socket already listens, so clients can connect as soon as
    // the constructor returns.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer()
{
    // The flag is set before the waiters are woken, since they test it. On Linux, shutdown makes
    // the blocked accept4 fail, which ends AcceptLoop. Only after that join is workers_ sure to
    // grow no more, so it can be walked without the lock, and the listener's descriptor can be
    // closed without its number being reused under the acceptor.
    stopping_ = true;
    stopped_.notify_all();
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    ::close(listener_);
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

std::string TestHttpServer::Url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void TestHttpServer::Serve(const std::string& target, Reply reply)
{
    std::lock_guard lock(mutex_);
    // A second reply for the same target replaces the first, so a test can change an answer
    // between requests.
    replies_[target] = std::move(reply);
}

std::vector<Request> TestHttpServer::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> TestHttpServer::Targets() const
{
    std::vector<std::string> targets;
    for (const Request& request : Requests()) {
        targets.push_back(request.target);
    }
    return targets;
}

void TestHttpServer::AcceptLoop()
{
    while (!stopping_) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        std::lock_guard lock(mutex_);
        workers_.emplace_back([this, fd] {
            Handle(fd);
            ::close(fd);
        });
    }
}

void TestHttpServer::Handle(int fd)
{
    // One request per connection keeps the server simple; the client sees
    // "Connection: close" and opens a new one.
    std::string head;
    if (!ReadHead(fd, head)) {
        return;
    }
    const Request request = ParseHead(head);
    Reply reply { .status = 404, .body = "<html><body>Not Found</body></html>" };
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        const auto found = replies_.find(request.target);
        if (found != replies_.end()) {
            // The reply is copied so that a slow client is served without holding up the other
            // workers.
            reply = found->second;
        }
    }
    if (reply.mode == Reply::Mode::Stall) {
        std::unique_lock lock(mutex_);
        // The wait releases the mutex, so other requests go on. After 30 seconds or at shutdown
        // the connection closes without a byte sent.
        stopped_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_.load(); });
        return;
    }
    // The length is that of the whole body even for CutShort: a body of 100 bytes is announced as
    // 100 while 10 are sent, which lets the client notice the loss. A body of 10 bytes or fewer
    // would arrive complete.
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + StatusText(reply.status) + "\r\n"
        + "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
    for (const std::string& header : reply.headers) {
        out += header + "\r\n";
    }
    out += "\r\n";
    if (reply.mode == Reply::Mode::CutShort) {
        out += reply.body.substr(0, 10);
    } else {
        out += reply.body;
    }
    SendAll(fd, out);
}

} // namespace gleanix::test
