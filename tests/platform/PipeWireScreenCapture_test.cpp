// The screen cast's PipeWire stream read against a private PipeWire daemon and a stream the
// test produces; and the whole portal path, with a fake portal handing out that daemon.

#include "platform/PipeWireScreenCapture.h"
#include "platform/PortalScreenCapture.h"

#include "FakePortal.h"
#include "PrivateBus.h"
#include "PrivatePipeWire.h"
#include "VideoProducer.h"

#include <gtest/gtest.h>
#include <spa/param/video/raw.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace clavora {
namespace {

using test::PrivatePipeWire;
using test::VideoProducer;
using namespace std::chrono_literals;

// Grab gives each pixel as 0x00RRGGBB with the top byte cleared: BGRx blue bytes FF 00 00 12 read
// back as 0x0000FF, whatever the padding or alpha byte held.
constexpr uint32_t kBlue = 0x0000FF, kGreen = 0x00FF00;
// Stride is in bytes here: 320 * 4 + 64 = 1344 per row.
constexpr int kWidth = 320, kHeight = 180;
// Rows with padding after the pixels, which must never be read as pixels.
constexpr int kStride = kWidth * 4 + 64;

// Links the producer to our stream once the stream's node is there, while `opening` waits.
template <typename T> T LinkWhileOpening(const PrivatePipeWire& daemon, std::future<T>& opening)
{
    // Linking is retried every 50 ms, since the stream's node may not exist yet; after ten seconds
    // the loop stops and get waits for Open to finish on its own.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    bool linked = false;
    while (opening.wait_for(50ms) != std::future_status::ready && std::chrono::steady_clock::now() < deadline) {
        if (!linked)
            linked = daemon.Link(VideoProducer::kNodeName, PipeWireScreenCapture::kNodeName);
    }
    return opening.get();
}

// The picture's left and right halves as Grab gives them, checked on every row.
void ExpectHalves(const ScreenPixels& screen, uint32_t left, uint32_t right)
{
    // ASSERT in a void helper returns only from this helper; the calling test goes on.
    ASSERT_EQ(screen.width, kWidth);
    ASSERT_EQ(screen.height, kHeight);
    ASSERT_GE(screen.stride, kWidth);
    // Samples rows 0, 30, ..., 150 (180 / 6 = 30) at columns 0, 159, 160 and 319, the pixels on
    // each side of the middle and at both edges.
    for (int y = 0; y < kHeight; y += kHeight / 6) {
        // screen.stride counts uint32 pixels, so the row padding is stepped over and never read.
        const uint32_t* row = screen.pixels + static_cast<size_t>(y) * screen.stride;
        EXPECT_EQ(row[0], left) << "row " << y;
        EXPECT_EQ(row[kWidth / 2 - 1], left) << "row " << y;
        EXPECT_EQ(row[kWidth / 2], right) << "row " << y;
        EXPECT_EQ(row[kWidth - 1], right) << "row " << y;
    }
}

class PipeWireScreenCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_daemon.IsRunning())
            GTEST_SKIP() << "pipewire could not be started on this machine";
    }

    PrivatePipeWire m_daemon;
};

TEST_F(PipeWireScreenCaptureTest, EachFormatGivesBlueLeftAndGreenRight)
{
    struct Case {
        uint32_t format;
        const char* name;
        uint8_t blue[4];
        uint8_t green[4];
    };
    // The fourth byte is 0x12, 0x34, 0x80 or 0xFF, never zero, so the expected colours only match
    // when Grab drops it for every format.
    const Case cases[] {
        { SPA_VIDEO_FORMAT_BGRx, "BGRx", { 0xFF, 0, 0, 0x12 }, { 0, 0xFF, 0, 0x34 } },
        { SPA_VIDEO_FORMAT_RGBx, "RGBx", { 0, 0, 0xFF, 0x12 }, { 0, 0xFF, 0, 0x34 } },
        { SPA_VIDEO_FORMAT_BGRA, "BGRA", { 0xFF, 0, 0, 0x80 }, { 0, 0xFF, 0, 0xFF } },
        { SPA_VIDEO_FORMAT_RGBA, "RGBA", { 0, 0, 0xFF, 0x80 }, { 0, 0xFF, 0, 0xFF } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoProducer producer(m_daemon.Connect(), test::HalvesPicture(c.format, kWidth, kHeight, kStride, c.blue, c.green), 60);
        const uint32_t node = producer.WaitForNode();
        ASSERT_NE(node, 0u);
        // Open waits for a first frame, which comes only once the test links the producer, so it
        // runs on another thread; the future is read before the locals it captures by reference go
        // away.
        auto opening = std::async(std::launch::async,
            [&] { return PipeWireScreenCapture::Open(m_daemon.Connect(), node, nullptr); });
        std::unique_ptr<PipeWireScreenCapture> capture = LinkWhileOpening(m_daemon, opening);
        ASSERT_TRUE(capture) << "no frame came";
        ScreenPixels screen;
        ASSERT_TRUE(capture->Grab(screen));
        ExpectHalves(screen, kBlue, kGreen);
        // Later grabs keep giving whole frames.
        std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(capture->Grab(screen));
        ExpectHalves(screen, kBlue, kGreen);
    }
}

TEST_F(PipeWireScreenCaptureTest, AStreamThatGoesAwayIsNoLongerRead)
{
    const uint8_t blue[4] { 0xFF, 0, 0, 0 }, green[4] { 0, 0xFF, 0, 0 };
    auto producer = std::make_unique<VideoProducer>(
        m_daemon.Connect(), test::HalvesPicture(SPA_VIDEO_FORMAT_BGRx, kWidth, kHeight, kStride, blue, green), 60);
    const uint32_t node = producer->WaitForNode();
    auto opening = std::async(
        std::launch::async, [&] { return PipeWireScreenCapture::Open(m_daemon.Connect(), node, nullptr); });
    std::unique_ptr<PipeWireScreenCapture> capture = LinkWhileOpening(m_daemon, opening);
    ASSERT_TRUE(capture);
    ScreenPixels screen;
    ASSERT_TRUE(capture->Grab(screen));
    // Destroying the producer ends the stream; Grab gets up to five seconds to start failing.
    producer.reset();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (capture->Grab(screen) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(capture->Grab(screen));
}

TEST_F(PipeWireScreenCaptureTest, OpeningGivesUpWhenToldOrWithoutAStream)
{
    // Nobody links a stream to ours: no frame comes until the caller gives up.
    std::atomic<bool> giveUp { false };
    auto opening = std::async(std::launch::async, [&] {
        // Node 12345 belongs to no producer here, so Open can only end through the give-up
        // callback, which turns true after 200 ms; two seconds is its limit to notice.
        return PipeWireScreenCapture::Open(m_daemon.Connect(), 12345, [&giveUp] { return giveUp.load(); });
    });
    std::this_thread::sleep_for(200ms);
    giveUp.store(true);
    ASSERT_EQ(opening.wait_for(2s), std::future_status::ready);
    EXPECT_FALSE(opening.get());
    // No connection at all.
    EXPECT_FALSE(PipeWireScreenCapture::Open(UniqueFd(), 1, nullptr));
}

TEST_F(PipeWireScreenCaptureTest, ThePortalsStreamIsReadUntilTheDesktopEndsTheSession)
{
    test::PrivateBus bus(test::PrivateBus::Services::None);
    ASSERT_FALSE(bus.Address().empty());
    const uint8_t blue[4] { 0xFF, 0, 0, 0 }, green[4] { 0, 0xFF, 0, 0 };
    VideoProducer producer(
        m_daemon.Connect(), test::HalvesPicture(SPA_VIDEO_FORMAT_BGRx, kWidth, kHeight, kStride, blue, green), 60);
    test::FakePortal portal(bus.Address(), 0, 4);
    UniqueFd remote = m_daemon.Connect();
    test::FakePortal::CastAnswer answer;
    answer.node = producer.WaitForNode();
    answer.width = kWidth;
    answer.height = kHeight;
    answer.restoreToken = "grant-2";
    answer.remote = remote.Get();
    portal.SetCastAnswer(answer);

    std::string saved;
    // The stored grant is "grant-1"; the save callback records what the capture hands back.
    const PortalScreenCapture::TokenStore tokens { [] { return std::string("grant-1"); },
        [&saved](const std::string& token) { saved = token; } };
    auto opening = std::async(std::launch::async, [&] { return PortalScreenCapture::Open(bus.Address(), tokens, nullptr); });
    CaptureOpening opened = LinkWhileOpening(m_daemon, opening);
    ASSERT_TRUE(opened.capture);
    // Index 1 is the second cast call, SelectSources, which must carry the stored token.
    EXPECT_EQ(saved, "grant-2") << "the next start would ask again";
    EXPECT_EQ(portal.CastCalls().at(1).restoreToken, "grant-1");
    ScreenPixels screen;
    ASSERT_TRUE(opened.capture->Grab(screen));
    ExpectHalves(screen, kBlue, kGreen);
    EXPECT_FALSE(opened.capture->IsStopped());

    // After the session closes, Grab must start failing within five seconds and IsStopped must say
    // so.
    portal.CloseSession();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (opened.capture->Grab(screen) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(opened.capture->Grab(screen));
    EXPECT_TRUE(opened.capture->IsStopped()) << "opening again would ask the user again";
}

TEST(PortalScreenCapture, OnlyAPortalNeverAskedIsTriedAgainOnItsOwn)
{
    test::PrivateBus bus(test::PrivateBus::Services::None);
    ASSERT_FALSE(bus.Address().empty());
    const PortalScreenCapture::TokenStore tokens;
    // With no portal on the bus, nothing is refused or final, so a caller may try again.
    CaptureOpening none = PortalScreenCapture::Open(bus.Address(), tokens, nullptr);
    EXPECT_FALSE(none.capture);
    EXPECT_FALSE(none.refused);
    EXPECT_FALSE(none.final);

    test::FakePortal portal(bus.Address(), 0, 4);
    // Response 1 counts as a refusal and 2 does not, yet both are final: trying again would ask
    // the user again.
    for (const int response : { 1, 2 }) {
        SCOPED_TRACE(response);
        test::FakePortal::CastAnswer answer;
        answer.startResponse = response;
        portal.SetCastAnswer(answer);
        CaptureOpening opening = PortalScreenCapture::Open(bus.Address(), tokens, nullptr);
        EXPECT_FALSE(opening.capture);
        EXPECT_EQ(opening.refused, response == 1);
        EXPECT_TRUE(opening.final);
    }
    // Granted, but the stream cannot be read (the fake hands out /dev/null as the remote).
    portal.SetCastAnswer({});
    CaptureOpening unread = PortalScreenCapture::Open(bus.Address(), tokens, nullptr);
    EXPECT_FALSE(unread.capture);
    EXPECT_FALSE(unread.refused);
    EXPECT_TRUE(unread.final);
}

} // namespace
} // namespace clavora
