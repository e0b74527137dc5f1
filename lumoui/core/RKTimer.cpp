/*
 * Runs each timer on its own thread, under an id from a process-wide counter that a shared
 * registry maps back to its owning RKTimer. SetTimer registers the id, stores an Entry holding a
 * shared Runner and starts Run. Run sleeps on the monotonic clock, calls OnMTimer, and parks on
 * the Runner's condition variable whenever IsTickWanted declines, until WakeTimer or a stop.
 * KillTimer removes entries under m_lock and the registry lock, then stops each runner outside
 * those locks, joining its thread or detaching it when called from its own tick.
 */
#include "lumoui/RKTimer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <thread>
#include <unordered_map>

namespace lumo {

namespace {

// A sleeping timer wakes at least this often to notice that it was killed.
constexpr long kStopCheckNs = 50'000'000;
constexpr long kNsPerSec = 1'000'000'000;

// Ids start at 1, and each SetTimer call takes the next value.
std::atomic<UINT> g_nextId { 1 };

// Maps live timer ids to their owners so GetFSTimer can find an owner by id from any thread.
struct Registry {
    std::mutex lock;
    std::unordered_map<UINT, RKTimer*> owners;
};

Registry& TimerRegistry()
{
    static Registry registry;
    return registry;
}

// Renormalises after adding: tv_nsec 900'000'000 plus 200'000'000 gives a total of 1'100'000'000,
// so one second is carried and tv_nsec becomes 100'000'000.
void AddNs(timespec& t, long long ns)
{
    long long total = static_cast<long long>(t.tv_nsec) + ns;
    t.tv_sec += static_cast<time_t>(total / kNsPerSec);
    t.tv_nsec = static_cast<long>(total % kNsPerSec);
}

bool Before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

} // namespace

struct RKTimer::Runner {
    std::atomic<bool> stop { false };
    std::thread thread;
    std::mutex wakeLock;
    std::condition_variable wake;
    bool woken = false; // guarded by wakeLock; cleared before each tick

    // Blocks until WakeTimer or Stop.
    void Sleep()
    {
        std::unique_lock lock(wakeLock);
        // The predicate returns at once if a wake or stop happened before the wait, and absorbs
        // spurious wake-ups.
        wake.wait(lock, [this] { return woken || stop.load(); });
    }

    void Wake()
    {
        {
            // Setting woken under wakeLock means a sleeper cannot miss it between checking the
            // predicate and waiting.
            std::lock_guard lock(wakeLock);
            woken = true;
        }
        wake.notify_all();
    }
};

// Stops every timer this object still owns when it is destroyed.
RKTimer::~RKTimer() { KillTimer(); }

void RKTimer::Run(RKTimer* self, UINT id, UINT period, std::string name, bool application,
    std::shared_ptr<Runner> runner)
{
    // Milliseconds to nanoseconds in 64 bits: 16 ms gives 16'000'000.
    const long long periodNs = static_cast<long long>(period) * 1'000'000;
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    AddNs(next, periodNs);
    while (!runner->stop.load()) {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Sleeps toward the deadline in steps of at most 50 ms, rechecking stop after each step:
        // with next 120 ms away, the thread wakes at 50, 100 and 120 ms.
        while (Before(now, next) && !runner->stop.load()) {
            timespec wake = now;
            AddNs(wake, kStopCheckNs);
            if (Before(next, wake)) {
                wake = next;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
            clock_gettime(CLOCK_MONOTONIC, &now);
        }
        if (runner->stop.load()) {
            break;
        }
        {
            // Cleared before the tick, so a WakeTimer call made during OnMTimer still makes the
            // later Sleep return at once.
            std::lock_guard lock(runner->wakeLock);
            runner->woken = false;
        }
        self->OnMTimer(id);
        if (application && !runner->stop.load()) {
            self->OnMTimer(id, name);
        }
        if (!runner->stop.load() && !self->IsTickWanted(id)) {
            runner->Sleep();
            // Woken: the next tick is one period away, on a grid starting now.
            clock_gettime(CLOCK_MONOTONIC, &next);
            AddNs(next, periodNs);
            continue;
        }
        // Deadlines stay on the original grid; ticks missed while busy are skipped, not
        // delivered in a burst.
        AddNs(next, periodNs);
        clock_gettime(CLOCK_MONOTONIC, &now);
        // With a 10 ms period, next at 110 and the tick ending at 135, next advances to 120, 130
        // and then 140, so ticks at 110 to 130 are dropped.
        while (!Before(now, next)) {
            AddNs(next, periodNs);
        }
    }
}

UINT RKTimer::SetTimer(UINT periodMs, const std::string& name, bool application)
{
    UINT id = g_nextId.fetch_add(1);
    auto runner = std::make_shared<Runner>();
    {
        std::lock_guard lock(TimerRegistry().lock);
        TimerRegistry().owners[id] = this;
    }
    {
        std::lock_guard lock(m_lock);
        m_entries.push_back(Entry { id, name, application, runner });
        // A period of 0 becomes 1 ms. The thread starts while m_lock is held, so a KillTimer on
        // another thread cannot stop this runner before its thread is assigned.
        runner->thread = std::thread(&RKTimer::Run, this, id, std::max<UINT>(periodMs, 1), name, application, runner);
    }
    return id;
}

void RKTimer::Stop(const std::shared_ptr<Runner>& runner)
{
    runner->stop.store(true);
    // A sleeping timer must see the stop now, not at its next wake-up.
    runner->Wake();
    if (!runner->thread.joinable()) {
        return;
    }
    if (runner->thread.get_id() == std::this_thread::get_id()) {
        // Killed from its own tick: the thread ends by itself after the tick returns.
        runner->thread.detach();
    } else {
        runner->thread.join();
    }
}

int RKTimer::KillTimer(UINT id)
{
    std::shared_ptr<Runner> runner;
    int left = 0;
    {
        std::lock_guard lock(m_lock);
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == id; });
        if (it != m_entries.end()) {
            runner = it->runner;
            m_entries.erase(it);
        }
        // An unknown id removes nothing and only reports how many timers remain.
        left = static_cast<int>(m_entries.size());
    }
    if (runner) {
        {
            std::lock_guard lock(TimerRegistry().lock);
            TimerRegistry().owners.erase(id);
        }
        // Joined outside the lock: the last tick may still be asking this object things.
        Stop(runner);
    }
    return left;
}

void RKTimer::KillTimer()
{
    // The entries are swapped out so the joins happen without m_lock, leaving ticks free to query
    // this object while it waits.
    std::vector<Entry> entries;
    {
        std::lock_guard lock(m_lock);
        entries.swap(m_entries);
    }
    for (auto& e : entries) {
        {
            std::lock_guard lock(TimerRegistry().lock);
            TimerRegistry().owners.erase(e.id);
        }
        Stop(e.runner);
    }
}

bool RKTimer::IsAppTimer(UINT id)
{
    std::lock_guard lock(m_lock);
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == id; });
    return it != m_entries.end() && it->application;
}

std::string RKTimer::GetTimerName(UINT id)
{
    std::lock_guard lock(m_lock);
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == id; });
    return it != m_entries.end() ? it->name : std::string();
}

bool RKTimer::GetTimerIsRun(UINT id)
{
    std::lock_guard lock(m_lock);
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == id; });
}

// Returns nullptr once the timer is killed, or for an id that was never issued.
RKTimer* RKTimer::GetFSTimer(UINT id)
{
    std::lock_guard lock(TimerRegistry().lock);
    auto it = TimerRegistry().owners.find(id);
    return it == TimerRegistry().owners.end() ? nullptr : it->second;
}

void RKTimer::OnMTimer(UINT, const std::string&) { }

// By default every tick is wanted, so Run never parks.
bool RKTimer::IsTickWanted(UINT) { return true; }

void RKTimer::WakeTimer(UINT id)
{
    std::shared_ptr<Runner> runner;
    {
        std::lock_guard lock(m_lock);
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == id; });
        if (it == m_entries.end()) {
            return;
        }
        runner = it->runner;
    }
    // The copied runner stays alive even if the timer is killed meanwhile.
    runner->Wake();
}

} // namespace lumo
