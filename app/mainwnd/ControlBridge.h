#pragma once

// ControlBridge - carries clavoractl's requests from the instance socket's listener thread to
// the window thread and the answer back.
//
// The listener thread (Handle) posts the request to the main window and waits. The window
// thread (RunPending, on that message) runs it through ControlCommands once no dialog or wait
// box is open over the window, when it is one that a click would have to wait for too; until
// then the listener
// posts again every kRetryMs. A request that found the window busy for kBusyMs is refused
// and never runs later; one that has started is waited for up to kRunMs (it may show the
// wait box while the keyboard is written).
//
// Life: shared between the window and the listener's handler, so a listener call that is
// still running keeps it alive; Stop (window thread) answers waiting requests and takes no
// new ones. One request at a time: the listener serves connections one after another.

#include "ctl/ControlProtocol.h"
#include "lumoui/Types.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clavora {

class ControlCommands;

class ControlBridge {
public:
    static constexpr int kRetryMs = 50;
    static constexpr int kBusyMs = 5000;
    static constexpr int kRunMs = 60000;

    // `window` gets `message` whenever a request waits.
    ControlBridge(lumo::HWND window, lumo::UINT message);

    // Listener thread: the answer to a request line; nothing when the line is not one.
    std::optional<std::string> Handle(std::string_view line);
    // Window thread: runs the waiting request unless the window is busy.
    void RunPending(ControlCommands& commands);
    // Window thread: answers a waiting request with a refusal and takes no new ones.
    void Stop();

private:
    enum class State { Waiting, Running, Done, Abandoned };

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::atomic<lumo::HWND> m_window;
    const lumo::UINT m_message;
    bool m_stopped = false;                     // guarded by m_lock
    bool m_pending = false;                     // guarded by m_lock
    unsigned m_ticket = 0;                      // guarded by m_lock; one per request
    State m_state = State::Done;                // guarded by m_lock
    std::vector<std::string> m_words;           // guarded by m_lock
    control::Reply m_reply;                     // guarded by m_lock
};

} // namespace clavora
