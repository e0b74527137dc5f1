#pragma once

// Stress tests run a short version in every test run and a long one on request:
// CLAVORA_STRESS=long (the figures the long runs print are the ones worth quoting).

#include <cstdint>
#include <cstdio>
#include <string>

namespace clavora::test {

bool IsLongStressRun();

// `shortCount` normally, `longCount` in a long run.
std::int64_t StressCount(std::int64_t shortCount, std::int64_t longCount);

// Prints one figure of a stress run as "[ figure ] <name>: <text>", so logs can be searched.
void PrintFigure(const std::string& name, const std::string& text);

} // namespace clavora::test
