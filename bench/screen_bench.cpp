// Cost of one screen light sample at 1920 × 1080: the reduction to 480 × 270 and then 18 × 6,
// and the change check that lets a still screen skip it. At one sample every 33 ms, a sample
// of 1 ms is 3 % of one core; the check is what a still desktop costs.

#include "lighting/screen/AreaReduction.h"
#include "lighting/screen/ScreenChangeCheck.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace clavora;

constexpr int kWidth = 1920, kHeight = 1080;

std::vector<uint32_t> Desktop()
{
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    return pixels;
}

void BM_ScreenReduction(benchmark::State& state)
{
    const std::vector<uint32_t> screen = Desktop();
    std::vector<uint32_t> reduced(480 * 270), sample(18 * 6);
    for (auto _ : state) {
        screen::ReduceByArea({ screen.data(), kWidth, kHeight, kWidth }, 480, 270, reduced.data());
        screen::ReduceByArea({ reduced.data(), 480, 270, 480 }, 18, 6, sample.data());
        benchmark::DoNotOptimize(sample.data());
    }
}
BENCHMARK(BM_ScreenReduction)->Unit(benchmark::kMicrosecond);

void BM_ScreenChangeCheck(benchmark::State& state)
{
    const std::vector<uint32_t> screen = Desktop();
    screen::ScreenChangeCheck check;
    for (auto _ : state)
        benchmark::DoNotOptimize(check.Changed({ screen.data(), kWidth, kHeight, kWidth }));
}
BENCHMARK(BM_ScreenChangeCheck)->Unit(benchmark::kMicrosecond);

} // namespace
