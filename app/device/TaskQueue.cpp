/*
 * A mutex-guarded first-in, first-out list of task codes. Append pushes under the lock and then
 * calls the wake-up callback; every other call takes the lock for that one call only.
 */
#include "device/TaskQueue.h"

namespace clavora {

TaskQueue::TaskQueue(std::function<void()> onAppend)
    : m_onAppend(std::move(onAppend))
{
}

void TaskQueue::Append(int code)
{
    {
        std::lock_guard lock(m_mutex);
        m_codes.push_back(code);
    }
    // The callback runs after the lock is released, so it may call back into the queue without
    // deadlocking.
    if (m_onAppend)
        m_onAppend();
}

std::optional<int> TaskQueue::PeekFirst() const
{
    std::lock_guard lock(m_mutex);
    if (m_codes.empty())
        return std::nullopt;
    return m_codes.front();
}

void TaskQueue::RemoveFirst()
{
    std::lock_guard lock(m_mutex);
    if (!m_codes.empty())
        m_codes.pop_front();
}

bool TaskQueue::IsEmpty() const
{
    std::lock_guard lock(m_mutex);
    return m_codes.empty();
}

std::size_t TaskQueue::Size() const
{
    std::lock_guard lock(m_mutex);
    return m_codes.size();
}

} // namespace clavora
