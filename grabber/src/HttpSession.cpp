/*
 * Runs blocking HTTP transfers one after another on a single libcurl handle and turns libcurl's
 * callbacks into a stream of progress codes. Open sets the lasting options once; Fetch then adds
 * the URL, headers and proxy of one transfer, and the static callbacks reach the session through
 * the pointer registered with the handle. They leave their findings in member flags, which Fetch
 * clears before the transfer and reads after it. So a session runs one Fetch at a time, and
 * neither sink may start another on it.
 */
#include "HttpSession.h"

#include <cstring>
#include <string_view>

#include <sys/socket.h>
#include <unistd.h>

#include "StatusLines.h"
#include "UrlParts.h"

namespace gleanix {
namespace {

// Every request waits at most this long for a connection, and gives up when
// no byte moves in either direction for as long.
constexpr long kTimeoutMs = 5000;
// The stall option counts whole seconds: 5000 ms gives 5. A time-out below 1000 ms would give 0,
// which turns the stall check off.
constexpr long kStallSeconds = kTimeoutMs / 1000;
// Reads of at most 1024 bytes, the smallest buffer libcurl takes.
constexpr long kReadSize = 1024;
constexpr long kMaxRedirects = 10;

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The value travels through a C variadic call, so its type must be the one libcurl reads for the
// option: numbers go in as long, hence 1L and not 1.
template <typename T>
bool Set(CURL* curl, CURLoption option, T value)
{
    return curl_easy_setopt(curl, option, value) == CURLE_OK;
}

bool IsEndOfHeaders(std::string_view line)
{
    return line == "\r\n" || line == "\n";
}

bool IsLocationHeader(std::string_view line)
{
    constexpr std::string_view kName = "location:";
    if (line.size() < kName.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kName.size(); ++i) {
        const char c = line[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kName[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

HttpSession::HttpSession(std::string proxy, StatusSink onStatus)
    : proxy_(std::move(proxy))
    , onStatus_(std::move(onStatus))
    , curl_(curl_easy_init())
{
}

HttpSession::~HttpSession() = default;

// The session stays at one heap address, because Configure hands that address to libcurl as
// callback data and errorText_ as the error buffer.
std::unique_ptr<HttpSession> HttpSession::Open(const std::string& agent, const std::string& proxy, StatusSink onStatus)
{
    std::unique_ptr<HttpSession> session(new HttpSession(proxy, std::move(onStatus)));
    if (!session->curl_ || !session->Configure(agent)) {
        return nullptr;
    }
    return session;
}

bool HttpSession::Configure(const std::string& agent)
{
    CURL* curl = curl_.get();
    return Set(curl, CURLOPT_ERRORBUFFER, errorText_) && Set(curl, CURLOPT_NOSIGNAL, 1L)
        && Set(curl, CURLOPT_USERAGENT, agent.c_str()) && Set(curl, CURLOPT_PROTOCOLS_STR, "http,https")
        && Set(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") && Set(curl, CURLOPT_FOLLOWLOCATION, 1L)
        && Set(curl, CURLOPT_MAXREDIRS, kMaxRedirects)
        // An error status is a page that cannot be opened, never content.
        && Set(curl, CURLOPT_FAILONERROR, 1L)
        && Set(curl, CURLOPT_BUFFERSIZE, kReadSize)
        // libcurl has one stall limit for both directions; it stands for the
        // receive and send time-outs of control and data alike.
        && Set(curl, CURLOPT_CONNECTTIMEOUT_MS, kTimeoutMs) && Set(curl, CURLOPT_LOW_SPEED_LIMIT, 1L)
        && Set(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds)
        && Set(curl, CURLOPT_RESOLVER_START_FUNCTION, &HttpSession::OnResolverStart)
        && Set(curl, CURLOPT_RESOLVER_START_DATA, this)
        && Set(curl, CURLOPT_OPENSOCKETFUNCTION, &HttpSession::OnOpenSocket) && Set(curl, CURLOPT_OPENSOCKETDATA, this)
        && Set(curl, CURLOPT_PREREQFUNCTION, &HttpSession::OnPrerequest) && Set(curl, CURLOPT_PREREQDATA, this)
        && Set(curl, CURLOPT_CLOSESOCKETFUNCTION, &HttpSession::OnCloseSocket)
        && Set(curl, CURLOPT_CLOSESOCKETDATA, this) && Set(curl, CURLOPT_DEBUGFUNCTION, &HttpSession::OnDebug)
        && Set(curl, CURLOPT_DEBUGDATA, this)
        && Set(curl, CURLOPT_VERBOSE, 1L) // the debug callback is called only when verbose
        && Set(curl, CURLOPT_HEADERFUNCTION, &HttpSession::OnHeader) && Set(curl, CURLOPT_HEADERDATA, this)
        && Set(curl, CURLOPT_WRITEFUNCTION, &HttpSession::OnBody) && Set(curl, CURLOPT_WRITEDATA, this);
}

TransferResult HttpSession::Fetch(const std::string& url, const std::vector<std::string>& headers,
    const BodySink& onBody)
{
    TransferResult result;
    CURL* curl = curl_.get();

    std::unique_ptr<curl_slist, SlistDeleter> headerList;
    for (const std::string& header : headers) {
        // Appending keeps the head of a list that already has one.
        curl_slist* head = curl_slist_append(headerList.get(), header.c_str());
        if (head == nullptr) {
            result.outcome = TransferResult::Outcome::OpenFailed;
            result.code = CURLE_OUT_OF_MEMORY;
            return result;
        }
        // Later appends return the head already owned, and resetting to that same pointer would
        // free the list still in use.
        if (!headerList) {
            headerList.reset(head);
        }
    }

    // Local names (without a dot) always go direct, as they would inside an
    // intranet that the proxy cannot see.
    bool ready = Set(curl, CURLOPT_URL, url.c_str()) && Set(curl, CURLOPT_HTTPHEADER, headerList.get());
    if (ready && !proxy_.empty()) {
        const bool direct = IsLocalName(GetUrlHost(url));
        ready = Set(curl, CURLOPT_PROXY, direct ? "" : proxy_.c_str());
    }
    if (!ready) {
        result.outcome = TransferResult::Outcome::OpenFailed;
        result.code = CURLE_BAD_FUNCTION_ARGUMENT;
        return result;
    }

    // libcurl need not write to the buffer, so text left by the last transfer could otherwise pass
    // for this one's.
    errorText_[0] = '\0';
    onBody_ = &onBody;
    bodyStarted_ = false;
    bodyStopped_ = false;
    locationSeen_ = false;
    const CURLcode code = curl_easy_perform(curl);
    onBody_ = nullptr;
    // The list is freed on return; the handle must not keep pointing at it.
    Set(curl, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));

    result.bodyStarted = bodyStarted_;
    result.detail = errorText_[0] != '\0' ? errorText_ : curl_easy_strerror(code);
    if (code == CURLE_OK) {
        return result;
    }
    // Tested before the general failure, since a stop by the sink also comes back from libcurl as
    // an error. The code stays 0.
    if (bodyStopped_) {
        result.outcome = TransferResult::Outcome::Stopped;
        return result;
    }
    result.outcome = TransferResult::Outcome::OpenFailed;
    result.code = code;
    long status = 0;
    // For a 404 page libcurl returns its own error 22; the caller gets 404 instead. Other failures
    // keep libcurl's number.
    if (code == CURLE_HTTP_RETURNED_ERROR && curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK
        && status != 0) {
        result.code = status;
    }
    return result;
}

std::string HttpSession::EffectiveUrl() const
{
    char* url = nullptr;
    if (curl_easy_getinfo(curl_.get(), CURLINFO_EFFECTIVE_URL, &url) != CURLE_OK || url == nullptr) {
        return {};
    }
    return url;
}

// Also reached while the session is being destroyed, when open connections are closed, so whatever
// the sink uses must outlive the session.
void HttpSession::Report(int code) const
{
    if (onStatus_) {
        onStatus_(code);
    }
}

int HttpSession::OnResolverStart(void*, void*, void* self)
{
    auto* session = static_cast<HttpSession*>(self);
    session->resolving_ = true;
    session->Report(static_cast<int>(NetStatus::ResolvingName));
    return 0;
}

curl_socket_t HttpSession::OnOpenSocket(void* self, curlsocktype, curl_sockaddr* address)
{
    auto* session = static_cast<HttpSession*>(self);
    // A socket is opened only once an address is known, so the first one after a lookup marks its
    // end. Further addresses tried for the same host report a connection attempt each, but no
    // second NameResolved.
    if (session->resolving_) {
        session->resolving_ = false;
        session->Report(static_cast<int>(NetStatus::NameResolved));
    }
    session->connecting_ = true;
    session->Report(static_cast<int>(NetStatus::ConnectingToServer));
    const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    return fd >= 0 ? fd : CURL_SOCKET_BAD;
}

// Called when the connection is ready and the request not yet sent. On a reused connection no
// socket was opened, so connecting_ is false and SendingRequest is reported alone.
int HttpSession::OnPrerequest(void* self, char*, char*, int, int)
{
    auto* session = static_cast<HttpSession*>(self);
    if (session->connecting_) {
        session->connecting_ = false;
        session->Report(static_cast<int>(NetStatus::ConnectedToServer));
    }
    session->Report(static_cast<int>(NetStatus::SendingRequest));
    return CURL_PREREQFUNC_OK;
}

// With this callback set libcurl no longer closes the socket itself, so the close must happen
// here.
int HttpSession::OnCloseSocket(void* self, curl_socket_t socket)
{
    auto* session = static_cast<HttpSession*>(self);
    session->Report(static_cast<int>(NetStatus::ClosingConnection));
    const int closed = ::close(socket);
    session->Report(static_cast<int>(NetStatus::ConnectionClosed));
    return closed;
}

int HttpSession::OnDebug(CURL*, curl_infotype type, char*, std::size_t, void* self)
{
    auto* session = static_cast<HttpSession*>(self);
    switch (type) {
    case CURLINFO_HEADER_OUT:
        session->Report(static_cast<int>(NetStatus::RequestSent));
        session->Report(static_cast<int>(NetStatus::ReceivingResponse));
        break;
    default:
        // Text, data and TLS records say nothing the status lines show.
        break;
    }
    return 0;
}

// Gets one header line per call, for each response of a redirect chain. A 302 with a Location
// reports ResponseReceived and then Redirect; the next status line clears the flag, so an old
// Location cannot mark a later response. Returning anything but length would end the transfer.
std::size_t HttpSession::OnHeader(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* session = static_cast<HttpSession*>(self);
    const std::size_t length = size * count;
    const std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        session->locationSeen_ = false; // a new response starts
    } else if (IsLocationHeader(line)) {
        session->locationSeen_ = true;
    } else if (IsEndOfHeaders(line)) {
        session->Report(static_cast<int>(NetStatus::ResponseReceived));
        long status = 0;
        curl_easy_getinfo(session->curl_.get(), CURLINFO_RESPONSE_CODE, &status);
        // 304 lies in the 3xx range but means the page is unchanged, not moved.
        if (session->locationSeen_ && status >= 300 && status < 400 && status != 304) {
            session->Report(static_cast<int>(NetStatus::Redirect));
        }
    }
    return length;
}

std::size_t HttpSession::OnBody(char* data, std::size_t size, std::size_t count, void* self)
{
    auto* session = static_cast<HttpSession*>(self);
    const std::size_t length = size * count;
    // Set before the sink runs, so a stop on the very first piece still counts as a started body.
    session->bodyStarted_ = true;
    if (session->onBody_ != nullptr && !(*session->onBody_)(data, length)) {
        session->bodyStopped_ = true;
        return 0; // libcurl ends the transfer with a write error
    }
    return length;
}

} // namespace gleanix
