#include "platform/ForeignToplevels.h"

#include "platform/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace clavora {

namespace {

// Longer names serve no one in a drop-down and a match.
constexpr size_t kMaxNameChars = 256;
constexpr std::uint32_t kStateActivated = 2;

std::string Name(const char* text)
{
    return text ? ValidUtf8Prefix(text, kMaxNameChars) : std::string();
}

} // namespace

void ForeignToplevels::Add(Id id)
{
    Toplevel& toplevel = m_toplevels[id];
    toplevel = Toplevel {};
    toplevel.addedAt = ++m_clock;
}

void ForeignToplevels::SetTitle(Id id, const char* title)
{
    const auto it = m_toplevels.find(id);
    if (it != m_toplevels.end())
        it->second.pending.name = Name(title);
}

void ForeignToplevels::SetAppId(Id id, const char* appId)
{
    const auto it = m_toplevels.find(id);
    if (it != m_toplevels.end())
        it->second.pending.windowClass = Name(appId);
}

void ForeignToplevels::SetStates(Id id, std::span<const std::uint8_t> states)
{
    const auto it = m_toplevels.find(id);
    if (it == m_toplevels.end())
        return;
    bool activated = false;
    for (size_t at = 0; at + sizeof(std::uint32_t) <= states.size(); at += sizeof(std::uint32_t)) {
        std::uint32_t state;
        std::memcpy(&state, states.data() + at, sizeof state);
        activated = activated || state == kStateActivated;
    }
    it->second.pendingActivated = activated;
}

void ForeignToplevels::Done(Id id)
{
    const auto it = m_toplevels.find(id);
    if (it == m_toplevels.end())
        return;
    Toplevel& toplevel = it->second;
    if (toplevel.pendingActivated && !toplevel.activated)
        toplevel.activatedAt = ++m_clock;
    toplevel.activated = toplevel.pendingActivated;
    toplevel.current = toplevel.pending;
}

void ForeignToplevels::Close(Id id)
{
    m_toplevels.erase(id);
}

void ForeignToplevels::Clear()
{
    m_toplevels.clear();
}

ForeignToplevels::Toplevels::const_iterator ForeignToplevels::Front() const
{
    auto front = m_toplevels.end();
    for (auto it = m_toplevels.begin(); it != m_toplevels.end(); ++it) {
        if (it->second.activated
            && (front == m_toplevels.end() || it->second.activatedAt > front->second.activatedAt))
            front = it;
    }
    return front;
}

AppWindow ForeignToplevels::Active() const
{
    const auto front = Front();
    return front != m_toplevels.end() ? front->second.current : AppWindow {};
}

bool ForeignToplevels::TakeActiveChange()
{
    const auto front = Front();
    const bool any = front != m_toplevels.end();
    const Id id = any ? front->first : 0;
    const std::string app = any ? front->second.current.windowClass : std::string();
    // A new title of the same window is no news: only another window or application is.
    if (m_reportedAny && id == m_reportedId && app == m_reportedApp)
        return false;
    m_reportedAny = true;
    m_reportedId = id;
    m_reportedApp = app;
    return true;
}

std::vector<AppWindow> ForeignToplevels::Applications(const std::string& self) const
{
    std::vector<const Toplevel*> order;
    for (const auto& [id, toplevel] : m_toplevels)
        order.push_back(&toplevel);
    std::sort(order.begin(), order.end(),
        [](const Toplevel* a, const Toplevel* b) { return a->addedAt < b->addedAt; });
    std::vector<AppWindow> apps;
    std::set<std::string> seen;
    for (const Toplevel* toplevel : order) {
        const AppWindow& window = toplevel->current;
        if (window.windowClass.empty() || window.windowClass == self
            || !seen.insert(window.windowClass).second)
            continue;
        apps.push_back(window);
    }
    return apps;
}

} // namespace clavora
