#pragma once

// The key filter's input on Linux: the event nodes of the configured keyboards (or of every
// keyboard while recording), matched through udev by vendor and product ID and grabbed with
// libevdev, so their keys reach the system only through the filter. A node is grabbed only
// while none of its keys is down, so a key held at that moment is not left pressed in the
// system. Nodes that arrive later are taken when they appear; nodes that go away are dropped,
// releasing whatever was held on them.
//
// Each key event names its physical key (node and evdev code), so the filter pairs a release
// with its press whatever usage the kernel reports for it, and carries the kernel's monotonic
// time stamp.

#include "device/IKeySource.h"
#include "platform/EvdevKeyDecoder.h"
#include "platform/UdevHandles.h"
#include "platform/UniqueFd.h"
#include "platform/PollThread.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace clavora {

// The steps of taking a node from the system, apart from the kernel so they can be tested.
struct GrabSteps {
    std::function<bool()> eventsPending; // events the kernel has queued and we have not read
    std::function<bool()> anyKeyDown;    // the kernel's own key state of the node
    std::function<bool(bool)> grab;      // grab (true) or give back (false); false on failure
};
// Grabs only while no key of the node is down, so no key is left pressed in the system with
// its release coming to us: not while events wait to be read, not while a key is down, and
// gives the node back at once when a key went down during the grab. True when grabbed.
bool TryGrabNode(const GrabSteps& steps);

class EvdevKeySource : public IKeySource {
public:
    explicit EvdevKeySource(EvdevKeyDecoder::UsageTable table);
    ~EvdevKeySource() override;

    bool Start(Sink sink) override;
    void Stop() override;
    void SetKeyboards(const std::vector<KeyboardId>& keyboards) override;
    void SetAllKeyboards(bool all) override;

private:
    struct Node;

    void Run(std::stop_token stop);
    void Rescan();
    void OpenNode(udev_device* device);
    bool ReadNode(Node& node); // false when the node is gone
    void HandleEvent(Node& node, const input_event& event);
    // Grabs the node when none of its keys is down; false when it has to wait.
    bool TryGrab(Node& node);
    bool IsWanted(udev_device* device) const;
    void ReleaseNodes();
    // Drops a node; the keys still held on it are released through the sink first, since
    // their real releases will never come through here.
    void DropNode(std::size_t index);

    const EvdevKeyDecoder::UsageTable m_table;

    mutable std::mutex m_mutex;
    std::vector<KeyboardId> m_keyboards; // guarded by m_mutex
    bool m_all = false;                  // guarded by m_mutex

    UdevPtr m_udev;
    UdevMonitorPtr m_monitor;
    Sink m_sink;                               // set before the thread starts
    std::vector<std::unique_ptr<Node>> m_nodes; // the thread's own
    std::vector<KeyboardId> m_taken;           // keyboards the nodes were chosen for; the thread's own
    bool m_takenAll = false;                   // every keyboard was taken; the thread's own
    std::uint32_t m_nextSerial = 1;            // names the next node; the thread's own
    PollThread m_thread;
};

} // namespace clavora
