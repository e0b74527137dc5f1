// The update service's HTTP transfers on libcurl against a server on the loopback interface:
// what a request says, which answers count, progress, cancelling, and servers that stall.

#include "LoopbackHttpServer.h"

#include "support/TempDir.h"
#include "update/HttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <thread>

namespace clavora::test {

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Repeats a..z, so byte i is 'a' + i % 26 and a missing or misplaced chunk shows up in the
// comparison.
std::string Body(size_t size)
{
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>('a' + i % 26);
    return body;
}

TEST(HttpClient, RequestsNameTheClientAndRefuseCaches)
{
    LoopbackHttpServer server;
    server.Serve("/software/version", { 200, "1.2.3\n" });
    HttpClient client;
    std::string text;
    EXPECT_EQ(client.GetText(server.Url("/software/version"), text), HttpResult::Complete);
    EXPECT_EQ(text, "1.2.3\n");
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Each header is matched together with its surrounding CRLFs, so it must be a whole header
    // line, not part of one.
    EXPECT_THAT(requests[0], HasSubstr("GET /software/version HTTP/1.1\r\n"));
    EXPECT_THAT(requests[0], HasSubstr("\r\nUser-Agent: IIC2.0/PC 5.5.0000\r\n"));
    EXPECT_THAT(requests[0], HasSubstr("\r\nAccept: */*\r\n"));
    EXPECT_THAT(requests[0], HasSubstr("\r\nPragma: no-cache\r\n"));
    EXPECT_THAT(requests[0], HasSubstr("\r\nCache-Control: no-cache\r\n"));
}

TEST(HttpClient, WhichAnswersGiveAText)
{
    LoopbackHttpServer server;
    server.Serve("/text", { 200, "2.0" });
    server.Serve("/moved", { 302, "", { "Location: /text" } });
    server.Serve("/loop", { 302, "", { "Location: /loop" } });
    server.Serve("/to-file", { 302, "", { "Location: file:///etc/hostname" } });
    server.Serve("/error", { 500, "2.0" });
    // 70 KiB bodies are rejected as text whether or not a Content-Length is announced.
    server.Serve("/huge", { 200, std::string(70 * 1024, '1') });
    server.Serve("/huge-unsized", { 200, std::string(70 * 1024, '1'), {}, false });
    server.Serve("/unsized", { 200, "3.0", {}, false });
    struct Case {
        const char* path;
        HttpResult result;
        const char* text;
    } cases[] = {
        { "/text", HttpResult::Complete, "2.0" },
        { "/moved", HttpResult::Complete, "2.0" },
        { "/unsized", HttpResult::Complete, "3.0" },
        { "/missing", HttpResult::Failed, "" },  // a 404 page is no version
        { "/error", HttpResult::Failed, "" },
        { "/loop", HttpResult::Failed, "" },     // redirects end
        { "/to-file", HttpResult::Failed, "" },  // only http and https
        { "/huge", HttpResult::Failed, "" },
        { "/huge-unsized", HttpResult::Failed, "" },
    };
    HttpClient client;
    for (const Case& c : cases) {
        // Starting from "old" and expecting "" checks that a failed GetText clears the output
        // text.
        std::string text = "old";
        EXPECT_EQ(client.GetText(server.Url(c.path), text), c.result) << c.path;
        EXPECT_EQ(text, c.text) << c.path;
    }
    // The loop was followed a few times, not for ever.
    size_t loops = 0;
    for (const std::string& request : server.Requests())
        loops += request.starts_with("GET /loop ") ? 1 : 0;
    // Six requests reach /loop in total, so the redirect loop is abandoned after a bounded number
    // of hops.
    EXPECT_EQ(loops, 6u);
}

TEST(HttpClient, NoServerIsAFailure)
{
    std::string url;
    {
        // The server is destroyed at the end of this block, so the URL names a loopback port that
        // no longer listens.
        LoopbackHttpServer gone;
        url = gone.Url("/version");
    }
    HttpClient client;
    std::string text;
    EXPECT_EQ(client.GetText(url, text), HttpResult::Failed);
    EXPECT_EQ(client.GetText("not a url", text), HttpResult::Failed);
}

TEST(HttpClient, DownloadWritesTheFileAndReportsProgress)
{
    LoopbackHttpServer server;
    const std::string body = Body(25000);
    server.Serve("/a.zip", { 200, body });
    server.Serve("/unsized.zip", { 200, body, {}, false });
    TempDir dir;
    // An older file at the target path is overwritten by the download.
    const std::string path = dir.Write("a.zip", "an older download");
    HttpClient client;
    std::vector<int> progress;
    const auto record = [&](int percent) { progress.push_back(percent); };

    EXPECT_EQ(client.Download(server.Url("/a.zip"), path, record), HttpResult::Complete);
    EXPECT_EQ(ReadFileBytes(path), body);
    // The same sequence DownloadProgress reports for a 25000-byte download with a known size.
    EXPECT_THAT(progress, ElementsAre(0, 2, 8, 10, 55, 100, 145, 100));

    progress.clear();
    EXPECT_EQ(client.Download(server.Url("/unsized.zip"), path, record), HttpResult::Complete);
    EXPECT_EQ(ReadFileBytes(path), body);
    // Without a Content-Length, no size stage or block reports appear: only 0, 2, 8 and the final
    // 100.
    EXPECT_THAT(progress, ElementsAre(0, 2, 8, 100));
}

TEST(HttpClient, FailedDownloadLeavesNoFile)
{
    LoopbackHttpServer server;
    server.Serve("/big.zip", { 200, Body(4096) });
    TempDir dir;
    const std::string path = dir.Write("a.zip", "an older download");
    HttpClient client;
    // A failed download removes even a file that existed at the path beforehand.
    EXPECT_EQ(client.Download(server.Url("/missing.zip"), path, {}), HttpResult::Failed);
    EXPECT_FALSE(std::filesystem::exists(path));
    HttpLimits limits;
    // The limit of 1000 bytes is below the 4096-byte body, so the transfer fails partway.
    limits.maxDownloadBytes = 1000;
    HttpClient limited(limits);
    EXPECT_EQ(limited.Download(server.Url("/big.zip"), path, {}), HttpResult::Failed);
    EXPECT_FALSE(std::filesystem::exists(path));
    // A file that cannot be made.
    EXPECT_EQ(client.Download(server.Url("/big.zip"), dir.File("no/such/folder/a.zip"), {}), HttpResult::Failed);
}

TEST(HttpClient, CancelEndsTheTransferAfterItsBlockAndStopsLaterOnes)
{
    LoopbackHttpServer server;
    HttpReply reply { 200, Body(50000) };
    // The server sends 20480 body bytes, then holds the rest until Release.
    reply.holdAfter = 20480;
    server.Serve("/a.zip", reply);
    TempDir dir;
    const std::string path = dir.File("a.zip");
    HttpClient client;
    std::promise<void> twoBlocks;
    auto result = std::async(std::launch::async, [&] {
        return client.Download(server.Url("/a.zip"), path, [&, told = false](int percent) mutable {
            // The first report in 46..100 signals the test; told ensures set_value runs only once,
            // since a second call would throw std::future_error.
            if (percent >= 46 && percent <= 100 && !std::exchange(told, true))
                twoBlocks.set_value();
        });
    });
    // Waiting here makes Cancel land while the transfer is blocked on the held-back body.
    twoBlocks.get_future().wait();
    // The server holds the rest back: the transfer ends while nothing arrives.
    client.Cancel();
    EXPECT_EQ(result.get(), HttpResult::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(path));
    std::string text;
    // Cancelling stays in effect on this client: a later request returns Cancelled too.
    EXPECT_EQ(client.GetText(server.Url("/a.zip"), text), HttpResult::Cancelled);
    // Lets the server thread send the held remainder and go back to accepting.
    server.Release();
}

// One server never answers and the other stops after its head; the 1-second stall limit and 1500
// ms text timeout make both end as Failed instead of blocking.
TEST(HttpClient, AServerThatStallsCannotHoldTheTransfer)
{
    LoopbackHttpServer silentServer;
    HttpReply silent;
    silent.silent = true;
    silentServer.Serve("/version", silent);
    LoopbackHttpServer stallingServer;
    HttpReply stalled { 200, Body(30000) };
    stalled.holdAfter = 0; // the answer starts, then nothing more comes
    stallingServer.Serve("/a.zip", stalled);
    HttpLimits limits;
    limits.stallSeconds = 1;
    limits.textTimeoutMs = 1500;
    HttpClient client(limits);
    TempDir dir;
    std::string text;
    EXPECT_EQ(client.GetText(silentServer.Url("/version"), text), HttpResult::Failed);
    EXPECT_EQ(client.Download(stallingServer.Url("/a.zip"), dir.File("a.zip"), {}), HttpResult::Failed);
    // A stalled download leaves no partial file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.zip")));
}

} // namespace

} // namespace clavora::test
