/*
 * Finds the evdev event nodes udev lists for one keyboard, opens them and reads their key events
 * for tests. Open waits until enough nodes exist and the list has stopped changing, then opens
 * each read-only and non-blocking, keeping descriptors and device names in parallel vectors. Close
 * releases them, and the destructor calls it. ReadAvailable is the one poll-and-read step that
 * CollectAtLeast, Collect and WaitFor loop over. WaitHangUp watches for the nodes to go away, and
 * HeldNow asks the kernel which keys are down.
 */
#include "EventNodes.h"

#include "platform/UdevHandles.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <thread>

namespace clavora::test {

namespace {

// Scans every event node udev knows and keeps the paths of those whose HID identity equals the
// device; nodes without a device path are skipped.
std::vector<std::string> NodesOf(KeyboardId device)
{
    std::vector<std::string> nodes;
    UdevPtr udev(udev_new());
    ForEachEventNode(udev.get(), [&](udev_device* node) {
        const auto id = HidIdOf(node);
        const char* path = udev_device_get_devnode(node);
        if (id && *id == device && path)
            nodes.push_back(path);
    });
    return nodes;
}

} // namespace

std::string Describe(const std::vector<KeyEvent>& events)
{
    std::ostringstream text;
    for (const KeyEvent& e : events)
        text << (e.value ? "+" : "-") << e.code << " ";
    return text.str();
}

void PrintTo(const KeyEvent& event, std::ostream* out)
{
    *out << (event.value ? "+" : "-") << event.code;
}

EventNodes::~EventNodes()
{
    Close();
}

bool EventNodes::Open(KeyboardId device, std::size_t count, std::chrono::milliseconds timeout)
{
    Close();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<std::string> nodes;
    auto stableSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<std::string> now = NodesOf(device);
        // Any change in the list restarts the stability clock.
        if (now != nodes) {
            nodes = now;
            stableSince = std::chrono::steady_clock::now();
        }
        // udev names the nodes one by one; give the last of them a moment.
        if (nodes.size() >= count && std::chrono::steady_clock::now() - stableSince >= 500ms)
            break;
        std::this_thread::sleep_for(50ms);
    }
    // If the deadline passes first, whatever nodes were last seen are still opened.
    for (const std::string& node : nodes) {
        const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // Nodes that cannot be opened are skipped, so the result counts only opened ones.
        if (fd < 0)
            continue;
        char name[256] = {};
        ::ioctl(fd, EVIOCGNAME(sizeof name - 1), name);
        m_fds.push_back(fd);
        m_names.push_back(name);
    }
    return m_fds.size() >= count;
}

void EventNodes::Close()
{
    for (int fd : m_fds)
        ::close(fd);
    m_fds.clear();
    m_names.clear();
}

bool EventNodes::ReadAvailable(std::vector<KeyEvent>& into, int waitMs)
{
    std::vector<pollfd> polls;
    for (int fd : m_fds)
        polls.push_back({fd, POLLIN, 0});
    // No ready node within waitMs, or a failing poll, returns true with nothing added.
    if (::poll(polls.data(), polls.size(), waitMs) <= 0)
        return true;
    bool alive = true;
    for (const pollfd& p : polls) {
        // A hung-up node marks the set dead, but events still readable from it are kept.
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
            alive = false;
        input_event event;
        ssize_t got;
        // Reads whole events until the non-blocking read comes back short, which empties the node.
        while ((p.revents & POLLIN) && (got = ::read(p.fd, &event, sizeof event)) == sizeof event) {
            // Auto-repeat of a held key says nothing about the key's state.
            if (event.type == EV_KEY && event.value != 2)
                into.push_back({event.code, event.value});
        }
    }
    return alive;
}

std::vector<KeyEvent> EventNodes::Collect(std::chrono::milliseconds quiet, std::chrono::milliseconds limit)
{
    return CollectAtLeast(0, quiet, limit);
}

std::vector<KeyEvent> EventNodes::CollectAtLeast(std::size_t count, std::chrono::milliseconds quiet,
    std::chrono::milliseconds limit)
{
    std::vector<KeyEvent> events;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto lastChange = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline &&
           (events.size() < count || std::chrono::steady_clock::now() - lastChange < quiet)) {
        const std::size_t before = events.size();
        // A hang-up stops collecting and returns what was read so far.
        if (!ReadAvailable(events, 20))
            break;
        if (events.size() != before)
            lastChange = std::chrono::steady_clock::now();
    }
    return events;
}

bool EventNodes::WaitFor(KeyEvent wanted, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::vector<KeyEvent> events;
        // Events in a batch other than the wanted one are dropped.
        const bool alive = ReadAvailable(events, 20);
        for (const KeyEvent& e : events) {
            if (e == wanted)
                return true;
        }
        // Checked after the scan, so a wanted event read in the final batch still counts.
        if (!alive)
            return false;
    }
    return false;
}

bool EventNodes::WaitHangUp(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Once a node is seen gone it is no longer polled.
    std::vector<bool> gone(m_fds.size(), false);
    while (std::chrono::steady_clock::now() < deadline) {
        bool all = true;
        for (std::size_t i = 0; i < m_fds.size(); ++i) {
            if (gone[i])
                continue;
            pollfd p{m_fds[i], POLLIN, 0};
            input_event event;
            // A node counts as gone on a hang-up or error from poll, or a read failing with
            // ENODEV; a read that succeeds throws that event away.
            if (::poll(&p, 1, 0) > 0 && ((p.revents & (POLLHUP | POLLERR)) ||
                                         (::read(m_fds[i], &event, sizeof event) < 0 && errno == ENODEV)))
                gone[i] = true;
            all = all && gone[i];
        }
        // With no open nodes this holds at once.
        if (all)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

std::vector<int> EventNodes::HeldNow() const
{
    std::vector<int> held;
    for (int fd : m_fds) {
        // The kernel's key bitmap: code c sits in byte c/8 at bit c%8, so code 30 is bit 6 of byte
        // 3.
        unsigned char bits[KEY_CNT / 8 + 1] = {};
        // A node whose state cannot be read adds nothing.
        if (::ioctl(fd, EVIOCGKEY(sizeof bits), bits) < 0)
            continue;
        for (int code = 0; code < KEY_CNT; ++code) {
            if (bits[code / 8] & (1 << (code % 8)))
                held.push_back(code);
        }
    }
    return held;
}

} // namespace clavora::test
