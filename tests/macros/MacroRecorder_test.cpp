// Recording keys into the event list: virtual keys, held keys, left-out keys and the delays of
// the three delay modes.

#include "MacroPageRecorders.h"

#include "device/IKeySource.h"
#include "macros/MacroRecorder.h"
#include "macros/RecordedKey.h"
#include "store/MacroEvent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace clavora::test {

namespace {

using ::testing::ElementsAre;

constexpr std::uint32_t Key(std::uint16_t id)
{
    return MakeUsage(kKeyboardPage, id);
}
constexpr std::uint32_t Media(std::uint16_t id)
{
    return MakeUsage(kConsumerPage, id);
}

constexpr std::uint32_t kA = Key(0x04);
constexpr std::uint32_t kB = Key(0x05);
constexpr int kVkA = 65;
constexpr int kVkB = 66;
constexpr int kDown = kMacroEventKeyDown;
constexpr int kUp = kMacroEventKeyUp;

// A key event `ms` milliseconds after recording started.
struct Step {
    std::uint32_t usage;
    bool pressed;
    std::uint64_t ms;
};

class MacroRecorderTest : public ::testing::Test {
protected:
    void Record(int delayType, const std::vector<Step>& steps, int fixedDelay = 0)
    {
        recorder.Start(delayType, fixedDelay);
        for (const Step& step : steps)
            recorder.OnKey(step.usage, step.pressed, kStartUs + step.ms * 1000);
    }

    static constexpr std::uint64_t kStartUs = 5'000'000'000;
    EventListRecorder events;
    MacroRecorder recorder { events };
};

TEST(RecordedKeyTest, KeysBecomeTheirWindowsVirtualKeys)
{
    struct Case {
        std::uint32_t usage;
        int virtualKey;
    } cases[] = {
        { kA, kVkA },
        { Key(0x5F), 103 }, // keypad 7
        { Key(0x62), 96 }, // keypad 0
        { Key(0x63), 110 }, // keypad .
        { Key(0x58), 108 }, // keypad Enter
        { Key(0x28), 13 }, // Enter
        { Key(0xE1), 160 }, // left Shift
        { Key(0xE5), 161 }, // right Shift
        { Key(0xE0), 162 }, // left Ctrl
        { Key(0xE6), 165 }, // right Alt
        { Key(0x80), 175 }, // the keyboard page's volume up
        { Media(0xE9), 175 }, // volume up
        { Media(0xCD), 179 }, // play/pause
        { Media(0x223), 172 }, // browser home
        { Media(0x999), 0 },
        { Key(0xE8), 0 }, // above the modifiers: no key, whatever the program numbers there
        { MakeUsage(kGenericDesktopPage, 0x82), 0 }, // sleep
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordedVirtualKey(c.usage), c.virtualKey) << std::hex << c.usage;
}

TEST(RecordedKeyTest, WindowKeysTellTheirSideFromTheUsage)
{
    struct Case {
        int windowKey;
        int usage;
        int virtualKey;
    } cases[] = {
        { 16, 0xE5, 161 }, // right Shift
        { 16, 0xE1, 160 },
        { 17, 0xE4, 163 },
        { 13, 0x58, 108 }, // keypad Enter
        { 13, 0x28, 13 },
        { 65, 0x04, 65 },
        // A media key's usage does not fit the event; its virtual key stands.
        { 176, 0x02, 176 },
        { 175, 0x04, 175 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowKeyVirtualKey(c.windowKey, c.usage), c.virtualKey) << c.windowKey << " " << c.usage;
}

TEST_F(MacroRecorderTest, HoldingAKeyRecordsOnePressAndOneReleaseWithTheHoldTime)
{
    // The keyboard repeats the held key until it is let go.
    Record(kDelayRecorded, { { kA, true, 0 }, { kA, true, 500 }, { kA, true, 533 }, { kA, true, 566 }, { kA, false, 1000 } });
    EXPECT_THAT(events.rows, ElementsAre(EventRow { "A", kDown, kVkA, 1000 }, EventRow { "A", kUp, kVkA, 0 }));
}

TEST_F(MacroRecorderTest, DelayModesSetTheDelayOfThePreviousEvent)
{
    const std::vector<Step> typing { { kA, true, 0 }, { kB, true, 120 }, { kA, false, 200 }, { kB, false, 450 } };
    struct Case {
        int delayType;
        int fixedDelay;
        std::vector<int> delays;
    } cases[] = {
        { kDelayRecorded, 0, { 120, 80, 250, 0 } },
        { kDelayNone, 30, { 0, 0, 0, 0 } },
        { kDelayFixed, 30, { 30, 30, 30, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delayType);
        events.Clear();
        Record(c.delayType, typing, c.fixedDelay);
        EXPECT_EQ(events.Delays(), c.delays);
        recorder.Stop();
    }
}

TEST_F(MacroRecorderTest, DelaysAreCappedAndNeverRunBackwards)
{
    // 40 s between two events; then an event stamped before its predecessor (two keyboards).
    Record(kDelayRecorded, { { kA, true, 0 }, { kA, false, 40000 }, { kB, true, 45000 }, { kB, false, 44990 } });
    EXPECT_EQ(events.Delays(), (std::vector<int> { 31000, 5000, 0, 0 }));
}

TEST_F(MacroRecorderTest, MediaKeysAreLeftOutAndDoNotRestartTheDelay)
{
    Record(kDelayRecorded,
        { { kA, true, 0 }, { Media(0xE9), true, 100 }, { Key(0x80), true, 150 }, { Media(0xE9), false, 200 },
            { Media(0xCD), true, 250 }, { kA, false, 300 } });
    EXPECT_THAT(events.rows, ElementsAre(EventRow { "A", kDown, kVkA, 300 }, EventRow { "A", kUp, kVkA, 0 }));
}

TEST_F(MacroRecorderTest, KeysAreNamedAndStoredAsTheirOwnSide)
{
    Record(kDelayNone,
        { { Key(0xE1), true, 0 }, { Key(0x5F), true, 1 }, { Key(0x58), true, 2 }, { Key(0xE5), false, 3 } });
    EXPECT_THAT(events.rows,
        ElementsAre(EventRow { "SHIFT", kDown, 160, 0 }, EventRow { "7", kDown, 103, 0 },
            EventRow { "Enter", kDown, 108, 0 }, EventRow { "RSHIFT", kUp, 161, 0 }));
}

TEST_F(MacroRecorderTest, RecordingAppendsAndWritesTheFirstDelayIntoTheListsLastEvent)
{
    events.rows = { { "B", kDown, kVkB, 7 } };
    Record(kDelayFixed, { { kA, true, 0 } }, 40);
    EXPECT_EQ(events.Delays(), (std::vector<int> { 40, 0 }));

    // Measured delays start with the first key: the list's own last delay stays.
    events.rows = { { "B", kDown, kVkB, 7 } };
    Record(kDelayRecorded, { { kA, true, 0 } });
    EXPECT_EQ(events.Delays(), (std::vector<int> { 7, 0 }));
}

TEST_F(MacroRecorderTest, NothingIsRecordedOnceStopped)
{
    Record(kDelayRecorded, { { kA, true, 0 } });
    recorder.Stop();
    EXPECT_FALSE(recorder.OnKey(kA, false, kStartUs + 10'000));
    EXPECT_EQ(events.Count(), 1);

    // A new recording forgets the keys still down and the time of the last event.
    events.Clear();
    Record(kDelayRecorded, { { kA, true, 30000 }, { kA, false, 30010 } });
    EXPECT_EQ(events.Delays(), (std::vector<int> { 10, 0 }));
}

} // namespace

} // namespace clavora::test
