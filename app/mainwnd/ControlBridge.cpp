/*
 * Hands one request at a time from the listener thread to the window thread, using one mutex and
 * one condition variable. Handle stores the decoded words under a new ticket and sets the state to
 * Waiting. It then loops, posting the window message while the state is Waiting and waiting up to
 * kRetryMs for a change, until the request is Done, stopped, too long unstarted or too long
 * overall. RunPending claims a Waiting request as Running, runs it without the lock, and publishes
 * the reply only if the ticket is unchanged. Stop refuses any waiter and clears the window handle.
 */
#include "mainwnd/ControlBridge.h"

#include "lumoui/WindowApi.h"
#include "mainwnd/ControlCommands.h"
#include "mainwnd/PageKit.h"

#include <chrono>

namespace clavora {

namespace {

constexpr int kTextBusy = 961;
constexpr int kTextNoAnswer = 972;
constexpr int kTextEnding = 973;

using Clock = std::chrono::steady_clock;

} // namespace

ControlBridge::ControlBridge(lumo::HWND window, lumo::UINT message)
    : m_window(window)
    , m_message(message)
{
}

std::optional<std::string> ControlBridge::Handle(std::string_view line)
{
    // A line that does not decode gets no answer at all, rather than a refusal.
    std::optional<std::vector<std::string>> words = control::DecodeRequest(line);
    if (!words)
        return std::nullopt;
    std::unique_lock lock(m_lock);
    if (m_stopped)
        return control::Reply::Refused(Text(kTextEnding)).Encode();
    m_words = std::move(*words);
    // The ticket lets RunPending tell whether the request it ran is still the one being waited
    // for.
    ++m_ticket;
    m_state = State::Waiting;
    m_pending = true;
    // Both deadlines count from arrival. With the defaults, a request not started within 5000 ms
    // is refused as busy, and waiting ends after 60000 ms even when the request is running.
    const auto busyUntil = Clock::now() + std::chrono::milliseconds(kBusyMs);
    const auto runUntil = Clock::now() + std::chrono::milliseconds(kRunMs);
    for (;;) {
        if (m_state == State::Done)
            break;
        if (m_stopped) {
            m_reply = control::Reply::Refused(Text(kTextEnding));
            break;
        }
        const auto now = Clock::now();
        // The busy limit applies only while the request is still Waiting; once it is Running, only
        // runUntil ends the wait.
        if (m_state == State::Waiting && now >= busyUntil) {
            // Never run later: the tool has been told it was not done.
            m_state = State::Abandoned;
            m_reply = control::Reply::Refused(Text(kTextBusy));
            break;
        }
        if (now >= runUntil) {
            m_reply = control::Reply::Refused(Text(kTextNoAnswer));
            break;
        }
        // Posted again on each pass, because RunPending returns without running while the window
        // is busy and only acts on a new message.
        if (m_state == State::Waiting) {
            lock.unlock();
            lumo::PostMessageW(m_window.load(), m_message, 0, 0);
            lock.lock();
        }
        // Wakes on notify_all or after kRetryMs, so the deadlines and m_stopped are rechecked at
        // least that often; a spurious wakeup only loops again.
        m_changed.wait_for(lock, std::chrono::milliseconds(kRetryMs));
    }
    // Once this is cleared, a late message makes RunPending do nothing.
    m_pending = false;
    return m_reply.Encode();
}

void ControlBridge::RunPending(ControlCommands& commands)
{
    std::vector<std::string> words;
    unsigned ticket = 0;
    {
        std::lock_guard lock(m_lock);
        // Returning leaves the state Waiting, so the next post retries.
        if (!m_pending || m_state != State::Waiting || m_stopped || commands.MustWait(m_words))
            return;
        m_state = State::Running;
        // Copied under the lock so Execute can run without it while Handle keeps looping.
        words = m_words;
        ticket = m_ticket;
    }
    // Runs unlocked. If Execute enters a modal loop and RunPending is called again meanwhile, that
    // call sees Running and returns.
    control::Reply reply = commands.Execute(words);
    {
        std::lock_guard lock(m_lock);
        // A request given up on while it ran has no one waiting; a newer one has its own answer.
        if (ticket != m_ticket)
            return;
        m_reply = std::move(reply);
        m_state = State::Done;
    }
    m_changed.notify_all();
}

void ControlBridge::Stop()
{
    {
        std::lock_guard lock(m_lock);
        m_stopped = true;
        // Handle reads this handle atomically, outside m_lock, when it posts.
        m_window.store(nullptr);
    }
    m_changed.notify_all();
}

} // namespace clavora
