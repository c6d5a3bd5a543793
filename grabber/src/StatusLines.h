#pragma once

// The progress lines shown for the HTTP client's status codes.

#include <string_view>

namespace gleanix {

enum class NetStatus {
    ResolvingName = 10,
    NameResolved = 11,
    ConnectingToServer = 20,
    ConnectedToServer = 21,
    SendingRequest = 30,
    RequestSent = 31,
    ReceivingResponse = 40,
    ResponseReceived = 41,
    ClosingConnection = 50,
    ConnectionClosed = 51,
    HandleCreated = 60,
    HandleClosing = 70,
    RequestComplete = 100,
    Redirect = 110,
};

// The line for a status code; empty for codes that print nothing.
std::string_view StatusLineText(int code);

} // namespace gleanix
