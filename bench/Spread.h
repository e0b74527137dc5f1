#pragma once

// Latency benchmarks report the spread of single timings rather than only their mean: the
// user notices the slow ones.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace clavora::bench {

// The value below which `fraction` of the timings lie.
inline double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(
        values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())));
    return values[index];
}

// Sets the counters p50_<unit>, p99_<unit> and max_<unit>.
inline void ReportSpread(benchmark::State& state, const std::vector<double>& times, const std::string& unit)
{
    state.counters["p50_" + unit] = Percentile(times, 0.50);
    state.counters["p99_" + unit] = Percentile(times, 0.99);
    state.counters["max_" + unit] = times.empty() ? 0.0 : *std::max_element(times.begin(), times.end());
}

} // namespace clavora::bench
