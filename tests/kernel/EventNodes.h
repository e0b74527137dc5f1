#pragma once

// The evdev nodes the kernel made for one HID device (by vendor and product ID), read the way
// a compositor reads them: every key event in order, with the kernel's own key state at hand.

#include "device/IKeySource.h"

#include <linux/input.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace clavora::test {

using namespace std::chrono_literals;

// One key (or button) event as a reader saw it: code, 1 down / 0 up (repeats are left out).
struct KeyEvent {
    int code = 0;
    int value = 0;
    bool operator==(const KeyEvent&) const = default;
};
// Readable failure messages: "+30 -30".
void PrintTo(const KeyEvent& event, std::ostream* out);
std::string Describe(const std::vector<KeyEvent>& events);

class EventNodes {
public:
    EventNodes() = default;
    ~EventNodes();
    EventNodes(const EventNodes&) = delete;
    EventNodes& operator=(const EventNodes&) = delete;

    // Waits until the device has at least `count` event nodes and no more appear for a moment,
    // then opens them all. False when too few appeared in time.
    bool Open(KeyboardId device, std::size_t count, std::chrono::milliseconds timeout = 10s);
    void Close();
    std::size_t Count() const { return m_fds.size(); }
    const std::vector<std::string>& Names() const { return m_names; }

    // Key events until none came for `quiet` (or `limit` passed), in the order read.
    std::vector<KeyEvent> Collect(std::chrono::milliseconds quiet = 400ms, std::chrono::milliseconds limit = 10s);
    // The same, waiting first for at least `count` events however long they take (up to
    // `limit`): for events that are expected, on a slow machine.
    std::vector<KeyEvent> CollectAtLeast(std::size_t count, std::chrono::milliseconds quiet = 400ms,
        std::chrono::milliseconds limit = 10s);
    // Reads until this event arrives; the events read on the way are dropped.
    bool WaitFor(KeyEvent event, std::chrono::milliseconds timeout = 5s);
    // Every node reports that its device went away (the kernel ends the readers of removed
    // devices).
    bool WaitHangUp(std::chrono::milliseconds timeout = 5s);
    // Codes the kernel holds down on any of the nodes now.
    std::vector<int> HeldNow() const;

private:
    // One read pass; false when a node hung up.
    bool ReadAvailable(std::vector<KeyEvent>& into, int waitMs);

    std::vector<int> m_fds;
    std::vector<std::string> m_names; // the devices' names
};

} // namespace clavora::test
