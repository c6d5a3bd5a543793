/*
 * Carries out a run from the arguments to the exit code. Run checks the arguments and the network,
 * opens one HTTP session, and lets ScanPage stream the page through the collector into an image
 * list. Only then does DownloadImage fetch the listed URLs one after another over the same
 * session. Failures of single images are printed and left out of the final count, without ending
 * the run.
 */
#include "Grabber.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include <curl/curl.h>

#include "Connectivity.h"
#include "Console.h"
#include "HttpSession.h"
#include "ImageList.h"
#include "PageCollector.h"
#include "StagedFile.h"
#include "StatusLines.h"
#include "UrlParts.h"

namespace gleanix {
namespace {

constexpr const char* kAgent = "DownLoad";
constexpr std::string_view kKeyPrompt = "何かキーを押してください...";

// Requests are always answered by the server itself, never by a cache on the way.
const std::vector<std::string> kPageHeaders = { "Cache-Control: no-cache", "Pragma: no-cache" };
const std::vector<std::string> kImageHeaders = { "Accept:*/*", "Cache-Control: no-cache", "Pragma: no-cache" };

void PrintUsage()
{
    const std::string rule(79, '-');
    PrintLine(rule);
    PrintLine("指定したＵＲＬに埋め込まれている画像をインターネットからダウンロードします");
    PrintLine(rule);
    PrintLine(">gleanix Url Path ProxyServer");
    PrintLine(" Url         - ダウンロードするUrl(必須)");
    PrintLine(" Path        - 保存先のパス(必須)");
    PrintLine(" ProxyServer - プロキシサーバーを使用している場合=プロキシサーバー名");
    PrintLine("");
    PrintLine("例 >gleanix http://www.example.com/photo/index.html c:\\images proxy.example.com:8080");
}

// libcurl's process-wide set-up, for as long as the client is in use.
class CurlGlobal {
public:
    CurlGlobal()
        : ok_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK)
    {
    }
    ~CurlGlobal()
    {
        // Only a successful set-up may be paired with a clean-up.
        if (ok_) {
            curl_global_cleanup();
        }
    }
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;
    bool Ok() const { return ok_; }

private:
    bool ok_;
};

// Each way out of Run passes through here, so the messages stay readable until a key is pressed.
int EndWithKey(int exitCode)
{
    PrintLine("");
    PrintLine(kKeyPrompt);
    WaitForKey();
    return exitCode;
}

void PrintOpenUrlError(const TransferResult& result, const std::string& url)
{
    std::printf("OpenUrlError! %ld [%s]\n", result.code, url.c_str());
    // Flushed first so that the reason on standard error follows its line even when standard
    // output is buffered.
    std::fflush(stdout);
    // libcurl's reason goes beside the fixed line, for the user at the console.
    std::fprintf(stderr, "  (%s)\n", result.detail.c_str());
}

void PrintStatus(int code)
{
    const std::string_view line = StatusLineText(code);
    // Codes without a text of their own print nothing, not even a blank line.
    if (!line.empty()) {
        PrintLine(line);
    }
}

} // namespace

// The page is scanned as it arrives and never held whole. The collector must have the final
// address before its first bytes, as a relative reference depends on it; with an empty body
// neither call is made.
int ScanPage(HttpSession& http, const std::string& pageUrl, PageCollector& collector)
{
    bool first = true;
    const TransferResult result = http.Fetch(pageUrl, kPageHeaders, [&](const char* data, std::size_t size) {
        if (first) {
            // Only now is it known where redirects have led.
            collector.SetPageUrl(http.EffectiveUrl());
            first = false;
        }
        collector.Feed(data, size);
        return true;
    });
    // A page that broke off after it began counts as read up to there.
    if (result.outcome == TransferResult::Outcome::OpenFailed && !result.bodyStarted) {
        PrintOpenUrlError(result, pageUrl);
        return -2;
    }
    return 0;
}

// The body is written to a staged file, and Commit is reached only when the transfer is done and
// no local error occurred. The return value tells a URL that failed (-1) from a file that failed
// (-2).
int DownloadImage(HttpSession& http, const std::string& url, const std::string& folder)
{
    StagedFile file(folder, GetUrlFileName(url));
    PrintLine(url);

    // Records a failure on this side, so that a transfer given up by the callback is not reported
    // as an error of the URL.
    enum class LocalError { None, Create, Write } localError = LocalError::None;
    const TransferResult result = http.Fetch(url, kImageHeaders, [&](const char* data, std::size_t size) {
        // Called for every block, not just the first, so Create has to succeed again once the file
        // exists.
        if (!file.Create()) {
            localError = LocalError::Create;
            return false;
        }
        if (!file.Write(data, size)) {
            localError = LocalError::Write;
            return false;
        }
        return true;
    });

    if (localError == LocalError::Write) {
        PrintLine("Write Error!");
        return -2;
    }
    if (localError == LocalError::None && result.outcome != TransferResult::Outcome::Done) {
        PrintOpenUrlError(result, url);
        return -1;
    }
    // An empty image has had no byte to create its file with.
    if (localError == LocalError::Create || !file.Create() || !file.Commit()) {
        std::printf("OpenFileError! [%s]\n", file.TargetPath().c_str());
        return -2;
    }
    return 0;
}

int Run(const std::vector<std::string>& args)
{
    if (args.size() < 2) {
        PrintUsage();
        return EndWithKey(kExitUsage);
    }
    const std::string& url = args[0];
    const std::string& folder = args[1];
    const std::string proxy = args.size() > 2 ? args[2] : std::string();

    // Tested before libcurl is set up, so a missing network gets its own exit code instead of
    // kExitNoClient.
    if (!CanAttemptConnect(url)) {
        PrintLine("");
        PrintLine("ConnectError! インターネットに接続できません！");
        return EndWithKey(kExitNoConnection);
    }
    // Declared before the session so that it is destroyed after it; libcurl's global clean-up must
    // come last.
    const CurlGlobal curlGlobal;
    std::unique_ptr<HttpSession> http;
    if (curlGlobal.Ok()) {
        http = HttpSession::Open(kAgent, proxy, &PrintStatus);
    }
    if (!http) {
        PrintLine("");
        PrintLine("OpenError! インターネットに接続できません！");
        return EndWithKey(kExitNoClient);
    }

    const std::string pageUrl = PageRequestUrl(url);
    ImageList images;
    PageCollector collector(images, GetUrlHost(url), pageUrl, [](std::string_view reference) {
        // The reference is not necessarily terminated, so its length is passed to printf as the
        // precision.
        std::printf("ファイル数が%zuを超えたので%.*sはダウンロード出来ません\n", ImageList::kMaxImages,
            static_cast<int>(reference.size()), reference.data());
    });
    // The result is not needed here: a page that could not be opened has fed the collector
    // nothing, so the loop below has no images and the count printed is 0.
    ScanPage(*http, pageUrl, collector);

    int downloaded = 0;
    for (const std::string& image : images.Urls()) {
        if (DownloadImage(*http, image, folder) == 0) {
            ++downloaded;
        }
    }
    // Ends the session before the key prompt, which may wait for as long as the user likes.
    http.reset();

    PrintLine("");
    std::printf("%d個の画像ファイルをダウンロードしました。\n", downloaded);
    return EndWithKey(kExitDone);
}

} // namespace gleanix
