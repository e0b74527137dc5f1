// Routing on the reading thread: remapped keys written at once, watched keys reported, and
// every release going out the way its press went.

#include "ReportLog.h"

#include "inputd/InputFilter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace clavora::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Bare keyboard codes; Key() below puts them on the keyboard page.
constexpr std::uint16_t kA = 0x04;
constexpr std::uint16_t kB = 0x05;
constexpr std::uint16_t kC = 0x06;
// These usages already carry a page, so Key() leaves them as they are.
constexpr std::uint32_t kVolumeUp = MakeUsage(kConsumerPage, 0xE9);
constexpr std::uint32_t kSleep = MakeUsage(kGenericDesktopPage, 0x82);

// A bare code (page 0) is moved onto the keyboard page, so Key(kA, true) and Key(kVolumeUp, true)
// both yield full usages; key becomes the event's physical key value and stays 0 unless a test
// sets it.
PhysicalKeyEvent Key(std::uint32_t usage, bool pressed, std::uint32_t key = 0)
{
    if (UsagePage(usage) == 0)
        usage = MakeUsage(kKeyboardPage, static_cast<std::uint16_t>(usage));
    return {usage, pressed, key, 0};
}

// Every entry carries kind 7, which the watched sink reports back as FilterKeyEvent::kind.
WatchedKeyAction Entry(std::uint16_t code, KeyActionKind kind, std::uint16_t value = 0)
{
    return {code, 7, {kind, value}};
}

// A filter writing to a recording virtual device, with every watched-key event collected; Arm
// hands the filter a new table.
struct Rig {
    Rig() { filter.SetWatchedSink([this](const FilterKeyEvent& event) { watched.push_back(event); }); }
    void Arm(std::vector<WatchedKeyAction> table) { filter.Arm(table); }

    ReportLog log;
    // Declared after log because the filter is built from log.device, and members are initialised
    // in declaration order.
    InputFilter filter{log.device};
    std::vector<FilterKeyEvent> watched;
};

// Each action kind is checked for its effect while the key is down and for leaving nothing held
// after release; none of them reaches the watched sink.
TEST(InputFilter, CarriesOutEachActionWhileTheKeyIsHeld)
{
    struct Case {
        const char* name;
        KeyAction action;
        std::function<bool(const ReportLog&)> heldAsExpected;
    };
    const Case cases[] = {
        {"key", {KeyActionKind::Key, kB}, [](const ReportLog& log) { return log.HeldKeys() == std::vector<int>{kB}; }},
        {"consumer", {KeyActionKind::Consumer, 0xE2}, [](const ReportLog& log) { return log.Consumer() == 0xE2; }},
        {"mouse", {KeyActionKind::Mouse, 1}, [](const ReportLog& log) { return log.MouseButtons() == 0x02; }},
        {"swallow", {KeyActionKind::Swallow, 0}, [](const ReportLog& log) { return log.NothingHeld(); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Rig rig;
        rig.Arm({{kA, 7, test.action}});
        rig.filter.OnPhysicalKey(Key(kA, true));
        EXPECT_TRUE(test.heldAsExpected(rig.log));
        rig.filter.OnPhysicalKey(Key(kA, false));
        EXPECT_TRUE(rig.log.NothingHeld());
        EXPECT_THAT(rig.watched, IsEmpty());
    }
}

// A Notify entry writes no report on press or on release; both edges go to the watched sink with
// the entry's code and kind.
TEST(InputFilter, WatchedKeysAreReportedAndWriteNothing)
{
    Rig rig;
    rig.Arm({Entry(kA, KeyActionKind::Notify)});
    const std::size_t before = rig.log.Count();
    rig.filter.OnPhysicalKey(Key(kA, true));
    rig.filter.OnPhysicalKey(Key(kA, false));
    EXPECT_EQ(rig.log.Count(), before);
    ASSERT_EQ(rig.watched.size(), 2u);
    EXPECT_EQ(rig.watched[0].keyCode, kA);
    EXPECT_EQ(rig.watched[0].kind, 7);
    EXPECT_EQ(rig.watched[0].pressed, 1);
    EXPECT_EQ(rig.watched[1].pressed, 0);
}

// A key pressed under one rule and released under another must still be released exactly the
// way it was pressed.
TEST(InputFilter, ReleaseFollowsPressWhateverChangedInBetween)
{
    struct Case {
        const char* name;
        std::vector<WatchedKeyAction> before;
        std::uint32_t pressed;
        std::function<void(Rig&)> change;
        std::uint32_t released; // the usage the release comes with
    };
    const Case cases[] = {
        {"remapped key loses its entry", {Entry(kA, KeyActionKind::Key, kB)}, kA, [](Rig& rig) { rig.Arm({}); }, kA},
        {"target changes", {Entry(kA, KeyActionKind::Key, kB)}, kA,
         [](Rig& rig) { rig.Arm({Entry(kA, KeyActionKind::Key, kC)}); }, kA},
        {"passed-through key becomes a mouse button", {}, kA,
         [](Rig& rig) { rig.Arm({Entry(kA, KeyActionKind::Mouse, 0)}); }, kA},
        {"consumer key passed through, table changes", {}, kVolumeUp,
         [](Rig& rig) { rig.Arm({Entry(kA, KeyActionKind::Swallow)}); }, kVolumeUp},
        {"system key passed through", {}, kSleep, [](Rig&) {}, kSleep},
        {"recording starts while held", {Entry(kA, KeyActionKind::Key, kB)}, kA,
         [](Rig& rig) { rig.filter.SetRecorder([](const PhysicalKeyEvent&) { ADD_FAILURE() << "recorded"; }); }, kA},
        // After lost events the kernel's resynchronised release may carry another usage.
        {"release reported under another usage", {Entry(kA, KeyActionKind::Key, kB)}, kA, [](Rig&) {}, kC},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Rig rig;
        rig.Arm(test.before);
        // Press and release carry the same physical key value, which the last case depends on when
        // its release comes under a different usage.
        const std::uint32_t physical = 0x80000000u | 30;
        rig.filter.OnPhysicalKey(Key(test.pressed, true, physical));
        // Every case presses something that reaches the device, so something must be held before
        // the change.
        EXPECT_FALSE(rig.log.NothingHeld());
        test.change(rig);
        rig.filter.OnPhysicalKey(Key(test.released, false, physical));
        EXPECT_TRUE(rig.log.NothingHeld());
        // The filter's own count of held keys must also drop to zero, not only the device state.
        EXPECT_EQ(rig.filter.HeldKeyCount(), 0u);
    }
}

// While a recorder is set, keys go only to it and not to the watched sink; a key pressed during
// recording stays swallowed through its release even after recording stops, so the system never
// gets a release without its press.
TEST(InputFilter, RecordingSwallowsKeysAndEndsWithoutLeavingAnyHeld)
{
    Rig rig;
    rig.Arm({Entry(kA, KeyActionKind::Notify)});
    std::vector<std::pair<std::uint32_t, bool>> recorded;
    rig.filter.SetRecorder([&](const PhysicalKeyEvent& event) { recorded.emplace_back(event.usage, event.pressed); });
    rig.filter.OnPhysicalKey(Key(kA, true));
    rig.filter.OnPhysicalKey(Key(kB, true));
    rig.filter.OnPhysicalKey(Key(kA, false));
    rig.filter.SetRecorder(nullptr); // B is still down: its release is swallowed too
    rig.filter.OnPhysicalKey(Key(kB, false));
    EXPECT_THAT(rig.watched, IsEmpty());
    EXPECT_TRUE(rig.log.NothingHeld());
    EXPECT_THAT(recorded, ElementsAre(std::pair{MakeUsage(kKeyboardPage, kA), true},
                                      std::pair{MakeUsage(kKeyboardPage, kB), true},
                                      std::pair{MakeUsage(kKeyboardPage, kA), false}));
}

TEST(InputFilter, StrayEventsDoNotReachTheSystem)
{
    Rig rig;
    const std::size_t before = rig.log.Count();
    // A release whose press the system got directly (before the keyboard was taken).
    rig.filter.OnPhysicalKey(Key(kA, false));
    EXPECT_EQ(rig.log.Count(), before);
    // A press repeated without a release (lost events) goes out once.
    rig.filter.OnPhysicalKey(Key(kA, true));
    rig.filter.OnPhysicalKey(Key(kA, true));
    EXPECT_EQ(rig.log.Count(), before + 1);
    rig.filter.OnPhysicalKey(Key(kA, false));
    EXPECT_TRUE(rig.log.NothingHeld());
    // Usages the virtual device has no report for are dropped.
    rig.filter.OnPhysicalKey(Key(MakeUsage(0xFF00, 1), true));
    // The vendor-page press is neither written nor tracked as held.
    EXPECT_EQ(rig.filter.HeldKeyCount(), 0u);
}

// kA remapped to kB and a real kB both hold usage kB; releasing one must not lift it while the
// other is still down.
TEST(InputFilter, TwoKeysOnOneUsageKeepItHeldUntilBothAreUp)
{
    Rig rig;
    rig.Arm({Entry(kA, KeyActionKind::Key, kB)});
    rig.filter.OnPhysicalKey(Key(kA, true));
    rig.filter.OnPhysicalKey(Key(kB, true));
    rig.filter.OnPhysicalKey(Key(kA, false));
    EXPECT_EQ(rig.log.HeldKeys(), std::vector<int>{kB});
    rig.filter.OnPhysicalKey(Key(kB, false));
    EXPECT_TRUE(rig.log.NothingHeld());
}

// ReleaseHeldKeys lifts the mouse button, the passed-through key and the consumer key alike, and
// sends the Notify key's release to the watched sink.
TEST(InputFilter, LettingGoOfTheKeyboardReleasesEveryHeldKey)
{
    Rig rig;
    rig.Arm({Entry(kA, KeyActionKind::Mouse, 0), Entry(kB, KeyActionKind::Notify)});
    rig.filter.OnPhysicalKey(Key(kA, true));
    rig.filter.OnPhysicalKey(Key(kB, true));
    rig.filter.OnPhysicalKey(Key(kC, true));
    rig.filter.OnPhysicalKey(Key(kVolumeUp, true));
    rig.filter.ReleaseHeldKeys();
    EXPECT_TRUE(rig.log.NothingHeld());
    ASSERT_EQ(rig.watched.size(), 2u);
    EXPECT_EQ(rig.watched[1].pressed, 0); // the macro key's release is told too
}

// With two entries for kA the first (to kB) wins, and code 300 is dropped as beyond the bitmap,
// leaving one watched entry.
TEST(InputFilter, OnlyTheFirstEntryOfAKeyCountsAndCodesBeyondTheBitmapAreIgnored)
{
    Rig rig;
    rig.Arm({Entry(kA, KeyActionKind::Key, kB), Entry(kA, KeyActionKind::Key, kC), Entry(300, KeyActionKind::Swallow)});
    EXPECT_EQ(rig.filter.WatchedCount(), 1u);
    rig.filter.OnPhysicalKey(Key(kA, true));
    EXPECT_EQ(rig.log.HeldKeys(), std::vector<int>{kB});
}

} // namespace
} // namespace clavora::test
