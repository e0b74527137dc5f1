#include "device/KeyFilter.h"

#include "device/KeyHandler.h"
#include "device/KeyTable.h"
#include "store/DataStore.h"

namespace clavora {

KeyFilter::KeyFilter(std::unique_ptr<IInputLink> link)
    : m_link(std::move(link))
{
}

KeyFilter::~KeyFilter()
{
    m_monitor.Stop();
    m_link->Close();
}

bool KeyFilter::Open(std::function<void()> rearm)
{
    InputLinkEvents events;
    events.watched = [this](const FilterKeyEvent& event) { m_monitor.Post(event); };
    events.recorded = [this](const PhysicalKeyEvent& event) {
        std::lock_guard lock(m_recorderMutex);
        if (m_recorder)
            m_recorder(event);
    };
    events.rearm = std::move(rearm);
    return m_link->Open(std::move(events));
}

void KeyFilter::ArmKeyFilter(KeyHandler& handler, const std::vector<KeyAssignment>& assignments)
{
    std::lock_guard armLock(m_armMutex);
    m_link->Keys().FindVirtualDevice();

    std::vector<WatchedKeyAction> table;
    KeyMap map;
    for (const KeyAssignment& assignment : assignments) {
        if (table.size() == kKeyTableEntries)
            break; // the filter watches no more keys; the rest keep their own function
        if (assignment.key_code <= 0 || assignment.key_code > 0xFFFF)
            continue;
        const auto code = static_cast<std::uint16_t>(assignment.key_code);
        table.push_back({code, kKeyEntryKind, KeyHandler::ActionOf(assignment)});
        map[code] = assignment;
    }

    // The same assignments again (a reconnection, a rescan, a storm of them): what the user and
    // a playing macro hold stays held. The link still gets the table, which it may have lost.
    if (m_monitor.IsRunning() && m_armedHandler == &handler && m_armedMap && map == *m_armedMap) {
        m_link->Arm(table);
        ++m_arms;
        return;
    }

    // Stop the monitor first: a handler still running could otherwise press a key again right
    // after the reset below, with nothing left to release it.
    m_monitor.Stop();
    m_link->Keys().ResetReports();
    m_link->Arm(table);
    // Events queued so far were meant for the key map being replaced.
    m_monitor.Clear();
    m_armedHandler = &handler;
    m_armedMap = map;
    handler.SetKeyMap(std::move(map));
    m_monitor.Start();
    ++m_arms;
}

void KeyFilter::ArmKeyFilter(KeyHandler& handler, DataStore& store, int profile, int layer)
{
    std::vector<KeyAssignment> assignments;
    store.ListKeyAssignments(profile, layer, assignments);
    ArmKeyFilter(handler, assignments);
}

void KeyFilter::DisarmKeyFilter()
{
    std::lock_guard armLock(m_armMutex);
    m_armedHandler = nullptr;
    m_armedMap.reset();
    m_monitor.Stop();
    m_monitor.Clear();
    if (m_link->IsOpen())
        m_link->Disarm();
}

bool KeyFilter::SetRecorder(Recorder recorder)
{
    const bool on = static_cast<bool>(recorder);
    {
        std::lock_guard lock(m_recorderMutex);
        m_recorder = std::move(recorder);
    }
    return m_link->SetRecording(on);
}

void KeyFilter::Quit()
{
    m_link->Keys().ResetReports();
    DisarmKeyFilter();
    m_link->Close();
}

} // namespace clavora
