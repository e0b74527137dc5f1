/*
 * Keeps every window's state in records owned by one WindowSystem and guarded by m_lock, and turns
 * each state change into backend calls plus synchronously sent messages. A window is tied to the
 * queue of the thread that created it. Mutating calls made from another thread are re-run on that
 * thread through RunOnWindowThread. In this file m_lock is held only around reads and writes of
 * records and is released before any message is sent or the backend is called, so window
 * procedures can call back in. Showing, hiding, minimising, maximising and moving all funnel
 * through Show and SetPos, and the clock can switch to manual time for tests.
 */
#include "platform/WindowSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace lumo {

namespace {

// Set by RequestHeadless and read only by the constructor, so it has effect only before the first
// Get().
bool g_requestHeadless = false;

// Checks tooltip first, then popup menu, then tool window or any owner, so an owned popup menu is
// PopupMenu, not Tool.
NativeKind KindFor(DWORD exStyle, HWND owner)
{
    if (exStyle & WS_EX_LUMO_TOOLTIP) {
        return NativeKind::Tooltip;
    }
    if (exStyle & WS_EX_LUMO_POPUPMENU) {
        return NativeKind::PopupMenu;
    }
    if ((exStyle & WS_EX_TOOLWINDOW) || owner) {
        return NativeKind::Tool;
    }
    return NativeKind::Normal;
}

} // namespace

void WindowSystem::RequestHeadless() { g_requestHeadless = true; }

// Construction happens once, on the first caller's thread, which the constructor records as the UI
// thread.
WindowSystem& WindowSystem::Get()
{
    // Deliberately never destroyed: windows, timers and queues may still be touched by other
    // threads during static destruction at exit.
    static WindowSystem* system = new WindowSystem();
    return *system;
}

WindowSystem::WindowSystem()
{
    m_uiThread = std::this_thread::get_id();
    const char* env = std::getenv("LUMOUI_HEADLESS");
    // The variable selects headless when set to anything non-empty other than "0": "1" does, while
    // "0" and "" do not.
    bool headless = g_requestHeadless || (env && std::strcmp(env, "0") != 0 && env[0] != '\0');
    if (!headless) {
        m_backend = CreateSdlBackend();
    }
    // If the SDL backend was skipped or could not be created, the headless one is used and
    // m_headless records that.
    if (!m_backend) {
        m_backend = CreateHeadlessBackend();
        headless = true;
    }
    m_headless = headless;
}

// In manual mode this returns the stored time; otherwise it returns milliseconds of the steady
// clock, which never goes backwards.
uint64_t WindowSystem::Now() const
{
    if (m_manualClock.load()) {
        return m_manualNow.load();
    }
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void WindowSystem::SetManualClock(bool manual)
{
    // Turning manual mode on seeds it with the current real time, so readings continue from there;
    // turning it on again while already manual keeps the advanced value.
    if (manual && !m_manualClock.load()) {
        m_manualNow.store(Now());
    }
    m_manualClock.store(manual);
}

// Affects readings only while the manual clock is on.
void WindowSystem::AdvanceClock(uint64_t ms) { m_manualNow.fetch_add(ms); }

// Every caller in this file holds m_lock; the pointer stays valid only while the record remains in
// m_windows.
WindowRecord* WindowSystem::Find(HWND hwnd)
{
    auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second.get();
}

bool WindowSystem::RegisterClass(const WNDCLASS& wc)
{
    // A missing window procedure is rejected as well as an empty name. A duplicate name still
    // returns true.
    if (wc.lpszClassName.empty() || !wc.lpfnWndProc) {
        return false;
    }
    std::lock_guard lock(m_lock);
    m_classes.emplace(wc.lpszClassName, wc);
    return true;
}

bool WindowSystem::IsClassRegistered(const std::string& name)
{
    std::lock_guard lock(m_lock);
    return m_classes.count(name) != 0;
}

// Builds the record under the lock, attaches the calling thread's queue and creates the native
// window before sending any creation message, so the window procedure already sees a live handle
// backed by a native window.
HWND WindowSystem::Create(DWORD exStyle, const std::string& className, const std::string& title, DWORD style,
    const CRect& rect, HWND owner, void* createParam)
{
    HWND hwnd = nullptr;
    {
        std::lock_guard lock(m_lock);
        auto cls = m_classes.find(className);
        if (cls == m_classes.end()) {
            return nullptr;
        }
        // An owner that is not a live window is dropped, and the window is created unowned.
        if (owner && !Find(owner)) {
            owner = nullptr;
        }
        auto rec = std::make_unique<WindowRecord>();
        // Handles are successive counter values, not addresses.
        hwnd = reinterpret_cast<HWND>(m_nextHandle++);
        rec->hwnd = hwnd;
        rec->className = className;
        rec->proc = cls->second.lpfnWndProc;
        rec->classStyle = cls->second.style;
        // WS_VISIBLE is kept off here and applied through Show at the end, so a window created
        // visible takes the same first-show path (WM_SIZE, WM_SHOWWINDOW, activation) as one shown
        // later.
        rec->style = style & ~WS_VISIBLE;
        rec->exStyle = exStyle;
        rec->title = title;
        rec->rect = rect;
        rec->restoreRect = rect;
        rec->owner = owner;
        m_windows.emplace(hwnd, std::move(rec));
        m_order.push_back(hwnd);
    }
    {
        // The queue belongs to the creating thread, which ties the window to that thread; it is
        // fetched before m_lock is taken again.
        auto queue = CurrentQueue();
        std::lock_guard lock(m_lock);
        Find(hwnd)->queue = queue;
    }
    NativeWindowDesc desc;
    desc.rect = rect;
    desc.title = title;
    desc.kind = KindFor(exStyle, owner);
    desc.topmost = (exStyle & WS_EX_TOPMOST) != 0;
    desc.owner = owner;
    // No message has been sent yet, so a native failure only needs the record removed.
    if (!m_backend->CreateNativeWindow(hwnd, desc)) {
        std::lock_guard lock(m_lock);
        m_windows.erase(hwnd);
        m_order.erase(std::remove(m_order.begin(), m_order.end(), hwnd), m_order.end());
        return nullptr;
    }

    CREATESTRUCT cs;
    cs.lpCreateParams = createParam;
    cs.hwndParent = owner;
    cs.style = style;
    cs.dwExStyle = exStyle;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    cs.lpszName = title;
    cs.lpszClass = className;
    LPARAM lp = reinterpret_cast<LPARAM>(&cs);
    // WM_CREATE is sent only if WM_NCCREATE returned non-zero. Both receive the same stack
    // CREATESTRUCT, which is valid only during these calls.
    if (Send(hwnd, WM_NCCREATE, 0, lp) == 0 || Send(hwnd, WM_CREATE, 0, lp) == -1) {
        Destroy(hwnd);
        return nullptr;
    }
    if ((style & WS_VISIBLE) && IsWindow(hwnd)) {
        Show(hwnd, SW_SHOW);
    }
    // The window procedure may have destroyed the window while handling creation or show messages,
    // so liveness is checked again.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Destroys owned windows depth first and hides the window. It then sends the final messages while
// the record still exists, and only after that removes the native window, the record and the
// window's timers.
bool WindowSystem::Destroy(HWND hwnd)
{
    if (!IsWindow(hwnd)) {
        return false;
    }
    if (IsForeign(hwnd)) {
        bool result = false;
        RunOnWindowThread(hwnd, [&] { result = Destroy(hwnd); });
        return result;
    }
    std::vector<HWND> owned;
    HWND owner = nullptr;
    {
        std::lock_guard lock(m_lock);
        WindowRecord* rec = Find(hwnd);
        // A second Destroy for the same window, for example from its own WM_DESTROY handler,
        // returns false instead of running again.
        if (rec->destroying) {
            return false;
        }
        rec->destroying = true;
        owner = rec->owner;
        // Owned windows are collected under the lock and destroyed after releasing it, because
        // Destroy sends messages that may re-enter this object.
        for (HWND other : m_order) {
            WindowRecord* r = Find(other);
            if (r && r->owner == hwnd) {
                owned.push_back(other);
            }
        }
    }
    for (HWND child : owned) {
        Destroy(child);
    }
    if (IsVisible(hwnd)) {
        m_backend->ShowNativeWindow(hwnd, false, false);
        std::lock_guard lock(m_lock);
        Find(hwnd)->style &= ~WS_VISIBLE;
    }
    AfterHideOrDestroy(hwnd, owner);
    if (m_textInputWindow == hwnd) {
        StopTextInput();
    }
    // Sent while the record exists, so IsWindow and the other queries still succeed inside the
    // handlers.
    Send(hwnd, WM_DESTROY, 0, 0);
    Send(hwnd, WM_NCDESTROY, 0, 0);
    m_backend->DestroyNativeWindow(hwnd);
    std::shared_ptr<ThreadQueue> queue;
    {
        std::lock_guard lock(m_lock);
        queue = Find(hwnd)->queue;
        m_windows.erase(hwnd);
        m_order.erase(std::remove(m_order.begin(), m_order.end(), hwnd), m_order.end());
    }
    // The window's timers are removed from its thread's queue so they stop firing.
    if (queue) {
        std::lock_guard lock(queue->lock);
        auto& t = queue->timers;
        t.erase(std::remove_if(t.begin(), t.end(), [&](const WindowTimer& w) { return w.hwnd == hwnd; }), t.end());
    }
    // Routing state that names this window is cleared so it no longer refers to the removed
    // handle.
    if (m_mouseWindow == hwnd) {
        m_mouseWindow = nullptr;
    }
    if (m_lastPress.hwnd == hwnd) {
        m_lastPress = {};
    }
    return true;
}

bool WindowSystem::IsWindow(HWND hwnd)
{
    if (!hwnd) {
        return false;
    }
    std::lock_guard lock(m_lock);
    return Find(hwnd) != nullptr;
}

// A dead window counts as non-activating, and tooltips never activate even without
// WS_EX_NOACTIVATE.
bool WindowSystem::IsNoActivate(HWND hwnd)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    return !rec || (rec->exStyle & (WS_EX_NOACTIVATE | WS_EX_LUMO_TOOLTIP)) != 0;
}

// Runs once per window, guarded by sizeSent. For a rect (100, 50, 400, 250) it sends WM_SIZE
// 300x200, then WM_MOVE 100,50.
void WindowSystem::FirstShow(HWND hwnd)
{
    CRect rect;
    {
        std::lock_guard lock(m_lock);
        WindowRecord* rec = Find(hwnd);
        if (!rec || rec->sizeSent) {
            return;
        }
        rec->sizeSent = true;
        rect = rec->rect;
    }
    // Like a classic window system, the first show tells the window its size and place, so
    // layout code runs after the window's controls were built.
    Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rect.Width(), rect.Height()));
    Send(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
}

// Returns the visibility before the call. Every command other than hide, minimise and maximise,
// including SW_SHOW, SW_SHOWNA and SW_RESTORE, takes the ShowNormal path.
bool WindowSystem::Show(HWND hwnd, int cmd)
{
    if (!IsWindow(hwnd)) {
        return false;
    }
    if (IsForeign(hwnd)) {
        bool result = false;
        RunOnWindowThread(hwnd, [&] { result = Show(hwnd, cmd); });
        return result;
    }
    bool wasVisible = IsVisible(hwnd);
    switch (cmd) {
    case SW_HIDE:
        Hide(hwnd);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        Minimize(hwnd, wasVisible);
        break;
    case SW_MAXIMIZE:
        Maximize(hwnd);
        break;
    default:
        ShowNormal(hwnd, cmd, wasVisible);
        break;
    }
    return wasVisible;
}

void WindowSystem::Hide(HWND hwnd)
{
    if (!IsVisible(hwnd)) {
        return;
    }
    HWND owner = GetOwner(hwnd);
    {
        std::lock_guard lock(m_lock);
        // The style is cleared before the native hide and WM_SHOWWINDOW(0), so the window already
        // reads as hidden inside the handler.
        Find(hwnd)->style &= ~WS_VISIBLE;
    }
    m_backend->ShowNativeWindow(hwnd, false, false);
    Send(hwnd, WM_SHOWWINDOW, 0, 0);
    AfterHideOrDestroy(hwnd, owner);
}

void WindowSystem::Minimize(HWND hwnd, bool wasVisible)
{
    {
        std::lock_guard lock(m_lock);
        // The window counts as visible while minimised; FirstShow still sends the initial size and
        // place before SIZE_MINIMIZED.
        Find(hwnd)->style |= WS_MINIMIZE | WS_VISIBLE;
    }
    FirstShow(hwnd);
    // A hidden window is shown without activation before being minimised.
    if (!wasVisible) {
        m_backend->ShowNativeWindow(hwnd, true, false);
    }
    m_backend->MinimizeNativeWindow(hwnd);
    Send(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
}

void WindowSystem::Maximize(HWND hwnd)
{
    CRect work = GetWorkAreaOf(hwnd);
    {
        std::lock_guard lock(m_lock);
        WindowRecord* rec = Find(hwnd);
        // restoreRect is saved only on the first maximise, so maximising twice keeps the original
        // normal rect.
        if (!rec->zoomed) {
            rec->restoreRect = rec->rect;
        }
        rec->zoomed = true;
        rec->style |= WS_MAXIMIZE;
    }
    // zoomed is already set, so ApplyRect reports SIZE_MAXIMIZED; SWP_SHOWWINDOW then shows the
    // window through Show(SW_SHOW).
    SetPos(hwnd, nullptr, work.left, work.top, work.Width(), work.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
}

void WindowSystem::ShowNormal(HWND hwnd, int cmd, bool wasVisible)
{
    bool restore = (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL);
    bool wasIconic = IsIconic(hwnd);
    CRect restoreTo;
    bool unzoom = false;
    {
        std::lock_guard lock(m_lock);
        WindowRecord* rec = Find(hwnd);
        rec->style |= WS_VISIBLE;
        if (restore) {
            rec->style &= ~WS_MINIMIZE;
            // A maximised window is unzoomed only if it was not minimised, so restoring a window
            // that was maximised and then minimised keeps it maximised.
            if (rec->zoomed && !wasIconic) {
                rec->zoomed = false;
                rec->style &= ~WS_MAXIMIZE;
                unzoom = true;
                restoreTo = rec->restoreRect;
            }
        }
    }
    FirstShow(hwnd);
    // Activation needs a command that allows it, a window that is neither WS_EX_NOACTIVATE nor a
    // tooltip, and an enabled window.
    bool activate = cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && !IsNoActivate(hwnd) && IsEnabled(hwnd);
    // Native show, WM_SHOWWINDOW(1) and a full repaint happen only when the window was hidden or
    // minimised; an already visible window at most unzooms and activates.
    if (!wasVisible || wasIconic) {
        m_backend->ShowNativeWindow(hwnd, true, activate);
        if (wasIconic && restore) {
            m_backend->RestoreNativeWindow(hwnd);
            CRect r;
            GetRect(hwnd, &r);
            // After a restore from minimised, the window is told its current size again.
            Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
        }
        Send(hwnd, WM_SHOWWINDOW, 1, 0);
        Invalidate(hwnd, nullptr);
    }
    // The unzoom goes through SetPos after the show, so the restored rect produces WM_MOVE and
    // WM_SIZE like any move.
    if (unzoom) {
        SetPos(hwnd, nullptr, restoreTo.left, restoreTo.top, restoreTo.Width(), restoreTo.Height(), SWP_NOZORDER);
    }
    if (activate) {
        SetActive(hwnd);
    }
}

bool WindowSystem::IsVisible(HWND hwnd)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    return rec && (rec->style & WS_VISIBLE);
}

bool WindowSystem::Enable(HWND hwnd, bool enable)
{
    if (!IsWindow(hwnd)) {
        return false;
    }
    if (IsForeign(hwnd)) {
        bool result = false;
        RunOnWindowThread(hwnd, [&] { result = Enable(hwnd, enable); });
        return result;
    }
    bool wasDisabled = false;
    {
        std::lock_guard lock(m_lock);
        WindowRecord* rec = Find(hwnd);
        wasDisabled = (rec->style & WS_DISABLED) != 0;
        if (enable) {
            rec->style &= ~WS_DISABLED;
        } else {
            rec->style |= WS_DISABLED;
        }
    }
    // wasDisabled == enable means the state actually flipped. Only then is WM_ENABLE sent, and
    // disabling also releases a capture held by this window.
    if (wasDisabled == enable) {
        if (!enable && m_capture == hwnd) {
            ReleaseCapture();
        }
        Send(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    }
    // Returns the previous disabled state, not the new one.
    return wasDisabled;
}

bool WindowSystem::IsEnabled(HWND hwnd)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    return rec && !(rec->style & WS_DISABLED);
}

bool WindowSystem::IsIconic(HWND hwnd)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    return rec && (rec->style & WS_MINIMIZE);
}

bool WindowSystem::IsZoomed(HWND hwnd)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    return rec && rec->zoomed;
}

// With native set, the backend is not told about the new rect. Only the parts that changed are
// reported: (0, 0, 100, 100) to (10, 0, 110, 100) sends WM_MOVE but no WM_SIZE and no repaint.
void WindowSystem::ApplyRect(HWND hwnd, const CRect& rect, bool native)
{
    CRect old;
    {
        std::lock_guard lock(m_lock);
        WindowRecord* rec = Find(hwnd);
        if (!rec) {
            return;
        }
        old = rec->rect;
        rec->rect = rect;
    }
    if (!native && old != rect) {
        m_backend->SetNativeRect(hwnd, rect);
    }
    if (old.TopLeft() != rect.TopLeft()) {
        Send(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    }
    if (old.Size() != rect.Size()) {
        Send(hwnd, WM_SIZE, IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(rect.Width(), rect.Height()));
        Invalidate(hwnd, nullptr);
    }
}

// For example, with a current rect of (100, 100, 300, 200), SWP_NOMOVE, cx 50 and cy -5, pos
// becomes x 100, y 100, cx 50, cy 0, which is applied as CRect(100, 100, 150, 100).
bool WindowSystem::SetPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!IsWindow(hwnd)) {
        return false;
    }
    if (IsForeign(hwnd)) {
        bool result = false;
        RunOnWindowThread(hwnd, [&] { result = SetPos(hwnd, insertAfter, x, y, cx, cy, flags); });
        return result;
    }
    CRect cur;
    GetRect(hwnd, &cur);
    WINDOWPOS pos;
    pos.hwnd = hwnd;
    pos.hwndInsertAfter = insertAfter;
    pos.x = (flags & SWP_NOMOVE) ? cur.left : x;
    pos.y = (flags & SWP_NOMOVE) ? cur.top : y;
    pos.cx = (flags & SWP_NOSIZE) ? cur.Width() : std::max(0, cx);
    pos.cy = (flags & SWP_NOSIZE) ? cur.Height() : std::max(0, cy);
    pos.flags = flags;
    // The handler receives pos by pointer and may change it; the rect applied below is read from
    // pos afterwards.
    Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // The WM_WINDOWPOSCHANGING handler may have destroyed the window.
    if (!IsWindow(hwnd)) {
        return false;
    }
    if (!(flags & SWP_NOZORDER)) {
        // Only HWND_TOPMOST, HWND_NOTOPMOST and HWND_TOP change stacking; any other insertAfter
        // leaves it as it is.
        if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            bool top = insertAfter == HWND_TOPMOST;
            {
                std::lock_guard lock(m_lock);
                WindowRecord* rec = Find(hwnd);
                rec->exStyle = top ? (rec->exStyle | WS_EX_TOPMOST) : (rec->exStyle & ~WS_EX_TOPMOST);
            }
            m_backend->SetNativeTopmost(hwnd, top);
        } else if (insertAfter == HWND_TOP) {
            m_backend->RaiseNativeWindow(hwnd);
        }
    }
    ApplyRect(hwnd, CRect(pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy), false);
    // SWP_SHOWWINDOW takes precedence over SWP_HIDEWINDOW when both are set.
    if (flags & SWP_SHOWWINDOW) {
        Show(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    } else if (flags & SWP_HIDEWINDOW) {
        Show(hwnd, SW_HIDE);
    }
    Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return true;
}

bool WindowSystem::GetRect(HWND hwnd, CRect* rect)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    if (!rec || !rect) {
        return false;
    }
    *rect = rec->rect;
    return true;
}

bool WindowSystem::SetText(HWND hwnd, const std::string& text)
{
    {
        std::lock_guard lock(m_lock);
        WindowRecord* rec = Find(hwnd);
        if (!rec) {
            return false;
        }
        rec->title = text;
    }
    // The title is stored from any thread but reaches the native window only when set on the UI
    // thread.
    if (IsUiThread()) {
        m_backend->SetNativeTitle(hwnd, text);
    }
    return true;
}

bool WindowSystem::SetIcon(HWND hwnd, const uint32_t* pixels, int stride, CSize size)
{
    {
        std::lock_guard lock(m_lock);
        if (!Find(hwnd)) {
            return false;
        }
    }
    // Nothing is stored for the icon, so a call from another thread has no effect and reports
    // false.
    if (!IsUiThread()) {
        return false;
    }
    m_backend->SetNativeIcon(hwnd, pixels, stride, size);
    return true;
}

std::string WindowSystem::GetText(HWND hwnd)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    return rec ? rec->title : std::string();
}

intptr_t WindowSystem::GetLong(HWND hwnd, int index)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    if (!rec) {
        return 0;
    }
    // Only style, extended style and user data are kept; any other index reads 0.
    switch (index) {
    case GWL_STYLE:
        return static_cast<intptr_t>(rec->style);
    case GWL_EXSTYLE:
        return static_cast<intptr_t>(rec->exStyle);
    case GWLP_USERDATA:
        return rec->userData;
    default:
        return 0;
    }
}

intptr_t WindowSystem::SetLong(HWND hwnd, int index, intptr_t value)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    if (!rec) {
        return 0;
    }
    intptr_t old = 0;
    switch (index) {
    case GWL_STYLE:
        // Visibility, minimised and disabled states are owned by their calls.
        old = static_cast<intptr_t>(rec->style);
        // All other bits are replaced, but WS_VISIBLE, WS_MINIMIZE and WS_DISABLED keep their
        // current values, so setting a style without WS_VISIBLE does not hide the window.
        rec->style = (static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_MINIMIZE | WS_DISABLED))
            | (rec->style & (WS_VISIBLE | WS_MINIMIZE | WS_DISABLED));
        break;
    case GWL_EXSTYLE:
        old = static_cast<intptr_t>(rec->exStyle);
        // Stored as given with no message or backend call afterwards, so WS_EX_TOPMOST set here
        // does not reach the native window.
        rec->exStyle = static_cast<DWORD>(value);
        break;
    case GWLP_USERDATA:
        old = rec->userData;
        rec->userData = value;
        break;
    default:
        break;
    }
    return old;
}

HWND WindowSystem::GetOwner(HWND hwnd)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    return rec ? rec->owner : nullptr;
}

std::string WindowSystem::GetClassName(HWND hwnd)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    return rec ? rec->className : std::string();
}

int WindowSystem::ThreadWindowCount()
{
    auto me = std::this_thread::get_id();
    std::lock_guard lock(m_lock);
    int n = 0;
    // Windows being destroyed are still counted here, unlike in FindThreadWindows.
    for (auto& [h, rec] : m_windows) {
        if (rec->queue && rec->queue->thread == me) {
            ++n;
        }
    }
    return n;
}

std::vector<HWND> WindowSystem::FindThreadWindows(const std::string& className, const std::string& title)
{
    auto me = std::this_thread::get_id();
    std::lock_guard lock(m_lock);
    std::vector<HWND> found;
    // The result follows the iteration order of m_windows.
    for (auto& [h, rec] : m_windows) {
        if (rec->queue && rec->queue->thread == me && !rec->destroying && rec->className == className
            && rec->title == title) {
            found.push_back(h);
        }
    }
    return found;
}

} // namespace lumo
