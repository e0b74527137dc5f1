#pragma once

// InputServiceClient - the program's link to the input service over its local socket.
//
// Requests are numbered and each waits for its answer (a short bounded wait: the service
// answers at once or not at all). A reader thread takes the answers and the service's events;
// when the connection breaks it connects again every second and, once back, asks for the
// table to be armed again (the service forgot it with the connection).

#include "device/IInputLink.h"
#include "inputd/InputMessages.h"
#include "platform/UniqueFd.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace clavora {

class InputServiceClient : public IInputLink, private IVirtualKeys {
public:
    static constexpr const char* kDefaultSocketPath = "/run/clavora/inputd.sock";
    static constexpr std::chrono::milliseconds kReplyTimeout{1000};
    static constexpr std::chrono::milliseconds kReconnectPause{1000};
    static constexpr std::size_t kMaxPendingReplies = 64;

    explicit InputServiceClient(std::string socketPath = kDefaultSocketPath);
    ~InputServiceClient() override;

    bool Open(InputLinkEvents events) override;
    void Close() override;
    bool IsOpen() const override;
    bool Arm(std::span<const WatchedKeyAction> table) override;
    bool Disarm() override;
    bool SetRecording(bool on) override;
    void SetKeyboards(const std::vector<KeyboardId>&) override {}
    IVirtualKeys& Keys() override { return *this; }

    // The status of the last answer that was not Ok, for messages.
    inputd::Status LastRefusal() const;

private:
    // IVirtualKeys, as requests.
    bool FindVirtualDevice() override { return IsOpen(); }
    bool Key(int usage, bool pressed) override;
    bool MouseButton(int bit, bool pressed) override;
    bool Consumer(int usage, bool pressed) override;
    bool SystemControl(int usage, bool pressed) override;
    void ResetReports() override;

    bool Report(KeyActionKind kind, int value, bool pressed);
    bool Request(inputd::Message request);
    bool Connect();
    void ReadLoop(std::stop_token stop);
    void Dispatch(const inputd::Message& message);

    const std::string m_socketPath;
    UniqueFd m_wake;

    mutable std::mutex m_mutex;
    std::condition_variable m_replied;
    UniqueFd m_fd;                                  // guarded by m_mutex
    bool m_open = false;                            // guarded by m_mutex
    bool m_connected = false;                       // guarded by m_mutex
    std::uint16_t m_sequence = 0;                   // guarded by m_mutex
    std::map<std::uint16_t, inputd::Status> m_replies; // answers not yet collected; guarded by m_mutex
    inputd::Status m_lastRefusal = inputd::Status::Ok; // guarded by m_mutex
    InputLinkEvents m_events; // set before the reader starts, cleared after it stopped

    std::jthread m_reader;
};

} // namespace clavora
