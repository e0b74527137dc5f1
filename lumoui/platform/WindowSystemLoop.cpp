/*
 * Runs the per-thread message loop of the window system. Each thread gets a ThreadQueue on first
 * use, which holds posted messages, cross-thread sent messages, timers and a quit flag; invalid
 * areas and paint times live in the window records under m_lock. Send and RunOnWindowThread push a
 * SentMessage onto the owning thread's queue, Wake that thread, and block on a shared condition
 * variable until the owner runs the message through RunSent and Complete. GetMessage serves work
 * in a fixed order: sent messages, backend events on the UI thread, posted messages, quit,
 * throttled paints, then timers. When nothing is ready, it sleeps until the nearest deadline.
 */
#include "platform/WindowSystem.h"

#include <algorithm>
#include <chrono>

namespace lumo {

namespace {

// Repaints of one window are at least this far apart; invalidations in between are merged.
constexpr uint64_t kPaintIntervalMs = 16;

// A message sent from another thread waits for the window's thread in slices, running any
// message sent to its own thread meanwhile, so two threads sending to each other never
// deadlock.
constexpr auto kSendWaitSlice = std::chrono::milliseconds(5);

// Shared lock and condition variable on which every cross-thread sender waits for its SentMessage
// to be marked done.
struct SentWaiter {
    std::mutex lock;
    std::condition_variable cv;
};

// One waiter per sent message would be wasteful; all cross-thread senders share this one.
SentWaiter& Waiter()
{
    static SentWaiter waiter;
    return waiter;
}

// Result and done are set under the waiter lock, so a sender's predicate check cannot miss them.
// notify_all wakes every waiting sender; each one rechecks only its own done flag and goes back to
// waiting otherwise.
void Complete(SentMessage& sm, LRESULT result)
{
    {
        std::lock_guard lock(Waiter().lock);
        sm.result = result;
        sm.done = true;
    }
    Waiter().cv.notify_all();
}

// Completes every message still waiting for a thread that ends, so no sender waits forever.
struct QueueHolder {
    // Other holders of this shared_ptr, such as window records, keep the queue object alive after
    // its thread has ended.
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder()
    {
        if (!queue) {
            return;
        }
        // The list is swapped out under the queue lock and completed outside it, each message with
        // result 0.
        std::deque<std::shared_ptr<SentMessage>> pending;
        {
            std::lock_guard lock(queue->lock);
            pending.swap(queue->sent);
        }
        for (auto& sm : pending) {
            Complete(*sm, 0);
        }
    }
};

// thread_local, so the QueueHolder destructor runs as each thread exits.
thread_local QueueHolder t_queue;

} // namespace

// Creates this thread's queue on the first call and stamps it with the owning thread id and
// whether it is the UI thread; later calls return the same queue.
std::shared_ptr<ThreadQueue> WindowSystem::CurrentQueue()
{
    if (!t_queue.queue) {
        t_queue.queue = std::make_shared<ThreadQueue>();
        t_queue.queue->thread = std::this_thread::get_id();
        t_queue.queue->isUiThread = IsUiThread();
    }
    return t_queue.queue;
}

std::shared_ptr<ThreadQueue> WindowSystem::QueueOf(HWND hwnd)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    return rec ? rec->queue : nullptr;
}

// True only when the window has a queue owned by a different thread; an unknown window, or one
// without a queue, counts as local.
bool WindowSystem::IsForeign(HWND hwnd)
{
    auto q = QueueOf(hwnd);
    return q && q->thread != std::this_thread::get_id();
}

WNDPROC WindowSystem::ProcOf(HWND hwnd)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    return rec ? rec->proc : nullptr;
}

// The UI thread sleeps inside the backend's WaitEvents, so it is woken through the backend. Other
// threads sleep on the queue's condition variable and check wakePending.
void WindowSystem::Wake(ThreadQueue& q)
{
    if (q.isUiThread) {
        m_backend->Wake();
        return;
    }
    {
        std::lock_guard lock(q.lock);
        q.wakePending = true;
    }
    q.cv.notify_all();
}

// Blocks until work may be present or the timeout passes; a negative timeout waits without limit.
// The UI thread settles focus after the backend has delivered events.
void WindowSystem::WaitOn(ThreadQueue& q, int timeoutMs)
{
    if (q.isUiThread) {
        m_backend->WaitEvents(*this, timeoutMs);
        SettleFocus();
        return;
    }
    std::unique_lock lock(q.lock);
    auto ready = [&] { return q.wakePending || !q.posted.empty() || !q.sent.empty() || q.quitPosted; };
    if (timeoutMs < 0) {
        q.cv.wait(lock, ready);
    } else {
        q.cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    // Consumed here, so the next wait blocks again unless a new Wake arrives.
    q.wakePending = false;
}

// Takes the whole sent list at once and runs it without holding the queue lock, so handlers can
// send or post to this same thread; messages that arrive meanwhile wait for the next call.
// Function entries, and messages for a window with no procedure, complete with 0. Returns whether
// anything ran.
bool WindowSystem::RunSent(ThreadQueue& q)
{
    std::deque<std::shared_ptr<SentMessage>> batch;
    {
        std::lock_guard lock(q.lock);
        batch.swap(q.sent);
    }
    for (auto& sm : batch) {
        LRESULT result = 0;
        if (sm->call) {
            sm->call();
        } else if (WNDPROC proc = ProcOf(sm->msg.hwnd)) {
            result = proc(sm->msg.hwnd, sm->msg.message, sm->msg.wParam, sm->msg.lParam);
        }
        Complete(*sm, result);
    }
    return !batch.empty();
}

namespace {

// Waits in kSendWaitSlice slices for the message to complete. Between slices it runs messages sent
// to this thread's own queue; a thread that never created a queue only waits.
LRESULT WaitForSent(WindowSystem& system, const std::shared_ptr<SentMessage>& sm,
    const std::shared_ptr<ThreadQueue>& mine, bool (WindowSystem::*runSent)(ThreadQueue&))
{
    for (;;) {
        {
            std::unique_lock lock(Waiter().lock);
            if (Waiter().cv.wait_for(lock, kSendWaitSlice, [&] { return sm->done; })) {
                return sm->result;
            }
        }
        if (mine) {
            (system.*runSent)(*mine);
        }
    }
}

} // namespace

// If the caller owns the window, or the window has no queue, the procedure is called directly and
// its result returned; an unknown window gives 0. Otherwise the message is queued for the owning
// thread with the current time and no cursor point, and the call blocks until that thread has run
// it.
LRESULT WindowSystem::Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    std::shared_ptr<ThreadQueue> q;
    {
        std::lock_guard lock(m_lock);
        WindowRecord* rec = Find(hwnd);
        if (!rec) {
            return 0;
        }
        proc = rec->proc;
        q = rec->queue;
    }
    if (!q || q->thread == std::this_thread::get_id()) {
        return proc ? proc(hwnd, msg, wParam, lParam) : 0;
    }
    auto sm = std::make_shared<SentMessage>();
    sm->msg = MSG { hwnd, msg, wParam, lParam, static_cast<uint32_t>(Now()), {} };
    {
        std::lock_guard lock(q->lock);
        q->sent.push_back(sm);
    }
    Wake(*q);
    return WaitForSent(*this, sm, t_queue.queue, &WindowSystem::RunSent);
}

// Runs fn on the thread that owns hwnd and returns once it has finished. fn runs inline when the
// caller owns the window, or the window is unknown or has no queue.
void WindowSystem::RunOnWindowThread(HWND hwnd, const std::function<void()>& fn)
{
    auto q = QueueOf(hwnd);
    if (!q || q->thread == std::this_thread::get_id()) {
        fn();
        return;
    }
    auto sm = std::make_shared<SentMessage>();
    sm->call = fn;
    {
        std::lock_guard lock(q->lock);
        q->sent.push_back(sm);
    }
    Wake(*q);
    WaitForSent(*this, sm, t_queue.queue, &WindowSystem::RunSent);
}

// A null hwnd posts to the calling thread's queue; an unknown window returns false. Time and
// cursor point are recorded at post time. The owner is woken only when it is another thread,
// because the caller's own loop will see the message on its next pass.
bool WindowSystem::Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<ThreadQueue> q;
    if (!hwnd) {
        q = CurrentQueue();
    } else {
        q = QueueOf(hwnd);
        if (!q) {
            return false;
        }
    }
    {
        std::lock_guard lock(q->lock);
        q->posted.push_back(MSG { hwnd, msg, wParam, lParam, static_cast<uint32_t>(Now()), CursorPoint() });
    }
    if (q->thread != std::this_thread::get_id()) {
        Wake(*q);
    }
    return true;
}

// Only flags the calling thread's queue, and wakes nothing. GetMessage reports WM_QUIT, with the
// code in wParam, once the posted messages are drained.
void WindowSystem::PostQuit(int code)
{
    auto q = CurrentQueue();
    std::lock_guard lock(q->lock);
    q->quitPosted = true;
    q->quitCode = code;
}

// Finds the first window in m_order that belongs to q, has a non-empty invalid rect, and is
// visible and not minimized. A window that has painted before must wait kPaintIntervalMs after its
// last paint: painted at 100 and invalidated at 105, it becomes due at 116. With remove, the
// invalid rect moves to paintRect and the paint time is recorded; a peek changes nothing.
bool WindowSystem::TakeDuePaint(ThreadQueue& q, uint64_t now, MSG* msg, bool remove)
{
    std::lock_guard lock(m_lock);
    for (HWND h : m_order) {
        WindowRecord* rec = Find(h);
        if (!rec || rec->queue.get() != &q || rec->invalid.IsRectEmpty() || !(rec->style & WS_VISIBLE)
            || (rec->style & WS_MINIMIZE)) {
            continue;
        }
        if (rec->painted && now < rec->lastPaint + kPaintIntervalMs) {
            continue;
        }
        *msg = MSG { h, WM_PAINT, 0, 0, static_cast<uint32_t>(now), CursorPoint() };
        if (remove) {
            rec->paintRect = rec->invalid;
            rec->invalid.SetRectEmpty();
            rec->lastPaint = now;
            rec->painted = true;
        }
        return true;
    }
    return false;
}

// Picks the earliest due timer; when due times are equal, the first one in the list wins.
bool WindowSystem::TakeDueTimer(ThreadQueue& q, uint64_t now, MSG* msg, bool remove)
{
    std::lock_guard lock(q.lock);
    WindowTimer* best = nullptr;
    for (auto& t : q.timers) {
        if (t.due <= now && (!best || t.due < best->due)) {
            best = &t;
        }
    }
    if (!best) {
        return false;
    }
    *msg = MSG { best->hwnd, WM_TIMER, best->id, 0, static_cast<uint32_t>(now), CursorPoint() };
    // Example: with period 10 and due at 100, a timer taken at 135 is next due at 145.
    if (remove) {
        // A late timer fires once, not once per missed period.
        best->due = now + best->period;
    }
    return true;
}

// Returns the earliest time at which a timer or a throttled paint of q becomes due, or -1 when
// none is pending. Values are clamped up to now, so overdue work yields now and a zero wait. A
// paintable window with invalid area counts at lastPaint + kPaintIntervalMs, or at now if it has
// never painted.
int64_t WindowSystem::NextDeadline(ThreadQueue& q, uint64_t now)
{
    int64_t deadline = -1;
    auto consider = [&](uint64_t t) {
        int64_t v = static_cast<int64_t>(std::max(t, now));
        if (deadline < 0 || v < deadline) {
            deadline = v;
        }
    };
    {
        std::lock_guard lock(q.lock);
        for (auto& t : q.timers) {
            consider(t.due);
        }
    }
    std::lock_guard lock(m_lock);
    for (auto& [h, rec] : m_windows) {
        if (rec->queue.get() == &q && !rec->invalid.IsRectEmpty() && (rec->style & WS_VISIBLE)
            && !(rec->style & WS_MINIMIZE)) {
            consider(rec->painted ? rec->lastPaint + kPaintIntervalMs : now);
        }
    }
    return deadline;
}

// With wait false, returns false when nothing is ready. With remove false, the call only peeks and
// leaves the message for a following call with remove true.
bool WindowSystem::GetMessage(MSG* msg, bool wait, bool remove)
{
    auto q = CurrentQueue();
    for (;;) {
        // Sent messages are run here and never returned to the caller; the loop then looks for
        // something it can return.
        RunSent(*q);
        if (q->isUiThread) {
            m_backend->PollEvents(*this);
            SettleFocus();
        }
        {
            std::lock_guard lock(q->lock);
            // Posted messages come before quit, so WM_QUIT is reported only once the posted list
            // is empty.
            if (!q->posted.empty()) {
                *msg = q->posted.front();
                if (remove) {
                    q->posted.pop_front();
                }
                return true;
            }
            if (q->quitPosted) {
                *msg = MSG { nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0, 0, {} };
                if (remove) {
                    q->quitPosted = false;
                }
                return true;
            }
        }
        uint64_t now = Now();
        // Paints are checked before timers, so a due paint defers a due timer to the next call.
        if (TakeDuePaint(*q, now, msg, remove) || TakeDueTimer(*q, now, msg, remove)) {
            return true;
        }
        if (!wait) {
            return false;
        }
        int64_t deadline = NextDeadline(*q, now);
        // A deadline of -1 skips this branch and waits even under the manual clock. Example: now
        // is 100 and a timer is due at 130, so 130 is stored and the loop starts over.
        if (m_manualClock.load() && deadline >= 0) {
            // Manual time: nothing else can make the deadline come, so jump to it.
            if (static_cast<uint64_t>(deadline) > now) {
                m_manualNow.store(static_cast<uint64_t>(deadline));
            }
            continue;
        }
        // Sleeps until the nearest deadline, or without limit when there is none; a Wake ends the
        // wait early. Example: now 1000 and deadline 1012 give a 12 ms wait.
        WaitOn(*q, deadline < 0 ? -1 : static_cast<int>(static_cast<uint64_t>(deadline) - now));
    }
}

// A message without a window, such as WM_QUIT, or a window without a procedure returns 0 and runs
// nothing.
LRESULT WindowSystem::Dispatch(const MSG* msg)
{
    if (!msg || !msg->hwnd) {
        return 0;
    }
    WNDPROC proc = ProcOf(msg->hwnd);
    if (!proc) {
        return 0;
    }
    LRESULT result = proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // paintRect is cleared after the paint, so GetUpdateRect then reports only area invalidated
    // since.
    if (msg->message == WM_PAINT) {
        std::lock_guard lock(m_lock);
        if (WindowRecord* rec = Find(msg->hwnd)) {
            rec->paintRect.SetRectEmpty();
        }
    }
    return result;
}

// An interval of 0 becomes 1 ms. Setting an existing hwnd and id pair restarts that timer with the
// new period instead of adding a second one. Returns id, or 0 when the window is unknown or has no
// queue.
UINT WindowSystem::SetTimer(HWND hwnd, UINT id, UINT elapse)
{
    auto q = QueueOf(hwnd);
    if (!q) {
        return 0;
    }
    elapse = std::max<UINT>(elapse, 1);
    uint64_t due = Now() + elapse;
    {
        std::lock_guard lock(q->lock);
        auto it = std::find_if(q->timers.begin(), q->timers.end(),
            [&](const WindowTimer& t) { return t.hwnd == hwnd && t.id == id; });
        if (it != q->timers.end()) {
            it->period = elapse;
            it->due = due;
        } else {
            q->timers.push_back(WindowTimer { hwnd, id, elapse, due });
        }
    }
    if (q->thread != std::this_thread::get_id()) {
        Wake(*q);
    }
    return id;
}

bool WindowSystem::KillTimer(HWND hwnd, UINT id)
{
    auto q = QueueOf(hwnd);
    if (!q) {
        return false;
    }
    std::lock_guard lock(q->lock);
    auto it = std::find_if(
        q->timers.begin(), q->timers.end(), [&](const WindowTimer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == q->timers.end()) {
        return false;
    }
    q->timers.erase(it);
    return true;
}

// The rect is clipped to the client area, which starts at 0,0 and has the window's size. A null
// rect invalidates all of it; a rect outside it changes nothing but still returns true. The
// invalid area is one rect grown by union: 0,0,10,10 and then 50,50,60,60 leave 0,0,60,60.
bool WindowSystem::Invalidate(HWND hwnd, const CRect* rect)
{
    std::shared_ptr<ThreadQueue> q;
    {
        std::lock_guard lock(m_lock);
        WindowRecord* rec = Find(hwnd);
        if (!rec) {
            return false;
        }
        CRect client(0, 0, rec->rect.Width(), rec->rect.Height());
        CRect r = client;
        if (rect && !r.IntersectRect(client, *rect)) {
            return true;
        }
        rec->invalid.UnionRect(rec->invalid, r);
        q = rec->queue;
    }
    if (q && q->thread != std::this_thread::get_id()) {
        Wake(*q);
    }
    return true;
}

// A null rect clears the whole invalid rect. A given rect clears it only when it covers all of it;
// partial cover leaves it unchanged.
bool WindowSystem::Validate(HWND hwnd, const CRect* rect)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    if (!rec) {
        return false;
    }
    CRect both;
    if (!rect || (both.IntersectRect(rec->invalid, *rect) && both == rec->invalid)) {
        rec->invalid.SetRectEmpty();
    }
    return true;
}

// Paints at once instead of through the loop, on the owning thread when called from another
// thread. A hidden window, or one with nothing invalid, returns true without painting. The paint
// time is recorded, so TakeDuePaint spaces the next queued paint from it.
bool WindowSystem::UpdateNow(HWND hwnd)
{
    if (IsForeign(hwnd)) {
        bool result = false;
        RunOnWindowThread(hwnd, [&] { result = UpdateNow(hwnd); });
        return result;
    }
    {
        std::lock_guard lock(m_lock);
        WindowRecord* rec = Find(hwnd);
        if (!rec) {
            return false;
        }
        if (rec->invalid.IsRectEmpty() || !(rec->style & WS_VISIBLE)) {
            return true;
        }
        rec->paintRect = rec->invalid;
        rec->invalid.SetRectEmpty();
        rec->lastPaint = Now();
        rec->painted = true;
    }
    MSG msg { hwnd, WM_PAINT, 0, 0, static_cast<uint32_t>(Now()), CursorPoint() };
    Dispatch(&msg);
    return true;
}

// During a paint, reports the rect being painted; otherwise, the area waiting for a paint. Returns
// false when that rect is empty, the window is unknown or rect is null.
bool WindowSystem::GetUpdateRect(HWND hwnd, CRect* rect)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    if (!rec || !rect) {
        return false;
    }
    *rect = rec->paintRect.IsRectEmpty() ? rec->invalid : rec->paintRect;
    return !rect->IsRectEmpty();
}

} // namespace lumo
