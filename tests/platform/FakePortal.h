#pragma once

#include "platform/BusLoop.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace clavora::test {

// A desktop portal with a file chooser and, when given a version for it, screen casts, served
// on a thread of its own on a private bus: it records each call and answers on the request
// object the caller's token names, the way xdg-desktop-portal does.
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

    // A screen-cast call: CreateSession, SelectSources, Start or OpenPipeWireRemote.
    struct CastCall {
        std::string method;
        std::string session; // the session handle passed, or the one CreateSession made
        std::string parent;
        unsigned types = 0;
        bool multiple = true;
        bool hasCursorMode = false;
        unsigned cursorMode = 0;
        bool hasPersistMode = false;
        unsigned persistMode = 0;
        bool hasRestoreToken = false;
        std::string restoreToken;
    };

    // How the screen casts answer. A response code of -1 gives no answer (the user is still
    // deciding).
    struct CastAnswer {
        int selectResponse = 0;
        int startResponse = 0;
        unsigned cursorModes = 3; // hidden and embedded
        unsigned node = 42;
        int width = 1920;
        int height = 1080;
        std::string restoreToken; // given back by Start; none when empty
        int remote = -1; // handed out by OpenPipeWireRemote (duplicated); /dev/null when -1
    };

    FakePortal(const std::string& address, unsigned version, unsigned screenCastVersion = 0);
    ~FakePortal();

    bool IsServing() const { return m_loop != nullptr; }
    void SetAnswer(Answer answer);
    std::vector<Call> Calls() const;
    void SetCastAnswer(CastAnswer answer);
    std::vector<CastCall> CastCalls() const;
    // The desktop ends the screen-cast session: its Closed signal.
    void CloseSession();
    bool WaitForSessionClose();
    // Waits (a few seconds at most) until a call came, or a Close of a request.
    bool WaitForCall(size_t count);
    bool WaitForClose();

private:
    // A field guarded by m_lock, set or copied under it.
    template <typename T> void Store(T& field, T value)
    {
        std::lock_guard lock(m_lock);
        field = std::move(value);
    }
    template <typename T> T Copy(const T& field) const
    {
        std::lock_guard lock(m_lock);
        return field;
    }
    // Waits a few seconds at most until `done`, asked under m_lock, holds.
    bool WaitUntil(const std::function<bool()>& done);
    // Answers a Close of a request or session, noting it in `closed` (guarded by m_lock).
    int ReplyClosed(sd_bus_message* m, bool& closed);

    static int OnChooserCall(sd_bus_message* m, void* userdata, sd_bus_error* error);
    static int OnClose(sd_bus_message* m, void* userdata, sd_bus_error* error);
    static int GetVersion(
        sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*);
    static int OnCastCall(sd_bus_message* m, void* userdata, sd_bus_error* error);
    static int OnSessionClose(sd_bus_message* m, void* userdata, sd_bus_error* error);
    static int GetCastProperty(
        sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void* userdata, sd_bus_error*);
    static const sd_bus_vtable kChooserVtable[];
    static const sd_bus_vtable kRequestVtable[];
    static const sd_bus_vtable kCastVtable[];
    static const sd_bus_vtable kSessionVtable[];

    unsigned m_version;
    unsigned m_castVersion;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    Answer m_answer; // guarded by m_lock
    std::vector<Call> m_calls; // guarded by m_lock
    bool m_closed = false; // guarded by m_lock
    CastAnswer m_castAnswer; // guarded by m_lock
    std::vector<CastCall> m_castCalls; // guarded by m_lock
    std::string m_session; // guarded by m_lock
    bool m_sessionClosed = false; // guarded by m_lock
    std::unique_ptr<BusLoop> m_loop;
};

} // namespace clavora::test
