#pragma once

// InputServer - the input service's side of the socket the program talks to.
//
// It accepts connections on the listening socket, checks each peer (its uid must own the
// active session of a seat; checked again whenever sessions change), and carries out the
// requests of InputMessages.h: the key table and recording go to the key filter, reports to the
// virtual keyboard. The client that arms the filter or records is its owner: watched and
// recorded keys go to it. The keyboards are taken while an owner is there and given back the
// moment it disconnects or its session stops being the active one; then everything the
// program pressed is released, and the table is forgotten until the owner arms again.
//
// Run() serves on the calling thread; the key source reads the keyboards on its own thread,
// where the filter writes the virtual reports and sends the owner its events.

#include "device/IKeySource.h"
#include "device/VHidev.h"
#include "inputd/InputFilter.h"
#include "inputd/InputMessages.h"
#include "inputd/SessionPolicy.h"
#include "platform/UniqueFd.h"

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace clavora {

struct InputServerParts {
    VHidev& device;
    std::shared_ptr<IKeySource> source;
    ISessionPolicy& sessions;
    std::vector<KeyboardId> keyboards; // the configured models, taken while an owner is there
};

class InputServer {
public:
    static constexpr std::size_t kMaxClients = 16;

    InputServer(InputServerParts parts, UniqueFd listenFd);
    ~InputServer();
    InputServer(const InputServer&) = delete;
    InputServer& operator=(const InputServer&) = delete;

    // Serves until Stop, or until no client has been connected for `idleExit` (zero: never).
    void Run(std::chrono::milliseconds idleExit);
    // From any thread.
    void Stop();

    InputFilter& Filter() { return m_filter; }

private:
    struct Client {
        UniqueFd fd;
        uid_t uid = 0;
        bool allowed = false;
        bool pressed = false; // it has sent reports
    };

    void Accept();
    // False when the client is gone.
    bool Serve(Client& client);
    inputd::Status Handle(Client& client, const inputd::Message& request);
    void Reply(Client& client, std::uint16_t sequence, inputd::MessageType request, inputd::Status status);
    void Drop(std::size_t index);
    void OnSessionsChanged();
    void SetOwner(Client* client);
    void TakeKeyboards();
    void GiveBackKeyboards();
    // From the key source's thread: one event to the owner, never blocking.
    void SendToOwner(const inputd::Message& event);

    VHidev& m_device;
    std::shared_ptr<IKeySource> m_source;
    ISessionPolicy& m_sessions;
    std::vector<KeyboardId> m_keyboards;
    InputFilter m_filter;
    UniqueFd m_listen;
    UniqueFd m_wake;

    std::vector<std::unique_ptr<Client>> m_clients; // the serving thread's own
    Client* m_owner = nullptr;                      // the serving thread's own
    bool m_taken = false;                           // the keyboards are ours; the serving thread's own
    bool m_forgotten = false; // the owner's table was dropped for an inactive session

    std::mutex m_ownerMutex;
    int m_ownerFd = -1; // where events go; guarded by m_ownerMutex
};

} // namespace clavora
