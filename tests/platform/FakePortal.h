#pragma once

#include "platform/BusLoop.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace clavora::test {

// A desktop portal with a file chooser, served on a thread of its own on a private bus: it
// records each OpenFile / SaveFile call and answers on the request object the caller's token
// names, the way xdg-desktop-portal does.
class FakePortal {
public:
    struct Call {
        std::string method;
        std::string parent;
        std::string title;
        std::string token;
        bool modal = false;
        // (name, [(kind, pattern)]) of "filters", then "current_filter".
        std::vector<std::pair<std::string, std::vector<std::pair<unsigned, std::string>>>> filters;
        std::string currentFilter;
        std::string currentName;
        // "current_folder" without its closing NUL; hasFolder tells it was there.
        std::string currentFolder;
        bool hasFolder = false;
    };

    // How the chooser answers: with a response code and one URI, or not at all (the user is
    // still looking).
    struct Answer {
        bool answers = true;
        unsigned response = 0;
        std::string uri;
    };

    FakePortal(const std::string& address, unsigned version);
    ~FakePortal();

    bool IsServing() const { return m_loop != nullptr; }
    void SetAnswer(Answer answer);
    std::vector<Call> Calls() const;
    // Waits (a few seconds at most) until a call came, or a Close of a request.
    bool WaitForCall(size_t count);
    bool WaitForClose();

private:
    static int OnChooserCall(sd_bus_message* m, void* userdata, sd_bus_error* error);
    static int OnClose(sd_bus_message* m, void* userdata, sd_bus_error* error);
    static int GetVersion(
        sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*);
    static const sd_bus_vtable kChooserVtable[];
    static const sd_bus_vtable kRequestVtable[];

    unsigned m_version;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    Answer m_answer; // guarded by m_lock
    std::vector<Call> m_calls; // guarded by m_lock
    bool m_closed = false; // guarded by m_lock
    std::unique_ptr<BusLoop> m_loop;
};

} // namespace clavora::test
