// Attach/detach cycles of the stand-in keyboard's connections (both protocol families) while
// the worker thread runs and tasks keep being queued: nothing leaks, the rescans stay few, and
// the state after the storm is the state of the last cycle.

#include "TaskRig.h"
#include "WorkerThread.h"

#include "device/TaskCodes.h"
#include "support/StressScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace clavora::test {
namespace {

using namespace std::chrono_literals;

std::size_t CountEntries(const char* folder)
{
    std::error_code ec;
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder, ec), {}));
}

void WaitUntilIdle(TaskRig& rig)
{
    // Generous: a loaded machine may take long over the scans still queued.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!rig.worker.IsIdle() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
}

TEST(HotplugStorm, CyclesLeakNothingCoalesceRescansAndEndInTheRightState)
{
    const std::size_t fdsBefore = CountEntries("/proc/self/fd");
    const std::size_t threadsBefore = CountEntries("/proc/self/task");
    const auto cycles = StressCount(100, 1000);
    std::atomic<int> notifications { 0 };
    std::size_t rescans = 0;
    {
        TaskRig rig;
        // As the window thread does with the reports of the hot-plug monitor.
        const int subscription = rig.emulator->SubscribeHotplug([&](const HotplugEvent& event) {
            ++notifications;
            rig.presence.OnDeviceChange(event);
        });
        WorkerThread thread(rig);
        ASSERT_EQ(thread.Start(), 1);
        const int connections[] = { kWired, kReceiver, kLink, kReportMode };
        for (int cycle = 0; cycle < cycles; ++cycle) {
            const int mode = connections[cycle % 4];
            ASSERT_TRUE(rig.emulator->Attach(mode));
            if (cycle % 10 == 0) {
                rig.worker.QueueTask(task::kWriteLight);
                rig.worker.QueueTask(task::kWriteKeys);
            }
            // Long enough for the worker to scan now and then in the middle of the storm.
            std::this_thread::sleep_for(1ms);
            ASSERT_TRUE(rig.emulator->Detach(mode));
        }
        // The storm ends with the wired connection of the feature model attached.
        ASSERT_TRUE(rig.emulator->Attach(kWired));
        WaitUntilIdle(rig);
        EXPECT_TRUE(thread.Stop());
        rig.emulator->UnsubscribeHotplug(subscription);
        EXPECT_TRUE(rig.tasks.IsEmpty());

        const std::vector<std::string> calls = rig.host.Take();
        rescans = static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(),
            [](const std::string& call) { return call.rfind("Presence ", 0) == 0; }));
        EXPECT_LT(rescans, static_cast<std::size_t>(notifications.load()));
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(*std::find_if(calls.rbegin(), calls.rend(),
                      [](const std::string& call) { return call.rfind("Presence ", 0) == 0; }),
            "Presence " + std::to_string(static_cast<int>(PresencePage::Connected)) + " 0");
        EXPECT_TRUE(rig.presence.ModelConnected());
        EXPECT_EQ(rig.presence.GetDeviceType(), kFeatureType);
        EXPECT_EQ(rig.presence.GetConnectionMode(), kWired);
        EXPECT_TRUE(rig.presence.IsModeConnected(0));
        for (std::size_t other = 1; other < 4; ++other)
            EXPECT_FALSE(rig.presence.IsModeConnected(other)) << "mode list entry " << other;
    }
    EXPECT_EQ(CountEntries("/proc/self/fd"), fdsBefore);
    EXPECT_EQ(CountEntries("/proc/self/task"), threadsBefore);
    PrintFigure("hot-plug storm", std::to_string(cycles) + " attach/detach cycles, " + std::to_string(notifications.load())
        + " notifications, " + std::to_string(rescans) + " rescans run; descriptors " + std::to_string(fdsBefore) + " → "
        + std::to_string(CountEntries("/proc/self/fd")) + ", threads " + std::to_string(threadsBefore) + " → "
        + std::to_string(CountEntries("/proc/self/task")));
}

} // namespace
} // namespace clavora::test
