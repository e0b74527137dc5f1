#pragma once

// PipeWireLoop - a connection to a PipeWire daemon served on a thread loop of its own: the
// loop, its context and the core, connected through a descriptor (as the desktop portal hands
// one out). Objects made on the core (streams, the registry) belong to their maker, who
// destroys them after Stop() and before the loop goes.
//
// Threads: made, connected, stopped and destroyed on one thread; the callbacks of the objects
// on it run on the loop's thread, and other threads touch those objects only under Lock.

#include <pipewire/pipewire.h>

namespace clavora {

class PipeWireLoop {
public:
    explicit PipeWireLoop(const char* threadName);
    // Stops the thread, then lets the core, context and loop go.
    ~PipeWireLoop();
    PipeWireLoop(const PipeWireLoop&) = delete;
    PipeWireLoop& operator=(const PipeWireLoop&) = delete;

    // Starts the thread and connects through a copy of `remote`; the caller keeps its own.
    // Returns with the loop locked, false when any part failed; Unlock either way.
    bool StartLocked(int remote);
    void Unlock();
    // Ends the thread: nothing runs the callbacks any more.
    void Stop();

    pw_loop* Loop() const;
    pw_core* Core() const { return m_core; }

private:
    pw_thread_loop* m_loop = nullptr;
    pw_context* m_context = nullptr;
    pw_core* m_core = nullptr;
    bool m_locked = false;
};

// The stream events a class handles with its static OnStateChanged, OnParamChanged and
// OnProcess.
template <typename Handler> pw_stream_events StreamEventsOf()
{
    pw_stream_events events {};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = &Handler::OnStateChanged;
    events.param_changed = &Handler::OnParamChanged;
    events.process = &Handler::OnProcess;
    return events;
}

} // namespace clavora
