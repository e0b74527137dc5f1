// The key filter on the guest kernel with a real USB keyboard: the keyboard's event nodes are
// grabbed, assigned keys come out of the virtual device as their assignment, macro recording
// takes every key, and no key is left held on either side - in the program (KeyFilter) and through the input service
// (InputService), which run the same cases.

#include "FilterRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace clavora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr std::uint8_t kA = 0x04, kC = 0x06, kD = 0x07, kE = 0x08, kF = 0x09, kG = 0x0A;
constexpr std::uint8_t kProbe = 0x44; // F11
constexpr int kVolumeUpCode = 234; // the key chooser's media code
constexpr int kMacroId = 7;

KeyEvent Down(int code) { return {code, 1}; }
KeyEvent Up(int code) { return {code, 0}; }

class FilterCases {
protected:
    explicit FilterCases(FilterHost host)
        : rig(host)
    {
    }

    void Start()
    {
        std::string why;
        ASSERT_TRUE(rig.PlugIn(why)) << why;
        ASSERT_TRUE(rig.OpenFilter(why)) << why;
        ASSERT_TRUE(rig.WaitUntilFiltering()) << "the filter never took the keyboard";
    }

    void AssignmentsComeOutAsAssigned()
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        rig.Arm({Assign(kA, kKeyFunctionKey, 0x05), Assign(kD, kKeyFunctionDisabled, 1),
            Assign(kE, kKeyFunctionKey, kVolumeUpCode), Assign(kF, kKeyFunctionShortcut, 2),
            Assign(kG, kKeyFunctionMacro, kMacroId)});
        struct Case {
            const char* what;
            std::uint8_t usage;
            std::vector<KeyEvent> expected;
        };
        const Case cases[] = {
            {"A given B", kA, {Down(KEY_B), Up(KEY_B)}},
            {"D disabled", kD, {}},
            {"E given volume up", kE, {Down(KEY_VOLUMEUP), Up(KEY_VOLUMEUP)}},
            {"F given Ctrl+C", kF, {Down(KEY_LEFTCTRL), Down(KEY_C), Up(KEY_C), Up(KEY_LEFTCTRL)}},
            {"G given a macro (played by the worker)", kG, {}},
            {"C unassigned", kC, {Down(KEY_C), Up(KEY_C)}},
        };
        for (const Case& c : cases) {
            ASSERT_TRUE(rig.Tap(c.usage));
            EXPECT_EQ(rig.throughFilter.CollectAtLeast(c.expected.size()), c.expected) << c.what;
        }
        EXPECT_EQ(rig.macros.TakeFirst(), std::optional<int>(kMacroId));
        EXPECT_EQ(rig.macros.TakeFirst(), std::nullopt) << "the macro key's release queued it again";
        // The system never saw the keyboard's own keys.
        EXPECT_THAT(rig.aroundFilter.Collect(std::chrono::milliseconds(100)), IsEmpty());

        // The keyboard's own media keys reach the system once, whichever way: a consumer node
        // that reports a pan wheel as well stays with the system, like any pointer node.
        ASSERT_TRUE(rig.gadget.ConsumerReport(0xCD));
        ASSERT_TRUE(rig.gadget.ConsumerReport(0));
        std::vector<KeyEvent> seen;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (seen.size() < 2 && std::chrono::steady_clock::now() < deadline) {
            for (EventNodes* side : {&rig.throughFilter, &rig.aroundFilter}) {
                const std::vector<KeyEvent> events = side->Collect(std::chrono::milliseconds(100));
                seen.insert(seen.end(), events.begin(), events.end());
            }
        }
        EXPECT_THAT(seen, ElementsAre(Down(KEY_PLAYPAUSE), Up(KEY_PLAYPAUSE)));
        EXPECT_THAT(rig.throughFilter.Collect(), IsEmpty());
        EXPECT_THAT(rig.aroundFilter.Collect(), IsEmpty());
        EXPECT_THAT(rig.throughFilter.HeldNow(), IsEmpty());
        EXPECT_THAT(rig.aroundFilter.HeldNow(), IsEmpty());
    }

    void KeysHeldAcrossGrabAndUnplugAreNotLeftDown()
    {
        std::string why;
        ASSERT_TRUE(rig.PlugIn(why)) << why;
        // Held while the filter starts: the filter waits, so the system gets the release too.
        ASSERT_TRUE(rig.Hold({kA}));
        EXPECT_THAT(rig.aroundFilter.CollectAtLeast(1), ElementsAre(Down(KEY_A)));
        ASSERT_TRUE(rig.OpenFilter(why)) << why;
        rig.Arm({Assign(kA, kKeyFunctionKey, 0x05)});
        ASSERT_TRUE(rig.Hold({}));
        EXPECT_THAT(rig.aroundFilter.CollectAtLeast(1), ElementsAre(Up(KEY_A)));
        ASSERT_TRUE(rig.WaitUntilFiltering()) << "the filter never took the keyboard";
        EXPECT_THAT(rig.throughFilter.HeldNow(), IsEmpty());

        // Held when the keyboard is pulled out: everything it held comes up.
        ASSERT_TRUE(rig.Hold({kA, kC}));
        EXPECT_THAT(rig.throughFilter.CollectAtLeast(2), ElementsAre(Down(KEY_B), Down(KEY_C)));
        ASSERT_TRUE(rig.gadget.Unplug());
        EXPECT_THAT(rig.throughFilter.CollectAtLeast(2), UnorderedElementsAre(Up(KEY_B), Up(KEY_C)));
        EXPECT_THAT(rig.throughFilter.HeldNow(), IsEmpty());

        // Plugged in again, the keyboard is taken again, with its assignments.
        ASSERT_TRUE(rig.PlugIn(why)) << why;
        ASSERT_TRUE(rig.WaitUntilFiltering()) << "the filter did not take the keyboard again";
        ASSERT_TRUE(rig.Tap(kA));
        EXPECT_THAT(rig.throughFilter.CollectAtLeast(2), ElementsAre(Down(KEY_B), Up(KEY_B)));
        EXPECT_THAT(rig.aroundFilter.Collect(std::chrono::milliseconds(100)), IsEmpty());
    }

    // What the recorder got, as (usage, pressed).
    struct Recording {
        std::mutex mutex;
        std::vector<std::pair<std::uint32_t, bool>> keys;

        void Add(const PhysicalKeyEvent& event)
        {
            std::lock_guard lock(mutex);
            keys.emplace_back(event.usage, event.pressed);
        }
        std::vector<std::pair<std::uint32_t, bool>> Take()
        {
            std::lock_guard lock(mutex);
            return std::exchange(keys, {});
        }
        // Waits until `count` events were recorded (or the time is up) and takes them.
        std::vector<std::pair<std::uint32_t, bool>> TakeAtLeast(std::size_t count,
            std::chrono::milliseconds timeout = std::chrono::seconds(10))
        {
            const auto deadline = std::chrono::steady_clock::now() + timeout;
            while (std::chrono::steady_clock::now() < deadline) {
                {
                    std::lock_guard lock(mutex);
                    if (keys.size() >= count)
                        break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return Take();
        }
    };

    void RecordingTakesEveryKeyAndPassesNone()
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        rig.Arm({Assign(kA, kKeyFunctionKey, 0x05)});
        Recording recording;
        ASSERT_TRUE(rig.SetRecorder([&](const PhysicalKeyEvent& event) { recording.Add(event); }));
        // The service takes every keyboard for recording, giving each back for a moment.
        bool recordingNow = false;
        for (int attempt = 0; attempt < 30 && !recordingNow; ++attempt) {
            ASSERT_TRUE(rig.Tap(kProbe));
            recordingNow = !recording.TakeAtLeast(2, std::chrono::seconds(1)).empty();
        }
        ASSERT_TRUE(recordingNow) << "the recorder never got a key";
        rig.aroundFilter.Collect();
        recording.Take();

        ASSERT_TRUE(rig.Tap(kA));
        ASSERT_TRUE(rig.Tap(kC));
        // The physical keys, not what they are assigned.
        EXPECT_THAT(recording.TakeAtLeast(4),
            ElementsAre(std::pair{MakeUsage(kKeyboardPage, kA), true}, std::pair{MakeUsage(kKeyboardPage, kA), false},
                std::pair{MakeUsage(kKeyboardPage, kC), true}, std::pair{MakeUsage(kKeyboardPage, kC), false}));
        EXPECT_THAT(rig.throughFilter.Collect(), IsEmpty());
        EXPECT_THAT(rig.aroundFilter.Collect(std::chrono::milliseconds(100)), IsEmpty());

        // Recording off: the assignments work again.
        ASSERT_TRUE(rig.SetRecorder({}));
        ASSERT_TRUE(rig.WaitUntilFiltering());
        ASSERT_TRUE(rig.Tap(kA));
        EXPECT_THAT(rig.throughFilter.CollectAtLeast(2), ElementsAre(Down(KEY_B), Up(KEY_B)));
    }

    void QuittingGivesTheKeyboardBack()
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        rig.Arm({Assign(kA, kKeyFunctionKey, 0x05)});
        ASSERT_TRUE(rig.Hold({kC}));
        EXPECT_THAT(rig.throughFilter.CollectAtLeast(1), ElementsAre(Down(KEY_C)));
        rig.Quit();
        // The held key is let go of: the service's virtual device stays for the next client
        // and writes the release; the program's own goes away with the filter, which is what
        // readers see last (the kernel hands them nothing after a removal).
        if (rig.Host() == FilterHost::Service) {
            EXPECT_THAT(rig.throughFilter.CollectAtLeast(1), ElementsAre(Up(KEY_C)));
            EXPECT_THAT(rig.throughFilter.HeldNow(), IsEmpty());
        } else {
            EXPECT_TRUE(rig.throughFilter.WaitHangUp());
        }
        // The keyboard types for itself again.
        ASSERT_TRUE(rig.Hold({}));
        ASSERT_TRUE(rig.Tap(kA));
        const std::vector<KeyEvent> own = rig.aroundFilter.CollectAtLeast(2);
        EXPECT_THAT(own, ::testing::IsSupersetOf({Down(KEY_A), Up(KEY_A)}));
        EXPECT_THAT(rig.aroundFilter.HeldNow(), IsEmpty());
    }

    FilterRig rig;
};

class KeyFilter : public FilterCases, public ::testing::Test {
protected:
    KeyFilter()
        : FilterCases(FilterHost::InProcess)
    {
    }
};

class InputService : public FilterCases, public ::testing::Test {
protected:
    InputService()
        : FilterCases(FilterHost::Service)
    {
    }
};

TEST_F(KeyFilter, AssignmentsComeOutAsAssigned) { AssignmentsComeOutAsAssigned(); }
TEST_F(KeyFilter, KeysHeldAcrossGrabAndUnplugAreNotLeftDown) { KeysHeldAcrossGrabAndUnplugAreNotLeftDown(); }
TEST_F(KeyFilter, RecordingTakesEveryKeyAndPassesNone) { RecordingTakesEveryKeyAndPassesNone(); }
TEST_F(KeyFilter, QuittingGivesTheKeyboardBack) { QuittingGivesTheKeyboardBack(); }

TEST_F(InputService, AssignmentsComeOutAsAssigned) { AssignmentsComeOutAsAssigned(); }
TEST_F(InputService, KeysHeldAcrossGrabAndUnplugAreNotLeftDown) { KeysHeldAcrossGrabAndUnplugAreNotLeftDown(); }
TEST_F(InputService, RecordingTakesEveryKeyAndPassesNone) { RecordingTakesEveryKeyAndPassesNone(); }
TEST_F(InputService, QuittingGivesTheKeyboardBack) { QuittingGivesTheKeyboardBack(); }

} // namespace
} // namespace clavora::test
