/*
 * Maps a progress code to its fixed Japanese text with one switch. The views point to string
 * literals, so callers may keep them for as long as the program runs.
 */
#include "StatusLines.h"

namespace gleanix {

std::string_view StatusLineText(int code)
{
    switch (static_cast<NetStatus>(code)) {
    case NetStatus::ResolvingName: return "IPアドレスの取得中.";
    case NetStatus::NameResolved: return "IPアドレスを取得終了.";
    case NetStatus::ConnectingToServer: return "サーバへ接続中.";
    case NetStatus::ConnectedToServer: return "サーバへ接続終了.";
    case NetStatus::SendingRequest: return "要求発行中.";
    case NetStatus::RequestSent: return "要求発行終了.";
    case NetStatus::ReceivingResponse: return "サーバの応答を待機中.";
    case NetStatus::ResponseReceived: return "サーバの応答終了.";
    case NetStatus::ClosingConnection: return "サーバから切断中.";
    case NetStatus::ConnectionClosed: return "サーバから切断終了.";
    case NetStatus::HandleCreated: return "新規ハンドルが作成された.";
    case NetStatus::HandleClosing: return "ハンドルがクローズされた.";
    case NetStatus::RequestComplete: return "非同期捜査が終了した.";
    case NetStatus::Redirect: return "自動リダイレクトによる要求の転送中.";
    }
    // Reached for numbers without an enumerator, such as 12; callers can test for empty to print
    // nothing.
    return {};
}

} // namespace gleanix
