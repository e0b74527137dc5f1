// Playing stored macros through the virtual keyboard.

#include "TaskRig.h"

#include "description/KeyCodes.h"
#include "device/TaskCodes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace clavora {
namespace {

using test::TaskRig;
using test::kVkA;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kKeyboard = 1;
constexpr int kConsumer = 3;

// A report written to the virtual device, as "id:hex of the changed bytes" ("1:+04" for a
// keyboard report holding A, "1:-" for an empty one).
std::string Describe(const VirtualReport& report)
{
    std::string text = std::to_string(report.id) + ":";
    if (report.id == kKeyboard) {
        std::string keys;
        for (size_t byte = 1; byte < report.bytes.size(); ++byte) {
            for (int bit = 0; bit < 8; ++bit) {
                if (report.bytes[byte] & (1 << bit)) {
                    char usage[8];
                    std::snprintf(usage, sizeof usage, "+%02x", static_cast<int>((byte - 1) * 8 + bit));
                    keys += usage;
                }
            }
        }
        return text + (keys.empty() ? "-" : keys);
    }
    const int value = report.bytes.size() >= 2 ? report.bytes[0] | (report.bytes[1] << 8) : 0;
    char word[8];
    std::snprintf(word, sizeof word, "%04x", value);
    return text + word;
}

class MacroPlayback : public ::testing::Test {
protected:
    // Without the virtual device, playback writes nothing, as the last test shows.
    void SetUp() override { ASSERT_TRUE(rig.device.FindVirtualDevice()); }

    std::vector<std::string> Play(int macroId, const MacroPlayer::KeepPlaying& keepPlaying = {})
    {
        rig.ClearReports();
        rig.player.PlayMacro(macroId, keepPlaying);
        return Reports();
    }

    std::vector<std::string> Reports() const
    {
        std::vector<std::string> reports;
        for (const VirtualReport& report : rig.emulator->VirtualReports())
            reports.push_back(Describe(report));
        return reports;
    }

    TaskRig rig;
};

// All four reports, ids 1 to 4, sent released. Playback writes them before the first run, after
// each run, and after the last.
const std::vector<std::string> kEmpty { "1:-", "2:0000", "3:0000", "4:0000" };

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Play count 2 gives two runs between empty sets. The four zero-delay events each still pause 5
// ms.
TEST_F(MacroPlayback, RepeatsWithEmptyReportsAroundEachRun)
{
    const int macro = rig.AddMacro("AA", 2, { { kMacroEventKeyDown, kVkA, 0 }, { kMacroEventKeyUp, kVkA, 0 } });
    EXPECT_EQ(Play(macro), Join({ kEmpty, { "1:+04", "1:-" }, kEmpty, { "1:+04", "1:-" }, kEmpty }));
    EXPECT_THAT(rig.clock.Take(), ElementsAre(5, 5, 5, 5));
}

TEST_F(MacroPlayback, MediaCodesGoOutAsConsumerUsages)
{
    const int volumeUp = KeyCodeToVirtualKey(234);
    ASSERT_NE(volumeUp, 0);
    const int macro = rig.AddMacro("Vol", 1,
        { { kMacroEventKeyDown, volumeUp, 30 }, { kMacroEventKeyDown, kVkA, 7 }, { kMacroEventKeyUp, volumeUp, 0 },
            { 1, kVkA, 0 } });
    // An event that is neither press nor release clears its key.
    EXPECT_EQ(Play(macro), Join({ kEmpty, { "3:00e9", "1:+04", "3:0000", "1:-" }, kEmpty }));
    EXPECT_THAT(rig.clock.Take(), ElementsAre(30, 7, 5, 5));
}

TEST_F(MacroPlayback, DeletedMacroPlaysNothing)
{
    const int macro = rig.AddMacro("Gone", 1, { { kMacroEventKeyDown, kVkA, 0 } });
    rig.ClearReports();
    // The macro is queued and deleted before the worker runs, so only one empty set goes out and
    // there are no pauses.
    rig.macros.Append(macro);
    ASSERT_TRUE(rig.store.DeleteMacro(macro));
    rig.worker.RunCycle();
    EXPECT_EQ(Reports(), kEmpty);
    EXPECT_THAT(rig.clock.Take(), IsEmpty());
}

TEST_F(MacroPlayback, PlayTimesMultiplyTheDelays)
{
    const int macro = rig.AddMacro("Slow", 3,
        { { kMacroEventKeyDown, kVkA, 100 }, { kMacroEventKeyUp, kVkA, 100 }, { kMacroEventKeyDown, kVkA, 100 },
            { kMacroEventKeyUp, kVkA, 100 } });
    Play(macro);
    const std::vector<int> pauses = rig.clock.Take();
    // Three runs of four events give 12 pauses, each the event's own 100 ms.
    EXPECT_EQ(pauses.size(), 12u);
    EXPECT_THAT(pauses, Each(100));
}

TEST_F(MacroPlayback, AStoredPlayCountBeyondTheEditorsRangePlaysAtMostItsLimit)
{
    // Only a damaged or foreign store holds such a count; it must not tie up the worker for days.
    const int macro = rig.AddMacro("Many", 1, { { kMacroEventKeyDown, kVkA, 10 }, { kMacroEventKeyUp, kVkA, 10 } });
    ASSERT_TRUE(rig.store.UpdateMacroPlayback(macro, 2'000'000'000, 1, 0));
    Play(macro);
    // Two billion plays are cut to the limit. Two events per run, each pausing 10 ms, give 2 ×
    // kMaxPlayTimes pauses.
    EXPECT_EQ(rig.clock.Take().size(), 2u * MacroPlayer::kMaxPlayTimes);
}

TEST_F(MacroPlayback, StopEndsALongDelayAndReleasesEverything)
{
    const int macro = rig.AddMacro("Long", 5, { { kMacroEventKeyDown, kVkA, 60000 }, { kMacroEventKeyUp, kVkA, 0 } });
    int asked = 0;
    // The 60000 ms delay is waited out in 100 ms slices, asking keepPlaying between them. The
    // third ask returns false, playback stops after two slices, and the empty set releases the
    // held A.
    const std::vector<std::string> reports = Play(macro, [&] { return ++asked < 3; });
    EXPECT_EQ(reports, Join({ kEmpty, { "1:+04" }, kEmpty }));
    EXPECT_THAT(rig.clock.Take(), ElementsAre(100, 100));
}

TEST_F(MacroPlayback, MouseButtonsPressAndReleaseTheirBits)
{
    // Left, right and middle button as the event editor stores them (their virtual keys).
    const int macro = rig.AddMacro("Click", 1,
        { { kMacroEventKeyDown, 1, 0 }, { kMacroEventKeyDown, 2, 0 }, { kMacroEventKeyDown, 4, 0 },
            { kMacroEventKeyUp, 2, 0 }, { kMacroEventKeyUp, 1, 0 }, { kMacroEventKeyUp, 4, 0 } });
    // Virtual keys 1, 2 and 4 map to bits 0, 1 and 2 of report 2. Releasing 2 from 0007 leaves
    // 0005.
    EXPECT_EQ(Play(macro), Join({ kEmpty, { "2:0001", "2:0003", "2:0007", "2:0005", "2:0004", "2:0000" }, kEmpty }));
}

TEST_F(MacroPlayback, KeysWithoutAUsageSendNothingButKeepTheirDelay)
{
    // Virtual key 255 has no usage, so nothing is sent, but its 40 ms pause still happens.
    const int macro = rig.AddMacro("Odd", 1, { { kMacroEventKeyDown, 255, 40 }, { kMacroEventKeyDown, kVkA, 0 } });
    EXPECT_EQ(Play(macro), Join({ kEmpty, { "1:+04" }, kEmpty }));
    EXPECT_THAT(rig.clock.Take(), ElementsAre(40, 5));
}

TEST_F(MacroPlayback, KeysTheUserHoldsStayHeldThroughTheEmptyReports)
{
    constexpr int kUsageW = 0x1A;
    // W is held as the keyboard's own key. The empty sets keep it ("+1a"), and the macro's A is
    // added beside it.
    ASSERT_TRUE(rig.device.Key(kUsageW, true, KeyOwner::Keyboard));
    const int macro = rig.AddMacro("A", 1, { { kMacroEventKeyDown, kVkA, 0 }, { kMacroEventKeyUp, kVkA, 0 } });
    const std::vector<std::string> held { "1:+1a", "2:0000", "3:0000", "4:0000" };
    EXPECT_EQ(Play(macro), Join({ held, { "1:+04+1a", "1:+1a" }, held }));
}

// A clock whose sleeps always end late, and once very late.
class LateClock final : public DeviceClock {
public:
    void Pause(int ms) override { now += std::chrono::milliseconds(ms); }
    TimePoint Now() override { return now; }
    // Records each deadline and wakes 300 µs after it, or 50 ms after it at the stallAt-th wait,
    // never before the current time.
    void PauseUntil(TimePoint deadline) override
    {
        deadlines.push_back(deadline);
        now = std::max(now, deadline) + (deadlines.size() == stallAt ? stall : lateness);
    }

    TimePoint now {};
    std::chrono::microseconds lateness { 300 };
    std::chrono::milliseconds stall { 50 };
    size_t stallAt = 0; // 1-based wait that stalls; 0 none
    std::vector<TimePoint> deadlines;
};

TEST_F(MacroPlayback, ReportsAreDueAtFixedTimesSoLateWakeUpsDoNotAddUp)
{
    std::vector<test::MacroStepSpec> steps;
    for (int i = 0; i < 20; ++i)
        steps.push_back({ i % 2 ? kMacroEventKeyUp : kMacroEventKeyDown, kVkA, 10 });
    const int macro = rig.AddMacro("Even", 1, steps);
    LateClock clock;
    // This player gets its own clock instead of rig.clock, so the late wake-ups stay inside this
    // test.
    MacroPlayer player { rig.keys, rig.store, clock };
    player.PlayMacro(macro);
    ASSERT_EQ(clock.deadlines.size(), 20u);
    // Each wake-up is 300 µs late, yet deadline i is still 10 × (i + 1) ms, because each deadline
    // is counted from the previous deadline and not from the late wake-up.
    for (size_t i = 0; i < clock.deadlines.size(); ++i)
        EXPECT_EQ(clock.deadlines[i] - DeviceClock::TimePoint {}, std::chrono::milliseconds(10 * (i + 1))) << i;

    // A stall longer than a delay moves the rest later, each delay kept after the late event.
    LateClock stalled;
    stalled.lateness = {};
    stalled.stallAt = 3;
    MacroPlayer slow { rig.keys, rig.store, stalled };
    slow.PlayMacro(macro);
    ASSERT_EQ(stalled.deadlines.size(), 20u);
    EXPECT_EQ(stalled.deadlines[2] - DeviceClock::TimePoint {}, std::chrono::milliseconds(30));
    // The third wait, due at 30 ms, ends at 80 ms. The next deadline is 80 + 10 = 90, and the last
    // is 90 + 16 × 10 = 250.
    EXPECT_EQ(stalled.deadlines[3] - DeviceClock::TimePoint {}, std::chrono::milliseconds(90));
    EXPECT_EQ(stalled.deadlines[19] - DeviceClock::TimePoint {}, std::chrono::milliseconds(250));
}

TEST_F(MacroPlayback, NothingWithoutTheVirtualDevice)
{
    const int macro = rig.AddMacro("A", 1, { { kMacroEventKeyDown, kVkA, 0 } });
    rig.device.CloseDevice();
    // With the device closed and the recorder marked unavailable, playback neither writes nor
    // pauses.
    rig.recorder->SetAvailable(false);
    EXPECT_THAT(Play(macro), IsEmpty());
    EXPECT_THAT(rig.clock.Take(), IsEmpty());
}

} // namespace
} // namespace clavora
