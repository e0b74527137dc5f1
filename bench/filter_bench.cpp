// The key filter's added time per key event: a physical key going in through the stand-in
// keyboard, its virtual report coming out of the stand-in virtual device, all on the thread that
// read the key (as on the input service's reading thread).
//   PassThrough   an unassigned key
//   RemappedKey   A typing B
// Each run times 100 000 events one by one and reports their p50 and p99 in nanoseconds.

#include "Spread.h"
#include "device/VHidev.h"
#include "device/emulator/KeySourceStandIn.h"
#include "device/emulator/VirtualHidRecorder.h"
#include "inputd/InputFilter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace clavora {
namespace {

constexpr int kKeyA = 4;
constexpr int kKeyB = 5;
constexpr int kKeyC = 6;
constexpr std::size_t kEvents = 100000;

using Clock = std::chrono::steady_clock;

struct Rig {
    Rig()
        : device(std::make_unique<VirtualHidRecorder>(
            [this](int, std::span<const std::uint8_t>) { out = Clock::now(); }))
        , filter(device)
    {
        device.FindVirtualDevice();
        keys->Start([this](const PhysicalKeyEvent& event) { filter.OnPhysicalKey(event); });
        const WatchedKeyAction remap { kKeyA, 7, { KeyActionKind::Key, kKeyB } };
        filter.Arm({ &remap, 1 });
    }

    Clock::time_point out;
    VHidev device;
    InputFilter filter;
    std::shared_ptr<KeySourceStandIn> keys = std::make_shared<KeySourceStandIn>();
};

void BM_KeyEvent(benchmark::State& state, int key)
{
    Rig rig;
    std::vector<double> times;
    times.reserve(kEvents);
    for (auto _ : state) {
        times.clear();
        for (std::size_t i = 0; i < kEvents; ++i) {
            const Clock::time_point in = Clock::now();
            (i & 1) == 0 ? rig.keys->Press(static_cast<std::uint32_t>(key))
                         : rig.keys->Release(static_cast<std::uint32_t>(key));
            times.push_back(std::chrono::duration<double, std::nano>(rig.out - in).count());
        }
    }
    bench::ReportSpread(state, times, "ns");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kEvents));
}
BENCHMARK_CAPTURE(BM_KeyEvent, PassThrough, kKeyC)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeyEvent, RemappedKey, kKeyA)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace clavora
