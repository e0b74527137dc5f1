/*
 * Owns a PipeWire thread loop with its context and core. The constructor creates the loop and
 * context, StartLocked runs the thread and connects, and the destructor stops the thread before
 * releasing the core, the context and the loop, in that order.
 */
#include "platform/PipeWireLoop.h"

#include <fcntl.h>

#include <mutex>

namespace clavora {

PipeWireLoop::PipeWireLoop(const char* threadName)
{
    static std::once_flag initialised;
    // pw_init runs once per process, however many loops are made.
    std::call_once(initialised, [] { pw_init(nullptr, nullptr); });
    m_loop = pw_thread_loop_new(threadName, nullptr);
    m_context = m_loop ? pw_context_new(pw_thread_loop_get_loop(m_loop), nullptr, 0) : nullptr;
}

PipeWireLoop::~PipeWireLoop()
{
    Stop();
    if (m_core)
        pw_core_disconnect(m_core);
    if (m_context)
        pw_context_destroy(m_context);
    if (m_loop)
        pw_thread_loop_destroy(m_loop);
}

bool PipeWireLoop::StartLocked(int remote)
{
    if (!m_context || pw_thread_loop_start(m_loop) < 0)
        return false;
    pw_thread_loop_lock(m_loop);
    m_locked = true;
    // PipeWire closes the descriptor it is given, on failure too.
    const int fd = remote >= 0 ? fcntl(remote, F_DUPFD_CLOEXEC, 3) : -1;
    m_core = fd >= 0 ? pw_context_connect_fd(m_context, fd, nullptr, 0) : nullptr;
    return m_core != nullptr;
}

void PipeWireLoop::Unlock()
{
    // m_locked lets Unlock be called twice, or after a StartLocked that failed before locking,
    // without unlocking a loop that is not locked.
    if (m_locked)
        pw_thread_loop_unlock(m_loop);
    m_locked = false;
}

void PipeWireLoop::Stop()
{
    Unlock();
    if (m_loop)
        pw_thread_loop_stop(m_loop);
}

pw_loop* PipeWireLoop::Loop() const { return m_loop ? pw_thread_loop_get_loop(m_loop) : nullptr; }

} // namespace clavora
