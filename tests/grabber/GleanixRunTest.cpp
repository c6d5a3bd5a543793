// Runs the real gleanix program against a local server (and a real proxy),
// the way a user or the main program starts it.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"
#include "support/TinyProxy.h"

namespace gleanix {
namespace {

using test::ChildOptions;
using test::ChildResult;
using test::FolderEntries;
using test::ReadFile;
using test::Reply;
using test::Request;
using test::TempFolder;
using test::TestHttpServer;
using test::WriteFile;

using Names = std::vector<std::string>;

// Starts with a newline of its own, so after CountLine, which ends with one, a blank line
// separates the two. Tests match it with ends_with, so nothing may be printed after it.
const std::string kPrompt = "\n何かキーを押してください...\n";

// The wording is the same for every count, 0 and 1 included.
std::string CountLine(int count)
{
    return "\n" + std::to_string(count) + "個の画像ファイルをダウンロードしました。\n";
}

// Image bodies with the bytes that a text-mode or decoding transfer would spoil.
std::string ImageBytes(const std::string& tag)
{
    // The explicit length of 11 keeps the NUL after GIF89a: without it the string would end there,
    // at 6 bytes. The tag makes bodies differ, and the 3000 bytes of padding make them larger than
    // the write limit used below.
    return std::string("GIF89a\0\r\n\x1a\xff", 11) + tag + std::string(3000, '\x7f');
}

// True when each needle occurs in text after the one before it.
bool InOrder(const std::string& text, const Names& needles)
{
    // The search resumes behind the last match, so a needle listed twice must occur twice, and
    // matches cannot overlap.
    std::size_t from = 0;
    for (const std::string& needle : needles) {
        const std::size_t at = text.find(needle, from);
        if (at == std::string::npos) {
            return false;
        }
        from = at + needle.size();
    }
    return true;
}

// Googletest builds a new fixture for each test, so every test starts with its own server, request
// log and empty save folder.
class GleanixRun : public testing::Test {
protected:
    void SetUp() override
    {
        // The save folder lies one level below the temporary folder, so that a file written
        // outside it would show up in work_ and can be tested for.
        save_ = work_ / "save";
        std::filesystem::create_directory(save_);
    }

    // Runs the built program to its end with args behind the program path, and returns its exit
    // status and output. GLEANIX_BIN has to be defined by the build.
    ChildResult Gleanix(const Names& args, const ChildOptions& options = {}) const
    {
        Names argv { GLEANIX_BIN };
        argv.insert(argv.end(), args.begin(), args.end());
        return test::RunChild(argv, options);
    }

    void ServePage(const std::string& path, const std::string& html) { server_.ServeText(path, html); }
    // The body contains the target itself, so comparing a saved file with ImageBytes(target) also
    // proves that it came from the right request.
    void ServeImage(const std::string& target) { server_.ServeText(target, ImageBytes(target)); }

    // The first request for target, or null; valid until the next call.
    const Request* FindRequest(const std::string& target) const
    {
        // The list is kept in a member because the returned pointer points into it; a local copy
        // would be gone on return. The next call replaces the list, which ends the life of earlier
        // pointers.
        requests_ = server_.Requests();
        const auto found = std::find_if(requests_.begin(), requests_.end(),
            [&](const Request& r) { return r.target == target; });
        return found == requests_.end() ? nullptr : &*found;
    }

    TestHttpServer server_;
    TempFolder work_;
    std::string save_;
    // Mutable only so that the const FindRequest can refill it.
    mutable std::vector<Request> requests_;
};

TEST_F(GleanixRun, WithoutUrlAndFolderShowsUsageAndExitsMinusOne)
{
    const std::string rule(79, '-');
    const std::string usage = rule
        + "\n"
          "指定したＵＲＬに埋め込まれている画像をインターネットからダウンロードします\n"
        + rule
        + "\n"
          ">gleanix Url Path ProxyServer\n"
          " Url         - ダウンロードするUrl(必須)\n"
          " Path        - 保存先のパス(必須)\n"
          " ProxyServer - プロキシサーバーを使用している場合=プロキシサーバー名\n"
          "\n"
          "例 >gleanix http://www.example.com/photo/index.html c:\\images proxy.example.com:8080\n"
        + kPrompt;
    // One argument is as bad as none: the folder is required too, so a URL alone gives the same
    // usage text and status.
    for (const Names& args : { Names {}, Names { server_.Url("/index.html") } }) {
        const ChildResult result = Gleanix(args);
        EXPECT_EQ(result.exitStatus, 255); // -1 as the parent sees it
        EXPECT_EQ(result.out, usage);
    }
    // The second run did name a page on this server, so an empty log proves that the arguments are
    // checked before anything is fetched.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(GleanixRun, DownloadsEveryImageOfThePageOnce)
{
    // The same image appears once relative and once as this absolute URL; both resolve to one
    // address, which must be fetched once.
    const std::string self = server_.Url("/photo/img/a.gif");
    ServePage("/photo/index.html",
        "<html><body background=\"/bg/bg.jpg\">\n"
        "<IMG SRC='img/a.gif'> <img src=\""
            + self
            + "\">\n"
              "<a href='big.jpg'><img src = \"my%20photo.jpg\"></a>\n"
              "<a href=\"page2.html\">next</a> <img src=unquoted.gif>\n"
              "<table><td background='../up.bmp'></td></table> <embed src=\"q.jpg?size=2\">\n"
              "<img src=\"http://other.example/x.gif\"><img src='//other.example/y.gif'>\n"
              "</body></html>\n");
    // What should be fetched, in page order. Left out are the repeated a.gif, the link to
    // page2.html, the unquoted value and the two images on another host. Relative values resolve
    // against /photo/, so ../up.bmp becomes /up.bmp.
    const Names images = { "/bg/bg.jpg", "/photo/img/a.gif", "/photo/big.jpg", "/photo/my%20photo.jpg", "/up.bmp",
        "/photo/q.jpg?size=2" };
    for (const std::string& image : images) {
        ServeImage(image);
    }

    // The fragment must not reach the server: the log below expects plain /photo/index.html.
    const ChildResult result = Gleanix({ server_.Url("/photo/index.html#section"), save_ });

    EXPECT_EQ(result.exitStatus, 0);
    // Saved names are percent-decoded and lose their query: my%20photo.jpg becomes "my photo.jpg"
    // and q.jpg?size=2 becomes q.jpg. The names are listed alphabetically here, not in download
    // order.
    EXPECT_EQ(FolderEntries(save_), (Names { "a.gif", "bg.jpg", "big.jpg", "my photo.jpg", "q.jpg", "up.bmp" }));
    EXPECT_EQ(ReadFile(save_ + "/my photo.jpg"), ImageBytes("/photo/my%20photo.jpg"));
    EXPECT_EQ(ReadFile(save_ + "/q.jpg"), ImageBytes("/photo/q.jpg?size=2"));
    Names urlLines;
    for (const std::string& image : images) {
        // Each address stands on a line of its own; the surrounding newlines keep a match inside a
        // longer line, such as an error message, from counting.
        urlLines.push_back("\n" + server_.Url(image) + "\n");
    }
    EXPECT_TRUE(InOrder(result.out, urlLines)) << result.out;
    EXPECT_TRUE(result.out.ends_with(CountLine(6) + kPrompt)) << result.out;

    Names expectedTargets = images;
    expectedTargets.insert(expectedTargets.begin(), "/photo/index.html");
    EXPECT_EQ(server_.Targets(), expectedTargets); // each once, in order, nothing else
}

TEST_F(GleanixRun, RequestsNameTheAgentAndAskTheServerItself)
{
    ServePage("/index.html", "<img src='a.gif'>");
    ServeImage("/a.gif");

    const ChildResult result = Gleanix({ server_.Url("/index.html"), save_ });

    // A fatal assertion, since the header checks below mean nothing if the run itself failed.
    ASSERT_EQ(result.exitStatus, 0);
    for (const char* target : { "/index.html", "/a.gif" }) {
        const Request* request = FindRequest(target);
        ASSERT_NE(request, nullptr) << target;
        // The log is searched with lower-case header names. at() throws if a header is missing,
        // which also fails the test.
        EXPECT_EQ(request->headers.at("user-agent"), "DownLoad");
        EXPECT_EQ(request->headers.at("cache-control"), "no-cache");
        EXPECT_EQ(request->headers.at("pragma"), "no-cache");
        EXPECT_EQ(request->headers.count("via"), 0u) << "no proxy was asked for";
    }
    // The pointer needs no check here, because the loop above has already left the test if /a.gif
    // was not requested.
    EXPECT_EQ(FindRequest("/a.gif")->headers.at("accept"), "*/*");
    // The image's address is the last needle, so the whole sequence of status lines must have been
    // printed before an occurrence of it.
    EXPECT_TRUE(InOrder(result.out,
        { "サーバへ接続中.\n", "サーバへ接続終了.\n", "要求発行中.\n", "要求発行終了.\n", "サーバの応答を待機中.\n",
            "サーバの応答終了.\n", server_.Url("/a.gif") }))
        << result.out;
    EXPECT_NE(result.out.find("サーバから切断中.\nサーバから切断終了.\n"), std::string::npos);
}

TEST_F(GleanixRun, AnImageThatCannotBeOpenedIsTriedAndNotCounted)
{
    // The missing image comes first, so the other two prove that a failure does not stop the run:
    // three are requested, two are counted.
    ServePage("/index.html", "<img src='gone.gif'><img src='b.gif'><img src='c.jpg'>");
    ServeImage("/b.gif");
    ServeImage("/c.jpg");

    const ChildResult result = Gleanix({ server_.Url("/index.html"), save_ });

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find("OpenUrlError! 404 [" + server_.Url("/gone.gif") + "]\n"), std::string::npos);
    EXPECT_TRUE(result.out.ends_with(CountLine(2) + kPrompt)) << result.out;
    EXPECT_EQ(FolderEntries(save_), (Names { "b.gif", "c.jpg" }));
    EXPECT_EQ(server_.Targets(), (Names { "/index.html", "/gone.gif", "/b.gif", "/c.jpg" }));
}

TEST_F(GleanixRun, ErrorPagesAndBrokenTransfersLeaveEarlierFilesAlone)
{
    ServePage("/index.html", "<img src='error.gif'><img src='broken.gif'>");
    // The error page has a body on purpose: it must not be saved under the image's name.
    server_.Serve("/error.gif", Reply { .status = 500, .body = "<html>Server error</html>" });
    server_.Serve("/broken.gif", Reply { .status = 200, .body = ImageBytes("broken"), .mode = Reply::Mode::CutShort });
    // Files of the same names exist beforehand, so a download that opened its target before
    // knowing the outcome would be caught destroying them.
    WriteFile(save_ + "/error.gif", "earlier error.gif");
    WriteFile(save_ + "/broken.gif", "earlier broken.gif");

    const ChildResult result = Gleanix({ server_.Url("/index.html"), save_ });

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find("OpenUrlError! 500 [" + server_.Url("/error.gif") + "]\n"), std::string::npos);
    // The broken reply has status 200, so the number in this message is not an HTTP status, unlike
    // the 500 above.
    EXPECT_NE(result.out.find("OpenUrlError! 18 [" + server_.Url("/broken.gif") + "]\n"), std::string::npos);
    EXPECT_TRUE(result.out.ends_with(CountLine(0) + kPrompt)) << result.out;
    EXPECT_EQ(ReadFile(save_ + "/error.gif"), "earlier error.gif");
    EXPECT_EQ(ReadFile(save_ + "/broken.gif"), "earlier broken.gif");
    EXPECT_EQ(FolderEntries(save_), (Names { "broken.gif", "error.gif" })); // no temporary files left
}

TEST_F(GleanixRun, APageThatCannotBeOpenedGivesNoImages)
{
    // The error page names an image that the server does have, so scanning the body of a 404 would
    // show up as a request for /a.gif.
    server_.Serve("/missing.html", Reply { .status = 404, .body = "<img src='a.gif'>" });
    ServeImage("/a.gif");
    // The address uses a port picked as free, so that the connection is refused and no HTTP reply
    // exists.
    const std::string refused = "http://127.0.0.1:" + std::to_string(test::FreePort()) + "/index.html";
    // In the last case, cutting off the fragment leaves an empty address, hence the empty brackets
    // in the message.
    const std::pair<std::string, std::string> cases[] = {
        { server_.Url("/missing.html"), "OpenUrlError! 404 [" + server_.Url("/missing.html") + "]\n" },
        { refused, "OpenUrlError! 7 [" + refused + "]\n" },
        { "#nothing-but-a-fragment", "OpenUrlError! 3 []\n" },
    };
    for (const auto& [url, error] : cases) {
        const ChildResult result = Gleanix({ url, save_ });
        EXPECT_EQ(result.exitStatus, 0) << url;
        EXPECT_NE(result.out.find(error), std::string::npos) << result.out;
        EXPECT_TRUE(result.out.ends_with(CountLine(0) + kPrompt)) << result.out;
    }
    EXPECT_TRUE(FolderEntries(save_).empty());
    // Only the first case reaches the server, and its image is never asked for.
    EXPECT_EQ(server_.Targets(), Names { "/missing.html" });
}

TEST_F(GleanixRun, SavedNamesNeverLeaveTheFolder)
{
    // %2F is a slash and %5C a backslash. Decoded, the first name reads a/../../evil.gif, which
    // would climb out of the save folder if it were appended to the path as it is. Only the part
    // behind the last separator of either kind may remain: evil.gif and evil2.gif.
    ServePage("/photo/index.html", "<img src='a%2F..%2F..%2Fevil.gif'><img src='..%5C..%5Cevil2.gif'>");
    // The server is asked with the escapes intact; they are decoded for the file name only.
    ServeImage("/photo/a%2F..%2F..%2Fevil.gif");
    ServeImage("/photo/..%5C..%5Cevil2.gif");

    const ChildResult result = Gleanix({ server_.Url("/photo/index.html"), save_ });

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.out.ends_with(CountLine(2) + kPrompt)) << result.out;
    EXPECT_EQ(FolderEntries(save_), (Names { "evil.gif", "evil2.gif" }));
    // The parent folder holds nothing but the save folder, so neither file landed one level up.
    EXPECT_EQ(FolderEntries(work_.Path()), Names { "save" });
}

TEST_F(GleanixRun, AFolderThatTakesNoFileIsReported)
{
    ServePage("/index.html", "<img src='a.gif'>");
    ServeImage("/a.gif");
    // Never created: the program has to report the folder and not make it. The page still loads,
    // so the exit status stays 0.
    const std::string missing = work_ / "missing";

    const ChildResult result = Gleanix({ server_.Url("/index.html"), missing });

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find("OpenFileError! [" + missing + "/a.gif]\n"), std::string::npos) << result.out;
    EXPECT_TRUE(result.out.ends_with(CountLine(0) + kPrompt)) << result.out;
}

TEST_F(GleanixRun, AWriteErrorKeepsTheEarlierFileAndIsNotCounted)
{
    ServePage("/index.html", "<img src='a.gif'>");
    ServeImage("/a.gif");
    WriteFile(save_ + "/a.gif", "earlier");
    ChildOptions options;
    // The body is 11 + 6 + 3000 = 3017 bytes, so the limit strikes in the middle of the image.
    options.fileSizeLimit = 100; // the disk is "full" after 100 bytes

    const ChildResult result = Gleanix({ server_.Url("/index.html"), save_ }, options);

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(InOrder(result.out, { server_.Url("/a.gif") + "\n", "\nWrite Error!\n" })) << result.out;
    EXPECT_TRUE(result.out.ends_with(CountLine(0) + kPrompt)) << result.out;
    EXPECT_EQ(ReadFile(save_ + "/a.gif"), "earlier");
    // A partly written file must be removed as well, or it would be listed beside a.gif.
    EXPECT_EQ(FolderEntries(save_), Names { "a.gif" });
}

TEST_F(GleanixRun, FollowsRedirectsAndResolvesAgainstTheNewPage)
{
    server_.Serve("/old.html", Reply { .status = 301, .headers = { "Location: /new/index.html" } });
    // Only /new/a.gif is served. Resolved against the requested /old.html, the value would give
    // /a.gif, a 404, and the count would be 0 instead of 1.
    ServePage("/new/index.html", "<img src='a.gif'>");
    ServeImage("/new/a.gif");

    const ChildResult result = Gleanix({ server_.Url("/old.html"), save_ });

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find("自動リダイレクトによる要求の転送中.\n"), std::string::npos) << result.out;
    EXPECT_TRUE(result.out.ends_with(CountLine(1) + kPrompt)) << result.out;
    EXPECT_EQ(FolderEntries(save_), Names { "a.gif" });
}

TEST_F(GleanixRun, ImagesBeyondAThousandAreReported)
{
    std::string html;
    // Names run from i0.gif to i1000.gif. The first thousand, up to i999.gif, fill the list, and
    // i1000.gif is the one that gets reported.
    for (int i = 0; i < 1001; ++i) {
        html += "<img src='i" + std::to_string(i) + ".gif'>\n";
    }
    ServePage("/index.html", html); // no image is served: each is a quick 404

    const ChildResult result = Gleanix({ server_.Url("/index.html"), save_ });

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find("ファイル数が1000を超えたのでi1000.gifはダウンロード出来ません\n"), std::string::npos);
    EXPECT_EQ(server_.Targets().size(), 1001u); // the page and a thousand images
    EXPECT_TRUE(result.out.ends_with(CountLine(0) + kPrompt));
}

TEST_F(GleanixRun, AStalledImageTimesOutAndTheRunGoesOn)
{
    // The stalled image comes first, so b.gif can only be saved if the program gives up waiting by
    // itself. The test passes no time limit of its own.
    ServePage("/index.html", "<img src='stall.gif'><img src='b.gif'>");
    server_.Serve("/stall.gif", Reply { .status = 200, .mode = Reply::Mode::Stall });
    ServeImage("/b.gif");

    const ChildResult result = Gleanix({ server_.Url("/index.html"), save_ });

    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find("OpenUrlError! 28 [" + server_.Url("/stall.gif") + "]\n"), std::string::npos);
    EXPECT_TRUE(result.out.ends_with(CountLine(1) + kPrompt)) << result.out;
    EXPECT_EQ(FolderEntries(save_), Names { "b.gif" });
}

TEST_F(GleanixRun, AProxyCarriesTheRequestsExceptForLocalNames)
{
    test::TinyProxy proxy(work_.Path().string());
    if (!proxy.Running()) {
        GTEST_SKIP() << "tinyproxy is not installed or did not start";
    }
    ServePage("/index.html", "<img src='a.gif'>");
    ServeImage("/a.gif");

    // The proxy adds a Via header to what it forwards, which is how the server's log tells proxied
    // requests from direct ones.
    const ChildResult viaProxy = Gleanix({ server_.Url("/index.html"), save_, proxy.Address() });
    // Fatal, because the header checks below need both requests in the log.
    ASSERT_TRUE(viaProxy.out.ends_with(CountLine(1) + kPrompt)) << viaProxy.out;
    for (const char* target : { "/index.html", "/a.gif" }) {
        const Request* request = FindRequest(target);
        ASSERT_NE(request, nullptr);
        ASSERT_EQ(request->headers.count("via"), 1u) << target;
        EXPECT_NE(request->headers.at("via").find("tinyproxy"), std::string::npos) << target;
    }

    // Nothing listens at the proxy given here, so only a direct request succeeds.
    const std::string deadProxy = "127.0.0.1:" + std::to_string(test::FreePort());
    // Spelt with localhost instead of taken from Url(), whose addresses went through the proxy in
    // the first run: the exemption goes by the name of the host.
    const std::string local = "http://localhost:" + std::to_string(server_.Port()) + "/index.html";
    const ChildResult direct = Gleanix({ local, save_, deadProxy });
    EXPECT_TRUE(direct.out.ends_with(CountLine(1) + kPrompt)) << direct.out;
    // The log still holds the first run's requests, so only the last entry is sure to belong to
    // this run.
    EXPECT_EQ(server_.Requests().back().headers.count("via"), 0u);
}

TEST_F(GleanixRun, WithoutANetworkOnlyLoopbackIsTried)
{
    // Making a network namespace takes rights that not every machine grants, so a harmless command
    // tries it first.
    if (test::RunChild({ "/usr/bin/unshare", "-n", "/bin/true" }).exitStatus != 0) {
        GTEST_SKIP() << "no network namespace can be made here";
    }
    const std::string gleanix = GLEANIX_BIN;
    const ChildResult offline = test::RunChild({ "/usr/bin/unshare", "-n", gleanix, "http://www.example.com/", save_ });
    // An exit status keeps only the low eight bits, so -9 arrives as 256 - 9 = 247.
    EXPECT_EQ(offline.exitStatus, 247); // -9 as the parent sees it
    // The whole output is compared: no usage text, status line or count may appear when the run
    // ends this early.
    EXPECT_EQ(offline.out, "\nConnectError! インターネットに接続できません！\n" + kPrompt);

    // The new namespace has its own loopback, where the test server cannot be reached. The attempt
    // fails, but as an ordinary page error with status 0, which shows that the network check let
    // it through.
    const ChildResult loopback = test::RunChild({ "/usr/bin/unshare", "-n", gleanix, "http://127.0.0.1:9/", save_ });
    EXPECT_EQ(loopback.exitStatus, 0);
    EXPECT_NE(loopback.out.find("OpenUrlError! 7 [http://127.0.0.1:9/]"), std::string::npos) << loopback.out;
}

TEST_F(GleanixRun, TheKeyWaitEndsAtOnceWithoutATerminal)
{
    ChildOptions options;
    // A read from this pipe would block for good, so a program that waited for a key here would
    // hang. Running without arguments is the shortest way to the prompt.
    options.input = ChildOptions::Input::OpenPipe; // not at its end, but no terminal either
    EXPECT_EQ(Gleanix({}, options).exitStatus, 255);
}

TEST_F(GleanixRun, OnATerminalOneUnechoedKeyEndsTheWait)
{
    // O_NOCTTY keeps the terminal from becoming the test's controlling one, and O_CLOEXEC keeps
    // the master side out of the child.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    // The slave side can be opened only after grantpt and unlockpt, so both come before the child
    // starts.
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    ChildOptions options;
    options.input = ChildOptions::Input::Terminal;
    options.ptySlave = ::ptsname(master);
    int out = -1;
    const int pid = test::StartChild({ GLEANIX_BIN }, options, out);

    // The terminal's settings are shared by both sides: wait until gleanix
    // has switched it to single unechoed keys.
    bool raw = false;
    // Polls for at most 400 x 25 ms = 10 seconds. Both flags must be off; a key sent earlier could
    // still be echoed and spoil the last check.
    for (int attempt = 0; attempt < 400 && !raw; ++attempt) {
        termios settings {};
        raw = ::tcgetattr(master, &settings) == 0 && !(settings.c_lflag & (ICANON | ECHO));
        if (!raw) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }
    int status = 0;
    EXPECT_TRUE(raw);
    // With WNOHANG, 0 means that the child is still running; its process id would mean that it had
    // already ended.
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "gleanix must wait for the key";

    ASSERT_EQ(::write(master, "k", 1), 1);
    std::string printed;
    // Waits for the end first: the settings checked below are restored only when the wait is over.
    EXPECT_EQ(test::FinishChild(pid, out, printed), 255);
    EXPECT_TRUE(printed.ends_with(kPrompt));

    termios settings {};
    ASSERT_EQ(::tcgetattr(master, &settings), 0);
    EXPECT_TRUE(settings.c_lflag & ECHO) << "the terminal's settings are given back";
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    char echoed[16];
    // The master is non-blocking by now, so with nothing to read this returns at once with -1. The
    // program's output goes to a separate descriptor, so any byte found here would be an echo.
    EXPECT_LE(::read(master, echoed, sizeof echoed), 0) << "the key is not echoed";
    ::close(master);
}

} // namespace
} // namespace gleanix
