// Cost of the store's hot writes and reads on a real file in a temporary data folder.

#include "FreshStore.h"
#include "store/DataStore.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using clavora::DataStore;
using clavora::bench::FreshStore;

// Builds 104 key lights with codes 1 through 104, each coloured code times 0x010203, so code 2
// gives 0x020406; every light shares the same first three fields 0, 1 and 128.
std::vector<clavora::KeyLight> FullKeyboard()
{
    std::vector<clavora::KeyLight> lights;
    for (int code = 1; code <= 104; ++code)
        lights.push_back(clavora::KeyLight { 0, 1, 128, code, code * 0x010203 });
    return lights;
}

// The third field alternates between 2 and 3 (2 + i % 2), the fourth numbers each event from 0,
// and the text, 0x41 and 25 are the same in every event.
std::vector<clavora::MacroEvent> Events(int count)
{
    std::vector<clavora::MacroEvent> events;
    for (int i = 0; i < count; ++i)
        events.push_back(clavora::MacroEvent { 0, 1, 2 + i % 2, i, "Key A", 0x41, 25 });
    return events;
}

void BM_SaveKeyAssignment(benchmark::State& state)
{
    DataStore& store = FreshStore("SaveKeyAssignment");
    clavora::KeyAssignment key { 0, 1, 0, 4, 0, "", 2, 5, 0, 0, "B" };
    for (auto _ : state) {
        // Flips macro_value between 5 and 6: 5 & 1 is 1, giving 6, and 6 & 1 is 0, giving 5, so
        // two saves in a row never carry the same value.
        key.macro_value = 5 + (key.macro_value & 1);
        benchmark::DoNotOptimize(store.SaveKeyAssignment(key));
    }
}
BENCHMARK(BM_SaveKeyAssignment)->Unit(benchmark::kMicrosecond);

void BM_InsertKeyLights104(benchmark::State& state)
{
    DataStore& store = FreshStore("InsertKeyLights104");
    // Built once outside the timed loop, so only the store call is measured.
    const auto lights = FullKeyboard();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.InsertKeyLights(lights));
}
BENCHMARK(BM_InsertKeyLights104)->Unit(benchmark::kMicrosecond);

// What painting a key costs: the whole custom set replaced.
void BM_SaveCustomKeyLights104(benchmark::State& state)
{
    DataStore& store = FreshStore("SaveCustomKeyLights104");
    const auto lights = FullKeyboard();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.SaveCustomKeyLights(lights));
}
BENCHMARK(BM_SaveCustomKeyLights104)->Unit(benchmark::kMicrosecond);

void BM_InsertMacroEvents1000(benchmark::State& state)
{
    DataStore& store = FreshStore("InsertMacroEvents1000");
    const auto events = Events(1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.InsertMacroEvents(events));
}
BENCHMARK(BM_InsertMacroEvents1000)->Unit(benchmark::kMicrosecond);

// What every edit of a macro's event list costs.
void BM_ReplaceMacroEvents1000(benchmark::State& state)
{
    DataStore& store = FreshStore("ReplaceMacroEvents1000");
    const auto events = Events(1000);
    // Each iteration replaces the event list of macro 2 with the same 1000 events.
    for (auto _ : state)
        benchmark::DoNotOptimize(store.ReplaceMacroEvents(2, events));
}
BENCHMARK(BM_ReplaceMacroEvents1000)->Unit(benchmark::kMicrosecond);

void BM_ListKeyAssignments(benchmark::State& state)
{
    DataStore& store = FreshStore("ListKeyAssignments");
    // Setup, not timed: saves 104 assignments with second field 2 and codes 1 to 104, the set that
    // ListKeyAssignments(2, 0, keys) then reads back on every iteration.
    for (int code = 1; code <= 104; ++code)
        store.SaveKeyAssignment(clavora::KeyAssignment { 0, 2, 0, code, 0, "", 2, code, 0, 0, "label" });
    std::vector<clavora::KeyAssignment> keys;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.ListKeyAssignments(2, 0, keys));
    // Reports the size of the list from the last call, so a run that returned no rows shows up
    // beside its timing.
    state.counters["rows"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_ListKeyAssignments)->Unit(benchmark::kMicrosecond);

} // namespace
