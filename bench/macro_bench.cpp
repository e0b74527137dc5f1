// How punctually a macro plays: 1 000 events with delays of 5 to 50 ms played by the worker's
// player on the real clock through the stand-in virtual device, which stamps every report it
// gets. Each report is due when the delays before it say (counted from the first event's
// report); the counters are the 50th and 99th percentile of how late (or early) it came, and
// the largest. Goal: p99 at most 1 ms. "realtime" says whether the system let the player run
// with real-time scheduling (as root, or with an RLIMIT_RTPRIO); without it, a loaded machine
// wakes the player milliseconds late now and then.

#include "FreshStore.h"
#include "Spread.h"
#include "device/DeviceClock.h"
#include "device/LocalInputLink.h"
#include "device/MacroPlayer.h"
#include "device/VHidev.h"
#include "device/emulator/Emulator.h"
#include "device/emulator/VirtualHidRecorder.h"
#include "platform/RealtimeScope.h"
#include "store/DataStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace clavora;

constexpr int kEvents = 1000;
constexpr int kVkA = 0x41;
constexpr int kResetReports = 4;

// A's presses and releases with delays spread over 5-50 ms (a fixed pseudo-random sequence).
std::vector<MacroEvent> MixedEvents(int macroId)
{
    std::vector<MacroEvent> events;
    unsigned seed = 12345;
    for (int i = 0; i < kEvents; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int delay = 5 + static_cast<int>((seed >> 16) % 46);
        events.push_back(MacroEvent { 0, macroId, 2 + i % 2, i, "A", kVkA, delay });
    }
    return events;
}

void BM_MacroPlaybackLateness(benchmark::State& state)
{
    DataStore& store = bench::FreshStore("MacroPlayback");
    const int macro = store.CreateMacro("Mixed");
    const std::vector<MacroEvent> events = MixedEvents(macro);
    if (macro <= 0 || !store.ReplaceMacroEvents(macro, events))
        std::abort();

    auto emulator = std::make_shared<Emulator>();
    VHidev device(std::make_unique<VirtualHidRecorder>(
        [emulator](int id, std::span<const std::uint8_t> data) { emulator->RecordVirtualReport(id, data); }));
    ProgramKeys keys(device);
    MacroPlayer player(keys, store, DeviceClock::System());

    std::vector<double> lateness;
    bool realtime = false;
    for (auto _ : state) {
        // The player asks for the same; this only tells whether it gets it.
        const RealtimeScope probe;
        realtime = probe.IsRealtime();
        emulator->Clear();
        player.PlayMacro(macro);
        const std::vector<VirtualReport> reports = emulator->VirtualReports();
        if (reports.size() != static_cast<size_t>(kEvents + 2 * kResetReports)) {
            state.SkipWithError("unexpected number of reports");
            return;
        }
        const double start = reports[kResetReports].t;
        double due = start;
        for (int i = 1; i < kEvents; ++i) {
            due += std::max(events[static_cast<size_t>(i - 1)].delay_time, MacroPlayer::kMinEventDelayMs);
            lateness.push_back(reports[static_cast<size_t>(kResetReports + i)].t - due);
        }
    }
    state.counters["p50_ms"] = bench::Percentile(lateness, 0.50);
    state.counters["p99_ms"] = bench::Percentile(lateness, 0.99);
    state.counters["max_ms"] = *std::max_element(lateness.begin(), lateness.end());
    state.counters["min_ms"] = *std::min_element(lateness.begin(), lateness.end());
    state.counters["realtime"] = realtime ? 1 : 0;
    store.Close();
}
BENCHMARK(BM_MacroPlaybackLateness)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
