/*
 * Checks RKTimer, whose callbacks run on a thread other than the test's. The tests cover plain
 * ticks, sleep and wake of a timer that reports it has nothing to do, named application timers,
 * killing from inside a tick and separate timers per object. CountingTimer records each callback
 * under one mutex and signals a condition variable. The tests wait on that variable with a
 * five-second bound instead of sleeping for fixed times.
 */
#include "lumoui/RKTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace lumo;

namespace {

// Every field is read by the tests under m_lock, because the callbacks write them on the timer
// thread.
class CountingTimer : public RKTimer {
public:
    // Kills this object's timers before the members the callbacks touch are destroyed.
    ~CountingTimer() override { KillTimer(); }

    void OnMTimer(UINT id) override
    {
        std::lock_guard lock(m_lock);
        ++m_ticks;
        m_lastId = id;
        m_tickThread = std::this_thread::get_id();
        // With m_killInTick set, the timer kills itself from inside its own callback, with m_lock
        // held.
        if (m_killInTick) {
            KillTimer(id);
        }
        m_cv.notify_all();
    }
    // The second callback, which application timers also receive with their name.
    void OnMTimer(UINT, const std::string& name) override
    {
        std::lock_guard lock(m_lock);
        m_appName = name;
    }
    // Waits (bounded) until at least n ticks happened.
    bool WaitTicks(int n)
    {
        std::unique_lock lock(m_lock);
        // The five-second bound makes a missing tick fail the test instead of hanging it.
        return m_cv.wait_for(lock, std::chrono::seconds(5), [&] { return m_ticks >= n; });
    }
    int Ticks()
    {
        std::lock_guard lock(m_lock);
        return m_ticks;
    }

    // Returning false (m_wanted) lets the timer sleep until WakeTimer.
    bool IsTickWanted(UINT) override
    {
        std::lock_guard lock(m_lock);
        ++m_questions;
        m_cv.notify_all();
        return m_wanted;
    }
    // Waits (bounded) until the timer was asked n times in all whether it wants a tick.
    bool WaitQuestions(int n)
    {
        std::unique_lock lock(m_lock);
        return m_cv.wait_for(lock, std::chrono::seconds(5), [&] { return m_questions >= n; });
    }

    std::mutex m_lock;
    std::condition_variable m_cv;
    int m_ticks = 0;
    int m_questions = 0;
    bool m_wanted = true;
    UINT m_lastId = 0;
    std::thread::id m_tickThread;
    std::string m_appName;
    bool m_killInTick = false;
};

TEST(RKTimer, TicksOnItsOwnThreadUntilKilled)
{
    CountingTimer t;
    // Interval 1, name "anim", not an application timer; GetFSTimer maps the returned ID back to
    // this object.
    UINT id = t.SetTimer(1, "anim", false);
    EXPECT_TRUE(t.GetTimerIsRun(id));
    EXPECT_EQ(RKTimer::GetFSTimer(id), &t);
    ASSERT_TRUE(t.WaitTicks(3));
    {
        std::lock_guard lock(t.m_lock);
        // The tick ran on a thread other than the test's.
        EXPECT_NE(t.m_tickThread, std::this_thread::get_id());
        EXPECT_EQ(t.m_lastId, id);
        EXPECT_TRUE(t.m_appName.empty()) << "not an application timer";
    }
    // KillTimer returns 0 on success; after it returns no further tick arrives, checked over 5 ms.
    EXPECT_EQ(t.KillTimer(id), 0);
    int after = t.Ticks();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(t.Ticks(), after) << "no tick after KillTimer returned";
    EXPECT_EQ(RKTimer::GetFSTimer(id), nullptr);
    EXPECT_FALSE(t.GetTimerIsRun(id));
}

TEST(RKTimer, ATimerWithNothingToDoSleepsUntilWoken)
{
    CountingTimer t;
    {
        std::lock_guard lock(t.m_lock);
        // Set before SetTimer, so the first question already answers no.
        t.m_wanted = false;
    }
    UINT id = t.SetTimer(1, "anim", false);
    ASSERT_TRUE(t.WaitQuestions(1));
    // Asleep: a wake makes exactly one more tick, after which it is asked again.
    EXPECT_EQ(t.Ticks(), 1);
    t.WakeTimer(id);
    ASSERT_TRUE(t.WaitQuestions(2));
    EXPECT_EQ(t.Ticks(), 2);
    // Wanted again: it keeps ticking once woken.
    {
        std::lock_guard lock(t.m_lock);
        t.m_wanted = true;
    }
    t.WakeTimer(id);
    ASSERT_TRUE(t.WaitTicks(5));
    // A sleeping timer is killed at once.
    int asked = 0;
    {
        std::lock_guard lock(t.m_lock);
        t.m_wanted = false;
        // The count is kept so the wait below ends only once the timer has answered no again and
        // gone to sleep.
        asked = t.m_questions;
    }
    ASSERT_TRUE(t.WaitQuestions(asked + 1));
    // Killing the sleeping timer succeeds with 0.
    EXPECT_EQ(t.KillTimer(id), 0);
}

TEST(RKTimer, ApplicationTimersAlsoGetTheirName)
{
    CountingTimer t;
    // true marks an application timer.
    UINT id = t.SetTimer(1, "app", true);
    EXPECT_TRUE(t.IsAppTimer(id));
    EXPECT_EQ(t.GetTimerName(id), "app");
    ASSERT_TRUE(t.WaitTicks(2));
    // KillTimer without an argument ends all of this object's timers.
    t.KillTimer();
    std::lock_guard lock(t.m_lock);
    EXPECT_EQ(t.m_appName, "app");
}

TEST(RKTimer, ATickMayKillItsOwnTimer)
{
    CountingTimer t;
    t.m_killInTick = true;
    UINT id = t.SetTimer(1, "", false);
    ASSERT_TRUE(t.WaitTicks(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Killed in its first tick: no second tick 5 ms later, and the ID no longer runs.
    EXPECT_EQ(t.Ticks(), 1);
    EXPECT_FALSE(t.GetTimerIsRun(id));
}

TEST(RKTimer, SeveralTimersRunIndependently)
{
    CountingTimer a;
    CountingTimer b;
    UINT ia = a.SetTimer(1, "", false);
    UINT ib = b.SetTimer(2, "", false);
    // Each SetTimer returns a distinct ID.
    EXPECT_NE(ia, ib);
    ASSERT_TRUE(a.WaitTicks(2));
    ASSERT_TRUE(b.WaitTicks(2));
    // KillTimer answers 1 for an ID that belongs to another object, and b's timer stays
    // registered.
    EXPECT_EQ(a.KillTimer(ib), 1) << "another object's ID is not ours";
    EXPECT_EQ(RKTimer::GetFSTimer(ib), &b);
}

} // namespace
