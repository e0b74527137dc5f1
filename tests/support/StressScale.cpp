/*
 * Chooses the short or long stress size from the CLAVORA_STRESS environment variable and prints
 * searchable figures.
 */
#include "support/StressScale.h"

#include <cstdlib>
#include <cstring>

namespace clavora::test {

bool IsLongStressRun()
{
    const char* value = std::getenv("CLAVORA_STRESS");
    // Only the exact value "long" selects a long run; unset or any other value means short.
    return value && std::strcmp(value, "long") == 0;
}

std::int64_t StressCount(std::int64_t shortCount, std::int64_t longCount)
{
    return IsLongStressRun() ? longCount : shortCount;
}

void PrintFigure(const std::string& name, const std::string& text)
{
    std::printf("[ figure ] %s: %s\n", name.c_str(), text.c_str());
    // Flushed at once so the figure is written even if later output is buffered.
    std::fflush(stdout);
}

} // namespace clavora::test
