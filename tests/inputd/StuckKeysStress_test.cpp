// Random key traffic through the filter while its table, recording and the program's own keys
// change under it, keyboards go away and the link closes: after every step the virtual keyboard
// shows exactly what the held keys' presses and the program hold, and at the end nothing is
// held and no watched key was ever reported released without its press.

#include "device/VHidev.h"
#include "device/emulator/VirtualHidRecorder.h"
#include "inputd/InputFilter.h"
#include "support/StressScale.h"

#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <span>

namespace clavora::test {
namespace {

using Usages = std::bitset<256>;

// The usages physical keys come with: keyboard keys (some of them watched at times), two
// consumer keys and a system key.
std::vector<std::uint32_t> UsagePool()
{
    std::vector<std::uint32_t> pool;
    for (std::uint16_t id = 0x04; id < 0x04 + 24; ++id)
        pool.push_back(MakeUsage(kKeyboardPage, id));
    pool.push_back(MakeUsage(kConsumerPage, 0xE9));
    pool.push_back(MakeUsage(kConsumerPage, 0xEA));
    pool.push_back(MakeUsage(kGenericDesktopPage, 0x82));
    return pool;
}

class StuckKeysRig {
public:
    StuckKeysRig()
        : m_device(std::make_unique<VirtualHidRecorder>([this](int id, std::span<const std::uint8_t> data) { Record(id, data); }))
        , m_filter(m_device)
    {
        m_device.FindVirtualDevice();
        m_filter.SetWatchedSink([this](const FilterKeyEvent& event) {
            if (event.pressed & 1) {
                m_notified.insert(event.keyCode);
            } else if (const auto down = m_notified.find(event.keyCode); down != m_notified.end()) {
                m_notified.erase(down);
            } else {
                ++m_orphanReleases;
            }
        });
    }

    void Run(std::int64_t steps, std::uint32_t seed)
    {
        std::mt19937 random(seed);
        const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        for (std::int64_t step = 0; step < steps && !::testing::Test::HasFailure(); ++step) {
            const std::size_t roll = pick(1000);
            if (roll < 700)
                KeyEvent(pick(kKeys), pick(m_pool.size()), pick(20) == 0);
            else if (roll < 800)
                Rearm(random);
            else if (roll < 830)
                ToggleRecording();
            else if (roll < 950)
                ProgramKey(static_cast<int>(m_pool[pick(24)] & 0xFF), pick(2) == 0);
            else if (roll < 970)
                EndMacro();
            else if (roll < 995)
                RemoveNode(pick(kNodes));
            else
                CloseLink();
            ExpectReportsMatch(step);
        }
    }

    // Lets go of every key the user and the program still hold.
    void Finish()
    {
        for (std::size_t node = 0; node < kNodes; ++node)
            RemoveNode(node);
        EndMacro();
        m_filter.SetRecorder(nullptr);
    }

    bool NothingHeld() const { return m_keyboard.none() && m_mouse == 0 && m_consumer == 0 && m_system == 0; }
    std::size_t OrphanReleases() const { return m_orphanReleases; }
    std::size_t NotifiedStillDown() const { return m_notified.size(); }
    std::size_t Events() const { return m_events; }

private:
    static constexpr std::size_t kNodes = 2;
    static constexpr std::size_t kKeys = 16; // physical keys per node

    static std::uint32_t KeyId(std::size_t key) { return static_cast<std::uint32_t>(0x10000 * (1 + key / kKeys) + key % kKeys); }

    void Record(int id, std::span<const std::uint8_t> data)
    {
        if (id == vhid::kKeyboardReportId && data.size() == vhid::kKeyboardReportSize) {
            for (std::size_t usage = 0; usage < 256; ++usage)
                m_keyboard[usage] = (data[1 + usage / 8] >> (usage % 8)) & 1;
        } else if (id == vhid::kMouseReportId && !data.empty()) {
            m_mouse = data[0];
        } else if (id == vhid::kConsumerReportId && data.size() >= 2) {
            m_consumer = data[0] | data[1] << 8;
        } else if (id == vhid::kSystemReportId && data.size() >= 2) {
            m_system = data[0] | data[1] << 8;
        }
    }

    // What a press does now, as the user would expect from the table and recording state.
    std::optional<KeyAction> ExpectedOutput(std::uint32_t usage) const
    {
        if (m_recording)
            return std::nullopt;
        if (UsagePage(usage) == kKeyboardPage) {
            if (const auto watched = m_table.find(UsageId(usage)); watched != m_table.end())
                return watched->second;
        }
        return PassThroughOf(usage);
    }

    void KeyEvent(std::size_t key, std::size_t usageIndex, bool otherReleaseUsage)
    {
        const std::size_t node = key / kKeys;
        auto down = m_down[node].find(key);
        PhysicalKeyEvent event;
        event.key = KeyId(key);
        if (down == m_down[node].end()) {
            event.usage = m_pool[usageIndex];
            event.pressed = true;
            m_down[node][key] = event.usage;
            m_expected[event.key] = ExpectedOutput(event.usage);
        } else {
            // After lost events the kernel's release may name another usage.
            event.usage = otherReleaseUsage ? m_pool[usageIndex] : down->second;
            m_down[node].erase(down);
            m_expected.erase(event.key);
        }
        ++m_events;
        m_filter.OnPhysicalKey(event);
    }

    void Rearm(std::mt19937& random)
    {
        std::vector<WatchedKeyAction> table;
        m_table.clear();
        const std::size_t entries = random() % 9;
        for (std::size_t i = 0; i < entries; ++i) {
            const auto code = static_cast<std::uint16_t>(0x04 + random() % 24);
            KeyAction action;
            switch (random() % 5) {
            case 0: action = {KeyActionKind::Key, static_cast<std::uint16_t>(0x04 + random() % 40)}; break;
            case 1: action = {KeyActionKind::Mouse, static_cast<std::uint16_t>(random() % 5)}; break;
            case 2: action = {KeyActionKind::Consumer, 0xE2}; break;
            case 3: action = {KeyActionKind::Notify, 0}; break;
            default: action = {KeyActionKind::Swallow, 0}; break;
            }
            table.push_back({code, 7, action});
            m_table.emplace(code, action); // the first entry of a code counts
        }
        m_filter.Arm(table);
    }

    void ToggleRecording()
    {
        m_recording = !m_recording;
        m_filter.SetRecorder(m_recording ? [](const PhysicalKeyEvent&) {} : InputFilter::Recorder());
    }

    void ProgramKey(int usage, bool pressed)
    {
        m_device.Key(usage, pressed, KeyOwner::Program);
        m_programKeys[static_cast<std::size_t>(usage)] = pressed;
    }

    void EndMacro()
    {
        m_device.ReleaseOwner(KeyOwner::Program);
        m_programKeys.reset();
    }

    // The keyboard's event node went away: its held keys are released, as the key source does.
    void RemoveNode(std::size_t node)
    {
        for (const auto& [key, usage] : m_down[node]) {
            PhysicalKeyEvent release;
            release.key = KeyId(key);
            release.usage = usage;
            m_filter.OnPhysicalKey(release);
            m_expected.erase(release.key);
        }
        m_down[node].clear();
    }

    // The link to the filter closes while keys are down: their releases never come through.
    void CloseLink()
    {
        m_filter.ReleaseHeldKeys();
        m_expected.clear();
    }

    void ExpectReportsMatch(std::int64_t step)
    {
        Usages keyboard = m_programKeys;
        std::uint8_t mouse = 0;
        for (const auto& [key, output] : m_expected) {
            if (output && output->kind == KeyActionKind::Key)
                keyboard[output->value] = true;
            if (output && output->kind == KeyActionKind::Mouse)
                mouse = static_cast<std::uint8_t>(mouse | 1u << output->value);
        }
        ASSERT_EQ(m_keyboard, keyboard) << "after step " << step;
        ASSERT_EQ(m_mouse, mouse) << "after step " << step;
    }

    VHidev m_device;
    InputFilter m_filter;
    const std::vector<std::uint32_t> m_pool = UsagePool();

    // The test's own picture of the world.
    std::array<std::map<std::size_t, std::uint32_t>, kNodes> m_down;   // physically down: usage pressed
    std::map<std::uint32_t, std::optional<KeyAction>> m_expected;       // key id -> what its press did
    std::map<std::uint16_t, KeyAction> m_table;
    bool m_recording = false;
    Usages m_programKeys;

    // What the virtual device last showed and what the program was told.
    Usages m_keyboard;
    int m_mouse = 0;
    int m_consumer = 0;
    int m_system = 0;
    std::multiset<std::uint16_t> m_notified; // the same code may be down on both keyboards
    std::size_t m_orphanReleases = 0;
    std::size_t m_events = 0;
};

TEST(StuckKeysStress, NothingStaysHeldAndNoReleaseComesWithoutItsPress)
{
    const std::int64_t steps = StressCount(50'000, 1'450'000); // about 10^6 key events when long
    const std::uint32_t seed = IsLongStressRun() ? std::random_device()() : 25;
    StuckKeysRig rig;
    const auto start = std::chrono::steady_clock::now();
    rig.Run(steps, seed);
    rig.Finish();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(rig.NothingHeld());
    EXPECT_EQ(rig.NotifiedStillDown(), 0u);
    EXPECT_EQ(rig.OrphanReleases(), 0u);
    PrintFigure("stuck keys", std::to_string(rig.Events()) + " key events in " + std::to_string(steps) + " steps (seed "
        + std::to_string(seed) + ", " + std::to_string(took.count()) + " s), " + std::to_string(rig.OrphanReleases())
        + " releases without a press, held at the end: " + (rig.NothingHeld() ? "nothing" : "something"));
}

} // namespace
} // namespace clavora::test
