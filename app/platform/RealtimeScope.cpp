/*
 * The constructor saves the thread's policy and priority and, unless it is already FIFO or
 * round-robin, switches to minimum-priority FIFO; the destructor restores them only after a
 * successful switch.
 */
#include "platform/RealtimeScope.h"

#include <pthread.h>

namespace clavora {

RealtimeScope::RealtimeScope()
{
    if (pthread_getschedparam(pthread_self(), &m_policy, &m_param) != 0 || m_policy == SCHED_FIFO
        || m_policy == SCHED_RR)
        return;
    sched_param realtime {};
    realtime.sched_priority = sched_get_priority_min(SCHED_FIFO);
    m_changed = pthread_setschedparam(pthread_self(), SCHED_FIFO, &realtime) == 0;
}

RealtimeScope::~RealtimeScope()
{
    if (m_changed)
        pthread_setschedparam(pthread_self(), m_policy, &m_param);
}

} // namespace clavora
