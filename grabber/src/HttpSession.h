#pragma once

// The one HTTP client of a gleanix run: libcurl's easy interface with the
// agent name, the proxy, the time-outs and the progress status codes.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <curl/curl.h>

namespace gleanix {

struct TransferResult {
    enum class Outcome {
        Done,       // the whole body was handed over
        OpenFailed, // no response, an error status, or the transfer broke off
        Stopped,    // the body sink asked to stop
    };
    Outcome outcome = Outcome::Done;
    // libcurl's error number, or the HTTP status of an error response.
    long code = 0;
    // libcurl's own words about the failure, for the curious user.
    std::string detail;
    // Whether any of the body had arrived before a failure.
    bool bodyStarted = false;
};

class HttpSession {
public:
    using StatusSink = std::function<void(int code)>;
    // Gets the body in pieces of at most 1024 bytes; false stops the transfer.
    using BodySink = std::function<bool(const char* data, std::size_t size)>;

    // Null when the client cannot be set up. An empty proxy leaves the
    // system's settings (http_proxy, https_proxy, no_proxy) in force.
    static std::unique_ptr<HttpSession> Open(const std::string& agent, const std::string& proxy, StatusSink onStatus);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    TransferResult Fetch(const std::string& url, const std::vector<std::string>& headers, const BodySink& onBody);

    // The URL the last transfer ended on, after redirects.
    std::string EffectiveUrl() const;

private:
    struct EasyDeleter {
        void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    };

    HttpSession(std::string proxy, StatusSink onStatus);
    bool Configure(const std::string& agent);
    void Report(int code) const;

    static int OnResolverStart(void* resolverState, void* reusedState, void* self);
    static curl_socket_t OnOpenSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int OnPrerequest(void* self, char* primaryIp, char* localIp, int primaryPort, int localPort);
    static int OnCloseSocket(void* self, curl_socket_t socket);
    static int OnDebug(CURL* curl, curl_infotype type, char* data, std::size_t size, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);

    std::string proxy_;
    StatusSink onStatus_;
    const BodySink* onBody_ = nullptr;
    bool resolving_ = false;
    bool connecting_ = false;
    bool bodyStarted_ = false;
    bool bodyStopped_ = false;
    bool locationSeen_ = false;
    char errorText_[CURL_ERROR_SIZE] = {};
    // Last member: the handle closes its connections, and reports so through
    // the members above, before they go.
    std::unique_ptr<CURL, EasyDeleter> curl_;
};

} // namespace gleanix
