/*
 * Keeps one running copy per user and device name. Acquire takes an exclusive flock on the lock
 * file and then listens on the socket beside it; if it finds the lock held, it offers the holder
 * "activate" instead. Each received line passes through Deliver, which hands command words to
 * Queue and any other line to the request handler. Messages wait in a bounded queue until
 * SetMessageHandler drains them, and m_queueLock guards the queue and both handlers.
 */
#include "platform/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace clavora {

namespace {

// A second start may find the lock taken a moment before the first one listens.
constexpr int kConnectAttempts = 40;
// Together with kConnectAttempts this bounds the wait for the first process's socket at 40 × 50 ms
// = 2 seconds.
constexpr long kConnectRetryNs = 50'000'000;

// The folder and name prefix of the lock and socket files.
std::string RuntimeBase(const std::string& deviceName)
{
    // Only an absolute XDG_RUNTIME_DIR is used; otherwise the uid suffix keeps users sharing /tmp
    // apart, e.g. device "kb" and uid 1000 give "/tmp/kb-1000".
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir == '/')
        return std::string(dir) + "/" + deviceName;
    return "/tmp/" + deviceName + "-" + std::to_string(getuid());
}

} // namespace

SingleInstance::SingleInstance(std::string deviceName) : m_name(std::move(deviceName)) { }

SingleInstance::~SingleInstance()
{
    // The listener thread may be delivering; stop it before the queue goes away.
    m_listener.Stop();
}

std::string SingleInstance::LockPath(const std::string& deviceName) { return RuntimeBase(deviceName) + ".lock"; }

std::string SingleInstance::SocketPath(const std::string& deviceName) { return RuntimeBase(deviceName) + ".sock"; }

SingleInstance::Role SingleInstance::Acquire()
{
    // O_NOFOLLOW makes the open fail when a symbolic link stands in place of the lock file.
    UniqueFd lock(open(LockPath(m_name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    struct stat st {};
    // A lock file of another user (possible in /tmp) proves nothing about our own instance.
    if (!lock.IsValid() || fstat(lock.Get(), &st) != 0 || st.st_uid != getuid())
        return Role::Unguarded;
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting; any other error
    // means locking cannot be used here.
    if (flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return Role::Unguarded;
        // Only NoListener (lock taken but no socket yet) repeats; any other result ends the loop,
        // and Secondary is returned even when no attempt got through.
        for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
            const auto sent = InstanceListener::Send(SocketPath(m_name), CommandWord(InstanceMessage::Activate));
            if (sent != InstanceListener::SendResult::NoListener)
                break;
            const timespec pause { 0, kConnectRetryNs };
            nanosleep(&pause, nullptr);
        }
        return Role::Secondary;
    }
    m_lock = std::move(lock);
    // Without the socket the lock still keeps a second copy from running.
    m_listener.Start(SocketPath(m_name), [this](std::string_view line) { return Deliver(line); });
    return Role::Primary;
}

void SingleInstance::SetMessageHandler(MessageHandler handler)
{
    std::lock_guard guard(m_queueLock);
    m_handler = std::move(handler);
    // The handler runs with m_queueLock held, so earlier messages reach it in arrival order before
    // any new one from the listener; a null handler leaves the queue untouched.
    while (m_handler && !m_queue.empty()) {
        const InstanceMessage message = m_queue.front();
        m_queue.pop_front();
        m_handler(message);
    }
}

void SingleInstance::SetRequestHandler(std::shared_ptr<const RequestHandler> handler)
{
    std::lock_guard guard(m_queueLock);
    m_requests = std::move(handler);
}

std::string SingleInstance::Deliver(std::string_view line)
{
    if (const std::optional<InstanceMessage> message = ParseCommand(line))
        return Queue(*message) ? "ok\n" : "ignored\n";
    std::shared_ptr<const RequestHandler> requests;
    {
        std::lock_guard guard(m_queueLock);
        // Copying the shared pointer under the lock lets the handler run without it and keeps it
        // alive if SetRequestHandler replaces it meanwhile.
        requests = m_requests;
    }
    std::optional<std::string> answer;
    if (requests && *requests)
        answer = (*requests)(line);
    return answer ? *answer : "ignored\n";
}

bool SingleInstance::Queue(InstanceMessage message)
{
    std::lock_guard guard(m_queueLock);
    if (m_handler) {
        m_handler(message);
        return true;
    }
    // With no handler at most 32 messages wait; the 33rd and later are answered "ignored" and
    // dropped.
    if (m_queue.size() >= kMaxQueued)
        return false;
    m_queue.push_back(message);
    return true;
}

bool SingleInstance::SendCommand(const std::string& deviceName, std::string_view command)
{
    return InstanceListener::Send(SocketPath(deviceName), command) == InstanceListener::SendResult::Taken;
}

std::optional<InstanceMessage> SingleInstance::ParseCommand(std::string_view word)
{
    // Matching is exact, so "Quit" or " quit" yields nothing.
    for (InstanceMessage message : { InstanceMessage::Activate, InstanceMessage::Quit, InstanceMessage::ReloadTexts }) {
        if (word == CommandWord(message))
            return message;
    }
    return std::nullopt;
}

const char* SingleInstance::CommandWord(InstanceMessage message)
{
    switch (message) {
    case InstanceMessage::Activate:
        return "activate";
    case InstanceMessage::Quit:
        return "quit";
    case InstanceMessage::ReloadTexts:
        return "reload-texts";
    }
    return "";
}

} // namespace clavora
