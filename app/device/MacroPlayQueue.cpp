/*
 * Keeps macro ids first in, first out under one mutex; Append calls the callback after the lock is
 * released, so the callback may call TakeFirst or Size.
 */
#include "device/MacroPlayQueue.h"

namespace clavora {

MacroPlayQueue::MacroPlayQueue(std::function<void()> onAppend)
    : m_onAppend(std::move(onAppend))
{
}

void MacroPlayQueue::Append(int macroId)
{
    {
        std::lock_guard lock(m_mutex);
        m_ids.push_back(macroId);
    }
    if (m_onAppend)
        m_onAppend();
}

std::optional<int> MacroPlayQueue::TakeFirst()
{
    std::lock_guard lock(m_mutex);
    if (m_ids.empty())
        return std::nullopt;
    const int id = m_ids.front();
    m_ids.pop_front();
    return id;
}

std::size_t MacroPlayQueue::Size() const
{
    std::lock_guard lock(m_mutex);
    return m_ids.size();
}

// Drops queued ids without calling the callback.
void MacroPlayQueue::Clear()
{
    std::lock_guard lock(m_mutex);
    m_ids.clear();
}

} // namespace clavora
