#pragma once

// RealtimeScope - while it lives, the calling thread runs under the real-time FIFO policy at the
// lowest real-time priority, when the system lets this user have one (RLIMIT_RTPRIO, or the
// privilege). A thread that must wake at exact times (macro playback) then keeps its times on a
// busy machine too; without the right nothing changes. When the scope ends, the thread's policy
// and priority are put back. The thread only sleeps and writes short reports meanwhile, so it
// cannot starve the desktop.

#include <sched.h>

namespace clavora {

class RealtimeScope {
public:
    RealtimeScope();
    ~RealtimeScope();
    RealtimeScope(const RealtimeScope&) = delete;
    RealtimeScope& operator=(const RealtimeScope&) = delete;

    // True when the thread runs real-time because of this scope.
    bool IsRealtime() const { return m_changed; }

private:
    int m_policy = SCHED_OTHER;
    sched_param m_param {};
    bool m_changed = false;
};

} // namespace clavora
