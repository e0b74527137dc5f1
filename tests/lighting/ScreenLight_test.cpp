// The screen light: the area reduction, the grid's rules, the sampling thread's pacing and the
// streaming step reading the grid. The screen is a picture the test paints.

#include "description/KeyboardModel.h"
#include "lighting/music/MusicEffect.h"
#include "lighting/music/StreamingStep.h"
#include "lighting/screen/AreaReduction.h"
#include "lighting/screen/ScreenChangeCheck.h"
#include "lighting/screen/ScreenLight.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <utility>
#include <thread>
#include <vector>

namespace clavora::screen {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF; // as the screen holds them

// A screen of `width` × `height` whose left part up to `split` is `left` and the rest `right`.
std::vector<uint32_t> Halves(int width, int height, int split, uint32_t left, uint32_t right)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = x < split ? left : right;
    return pixels;
}

class StillScreen final : public ScreenCapture {
public:
    StillScreen(std::vector<uint32_t> pixels, int width, int height, std::atomic<int>& open)
        : m_pixels(std::move(pixels)), m_width(width), m_height(height), m_open(open)
    {
        ++m_open;
    }
    ~StillScreen() override { --m_open; }
    bool Grab(ScreenPixels& out) override
    {
        out = { m_pixels.data(), m_width, m_height, m_width };
        return true;
    }

private:
    std::vector<uint32_t> m_pixels;
    int m_width, m_height;
    std::atomic<int>& m_open;
};

TEST(AreaReduction, EachPixelIsTheMeanOfItsBox)
{
    // 1920 × 1080, left half blue: 480 × 270 and then 18 × 6 keep the halves apart, and the
    // column across the border at 960 mixes them by the share each has of its box.
    const std::vector<uint32_t> screen = Halves(1920, 1080, 960, kBlue, kGreen);
    std::vector<uint32_t> reduced(480 * 270), sample(18 * 6);
    ReduceByArea({ screen.data(), 1920, 1080, 1920 }, 480, 270, reduced.data());
    EXPECT_EQ(reduced[239], kBlue);
    EXPECT_EQ(reduced[240], kGreen);
    EXPECT_EQ(reduced[269 * 480 + 479], kGreen);
    ReduceByArea({ reduced.data(), 480, 270, 480 }, 18, 6, sample.data());
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(sample[y * 18 + 0], kBlue);
        EXPECT_EQ(sample[y * 18 + 8], kBlue);
        EXPECT_EQ(sample[y * 18 + 9], kGreen);
        EXPECT_EQ(sample[y * 18 + 17], kGreen);
    }
    // 480 columns into 18: column 1 spans 26-52; a border at 39 splits it 13 : 14.
    const std::vector<uint32_t> split = Halves(480, 270, 39, 0x0000FE, 0);
    ReduceByArea({ split.data(), 480, 270, 480 }, 18, 6, sample.data());
    EXPECT_EQ(sample[1], (0xFEu * 13 + 13) / 27);
}

TEST(AreaReduction, ARowStrideAndTooSmallAScreen)
{
    // The stride's padding is never read.
    std::vector<uint32_t> padded { 0x101010, 0x303030, 0xFFFFFF, 0x505050, 0x707070, 0xFFFFFF };
    uint32_t out = 1;
    ReduceByArea({ padded.data(), 2, 2, 3 }, 1, 1, &out);
    EXPECT_EQ(out, 0x404040u);
    // A screen smaller than the picture asked for gives black, not a read past its end.
    std::vector<uint32_t> tiny(4, kRed), big(18 * 6, 1);
    ReduceByArea({ tiny.data(), 2, 2, 2 }, 18, 6, big.data());
    EXPECT_EQ(big, std::vector<uint32_t>(18 * 6, 0));
}

TEST(ScreenGrid, CellsTakeTheSampleWithRedAndBlueSwapped)
{
    ScreenGrid grid;
    grid.SetSize(18, 6);
    const std::vector<uint32_t> red(18 * 6, kRed);
    grid.Fill(red.data());
    for (int x = 0; x < 18; ++x)
        for (int y = 0; y < 6; ++y)
            EXPECT_EQ(grid.Colour(x, y), 0x0000FFu) << x << "," << y;
    EXPECT_EQ(grid.Colour(18, 0), 0u);
    EXPECT_EQ(grid.Colour(-1, 0), 0u);
}

TEST(ScreenGrid, CellsPastTheSampleRepeatTheLastColourRead)
{
    // Every sample pixel its own colour: x in the low byte, y in the next.
    std::vector<uint32_t> sample(18 * 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 18; ++x)
            sample[y * 18 + x] = static_cast<uint32_t>(y << 8 | x);
    const auto bgr = [](int x, int y) { return static_cast<uint32_t>(x << 16 | y << 8); };
    ScreenGrid grid;
    grid.SetSize(21, 8);
    grid.Fill(sample.data());
    EXPECT_EQ(grid.Colour(3, 2), bgr(3, 2));
    // Rows 6 and 7 of a column repeat its row 5; columns 18-20 the last pixel, (17, 5).
    EXPECT_EQ(grid.Colour(4, 6), bgr(4, 5));
    EXPECT_EQ(grid.Colour(4, 7), bgr(4, 5));
    for (int x = 18; x < 21; ++x)
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(grid.Colour(x, y), bgr(17, 5)) << x << "," << y;
    // The key grid holds 32 columns and 8 rows at most.
    grid.SetSize(40, 12);
    EXPECT_EQ(grid.Columns(), 32);
    EXPECT_EQ(grid.Rows(), 8);
}

TEST(ScreenChangeCheck, AStillScreenIsSeenAsSuchAndAnyChangeWithinEightPasses)
{
    std::vector<uint32_t> pixels = Halves(64, 40, 32, kBlue, kGreen);
    const ScreenPixels screen { pixels.data(), 64, 40, 64 };
    ScreenChangeCheck check;
    for (int pass = 0; pass < ScreenChangeCheck::kPhases; ++pass)
        EXPECT_TRUE(check.Changed(screen)) << "rows never read before, pass " << pass;
    for (int pass = 0; pass < 2 * ScreenChangeCheck::kPhases; ++pass)
        EXPECT_FALSE(check.Changed(screen)) << pass;
    // One pixel in any row is seen by exactly one of the next eight passes.
    for (int row : { 0, 13, 39 }) {
        pixels[static_cast<size_t>(row) * 64 + 50] ^= 0x000100;
        int seen = 0;
        for (int pass = 0; pass < ScreenChangeCheck::kPhases; ++pass)
            seen += check.Changed(screen) ? 1 : 0;
        EXPECT_EQ(seen, 1) << "row " << row;
    }
    // Another size reads as changed, whatever the pixels.
    EXPECT_TRUE(check.Changed({ pixels.data(), 64, 39, 64 }));
}

TEST(ScreenLight, SamplesOnlyWhileEnabledAndLetsTheScreenGoWhenNot)
{
    std::atomic<int> open { 0 };
    ScreenLight light(
        [&open](const GiveUp&) {
            return CaptureOpening { std::make_unique<StillScreen>(Halves(1920, 1080, 960, kRed, kRed), 1920, 1080, open) };
        },
        SampleTiming { 5ms, 1000ms });
    light.SetUp(18, 6);
    // Disabled: nothing opened or sampled, and the thread sleeps through the idle wait.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(light.Samples(), 0u);
    EXPECT_LE(light.Wakeups(), 1u);
    EXPECT_EQ(open.load(), 0);

    light.SetEnabled(true);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (light.Samples() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_GE(light.Samples(), 3u);
    EXPECT_EQ(light.Grid().Colour(0, 0), 0x0000FFu);
    EXPECT_EQ(light.Grid().Colour(17, 5), 0x0000FFu);
    EXPECT_FALSE(light.IsUnavailable());

    light.SetEnabled(false);
    while (open.load() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(open.load(), 0);
    // A still screen is reduced once per eighth of its rows, then no more.
    EXPECT_LE(light.Samples(), static_cast<uint64_t>(ScreenChangeCheck::kPhases));
    const uint64_t taken = light.Samples();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(light.Samples(), taken);
}

TEST(ScreenLight, AScreenThatCannotBeOpenedIsReportedAndLeavesTheGridBlack)
{
    std::atomic<int> attempts { 0 };
    ScreenLight light([&attempts](const GiveUp&) {
        ++attempts;
        return CaptureOpening {};
    });
    light.SetUp(18, 6);
    light.SetEnabled(true);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!light.IsUnavailable() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(light.IsUnavailable());
    EXPECT_EQ(light.Grid().Colour(0, 0), 0u);
    // Tried again after the idle wait, not every period.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(attempts.load(), 1);
}

// A screen whose sharing the user stops after the first grab.
class StoppedScreen final : public ScreenCapture {
public:
    bool Grab(ScreenPixels& out) override
    {
        if (m_grabs++ > 0)
            return false;
        out = { m_pixels.data(), 4, 4, 4 };
        return true;
    }
    bool IsStopped() const override { return m_grabs > 1; }

private:
    std::vector<uint32_t> m_pixels = std::vector<uint32_t>(16, kBlue);
    int m_grabs = 0;
};

template <typename Predicate> bool WaitUntil(Predicate done)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
    return done();
}

TEST(ScreenLight, ARefusalIsNotAskedAgainUntilTheLightIsShownAnew)
{
    // The user refuses at once or stops the sharing after it began, or the desktop fails
    // after being asked.
    const std::pair<std::function<CaptureOpening()>, ScreenAvailability> refusals[] {
        { [] { return CaptureOpening { nullptr, true, true }; }, ScreenAvailability::Refused },
        { [] { return CaptureOpening { std::make_unique<StoppedScreen>() }; }, ScreenAvailability::Refused },
        { [] { return CaptureOpening { nullptr, false, true }; }, ScreenAvailability::Unreadable },
    };
    for (const auto& [refuse, availability] : refusals) {
        std::atomic<int> asked { 0 };
        ScreenLight light(
            [&](const GiveUp&) {
                ++asked;
                return refuse();
            },
            SampleTiming { 5ms, 10ms });
        light.SetUp(18, 6);
        light.SetEnabled(true);
        ASSERT_TRUE(WaitUntil([&] { return light.GetAvailability() == availability; }));
        // Many idle waits later, the user has still been asked once.
        std::this_thread::sleep_for(100ms);
        EXPECT_EQ(asked.load(), 1);
        EXPECT_EQ(light.GetAvailability(), availability);

        // The second pass after disabling has certainly seen it.
        const uint64_t wakeups = light.Wakeups();
        light.SetEnabled(false);
        ASSERT_TRUE(WaitUntil([&] { return light.Wakeups() >= wakeups + 2; }));
        light.SetEnabled(true);
        EXPECT_TRUE(WaitUntil([&] { return asked.load() == 2; }));
    }
}

TEST(ScreenLight, AnOpeningThatWaitsForTheUserEndsWithTheLight)
{
    std::atomic<bool> waiting { false }, gaveUp { false };
    const auto waitForUser = [&](const GiveUp& giveUp) {
        waiting.store(true);
        while (!giveUp())
            std::this_thread::sleep_for(2ms);
        gaveUp.store(true);
        return CaptureOpening {};
    };
    {
        // Disabled while the user decides.
        ScreenLight light(waitForUser);
        light.SetUp(18, 6);
        light.SetEnabled(true);
        ASSERT_TRUE(WaitUntil([&] { return waiting.load(); }));
        light.SetEnabled(false);
        EXPECT_TRUE(WaitUntil([&] { return gaveUp.load(); }));
    }
    waiting.store(false);
    gaveUp.store(false);
    {
        // Destroyed while the user decides: the destructor does not wait for the user.
        ScreenLight light(waitForUser);
        light.SetUp(18, 6);
        light.SetEnabled(true);
        ASSERT_TRUE(WaitUntil([&] { return waiting.load(); }));
    }
    EXPECT_TRUE(gaveUp.load());
}

TEST(ScreenLight, TheStreamingStepGivesEachKeyItsCellsColour)
{
    KeyboardModel model;
    model.rowCount = 2;
    model.columnCount = 20;
    model.keyGrid[0 * kGridColumns + 0] = 0x29;  // top left
    model.keyGrid[1 * kGridColumns + 17] = 0x4F; // bottom, column 17
    model.keyGrid[1 * kGridColumns + 19] = 0x50; // past the sample: the last colour read
    std::vector<uint32_t> sample(18 * 6, kGreen);
    sample[0] = kBlue;
    sample[1 * 18 + 17] = kRed;
    ScreenGrid grid;
    grid.SetSize(model.columnCount, model.rowCount);
    grid.Fill(sample.data());

    music::Visualizer visualizer;
    music::StreamingStep step(visualizer, nullptr);
    step.SetLayout(model);
    step.SetScreenSource(&grid);
    const std::vector<protocol::KeyColour> frame = step.PaintFrame();
    ASSERT_EQ(frame.size(), 3u);
    EXPECT_EQ(frame[0].key, 0x29);
    EXPECT_EQ(frame[0].colour, 0xFF0000u);
    EXPECT_EQ(frame[1].key, 0x4F);
    EXPECT_EQ(frame[1].colour, 0x0000FFu);
    EXPECT_EQ(frame[2].colour, 0x0000FFu);
    // Back to the visualizer's canvas, black before its first frame.
    step.SetScreenSource(nullptr);
    EXPECT_EQ(step.PaintFrame()[0].colour, 0u);
}

TEST(ScreenLight, RunsOnlyForStreamingKeyboardsWhileSomebodyLooks)
{
    const struct { music::MusicView view; bool wanted; } cases[] {
        { { true, true, false, true, 101, true }, true },
        { { false, true, false, true, 101, true }, false }, // window hidden
        { { true, false, false, true, 101, true }, false }, // another page
        { { true, true, false, true, 101, false }, false }, // another mode
        { { true, true, false, false, 101, true }, false }, // no keyboard
        { { true, true, false, true, 201, true }, false },  // lights itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(music::MusicEffect::ScreenWanted(c.view), c.wanted) << c.view.deviceType;
}

} // namespace
} // namespace clavora::screen
