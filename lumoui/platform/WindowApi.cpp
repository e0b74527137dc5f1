/*
 * Implements the public window functions as thin forwards to the process-wide WindowSystem,
 * reached through Sys(). Clipboard, screen and drag calls go on to its backend. Most functions
 * pass their arguments straight through. The few that compute something here either convert
 * between a window's screen rectangle and client coordinates, which works because a window's
 * client origin is its top-left corner, or turn message-loop results such as WM_QUIT into
 * booleans.
 */
#include "lumoui/WindowApi.h"
#include "platform/WindowSystem.h"

namespace lumo {

namespace {
// Each call fetches the singleton; the first call anywhere creates it on the calling thread.
WindowSystem& Sys() { return WindowSystem::Get(); }
} // namespace

bool RegisterClassW(const WNDCLASS& wc) { return Sys().RegisterClass(wc); }
bool IsClassRegistered(const std::string& className) { return Sys().IsClassRegistered(className); }

HWND CreateWindowExW(DWORD exStyle, const std::string& className, const std::string& title, DWORD style, int x,
    int y, int cx, int cy, HWND owner, void* createParam)
{
    // Width and height become right and bottom edges: x=10, y=20, cx=300, cy=200 gives CRect(10,
    // 20, 310, 220).
    return Sys().Create(exStyle, className, title, style, CRect(x, y, x + cx, y + cy), owner, createParam);
}

bool DestroyWindow(HWND hwnd) { return Sys().Destroy(hwnd); }

// Only a few messages get default handling here; all others return 0. WM_NCCREATE returns 1
// because a 0 result makes creation fail, and WM_NCHITTEST always answers HTCLIENT since the whole
// window is client area.
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_NCCREATE:
        return 1;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_NCLBUTTONDOWN:
        // A caption press starts a native move only on the UI thread, since the backend is called
        // only from there.
        if (static_cast<LRESULT>(wParam) == HTCAPTION && Sys().IsUiThread()) {
            Sys().Backend().BeginNativeDrag(hwnd);
        }
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    default:
        return 0;
    }
}

bool IsWindow(HWND hwnd) { return Sys().IsWindow(hwnd); }
bool ShowWindow(HWND hwnd, int cmd) { return Sys().Show(hwnd, cmd); }
bool IsWindowVisible(HWND hwnd) { return Sys().IsVisible(hwnd); }
bool EnableWindow(HWND hwnd, bool enable) { return Sys().Enable(hwnd, enable); }
bool IsWindowEnabled(HWND hwnd) { return Sys().IsEnabled(hwnd); }
bool IsIconic(HWND hwnd) { return Sys().IsIconic(hwnd); }
bool IsZoomed(HWND hwnd) { return Sys().IsZoomed(hwnd); }

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return Sys().SetPos(hwnd, insertAfter, x, y, cx, cy, flags);
}

bool MoveWindow(HWND hwnd, int x, int y, int cx, int cy, bool repaint)
{
    // Moving never changes z-order or activation; with repaint set, the whole client area is
    // invalidated after a successful move.
    bool ok = Sys().SetPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    if (ok && repaint) {
        Sys().Invalidate(hwnd, nullptr);
    }
    return ok;
}

// The client rect has origin (0, 0) and the window's size: a window at (100, 50, 400, 250) yields
// (0, 0, 300, 200).
bool GetClientRect(HWND hwnd, CRect* rect)
{
    CRect r;
    if (!rect || !Sys().GetRect(hwnd, &r)) {
        return false;
    }
    *rect = CRect(0, 0, r.Width(), r.Height());
    return true;
}

bool GetWindowRect(HWND hwnd, CRect* rect) { return Sys().GetRect(hwnd, rect); }

bool ClientToScreen(HWND hwnd, CPoint* pt)
{
    CRect r;
    if (!pt || !Sys().GetRect(hwnd, &r)) {
        return false;
    }
    // The client origin is the window's top-left corner, so (5, 5) in a window at (100, 50)
    // becomes (105, 55); ScreenToClient applies the opposite offset.
    pt->Offset(r.left, r.top);
    return true;
}

bool ScreenToClient(HWND hwnd, CPoint* pt)
{
    CRect r;
    if (!pt || !Sys().GetRect(hwnd, &r)) {
        return false;
    }
    pt->Offset(-r.left, -r.top);
    return true;
}

bool SetWindowTextW(HWND hwnd, const std::string& text) { return Sys().SetText(hwnd, text); }
bool SetWindowIcon(HWND hwnd, const uint32_t* pixels, int stride, CSize size)
{
    return Sys().SetIcon(hwnd, pixels, stride, size);
}
std::string GetWindowTextW(HWND hwnd) { return Sys().GetText(hwnd); }
intptr_t GetWindowLongPtrW(HWND hwnd, int index) { return Sys().GetLong(hwnd, index); }
intptr_t SetWindowLongPtrW(HWND hwnd, int index, intptr_t value) { return Sys().SetLong(hwnd, index, value); }
// Only GW_OWNER is answered; every other relation gives null.
HWND GetWindow(HWND hwnd, UINT relation) { return relation == GW_OWNER ? Sys().GetOwner(hwnd) : nullptr; }
std::string GetClassNameOf(HWND hwnd) { return Sys().GetClassName(hwnd); }
int GetThreadWindowCount() { return Sys().ThreadWindowCount(); }
std::vector<HWND> FindThreadWindows(const std::string& className, const std::string& title)
{
    return Sys().FindThreadWindows(className, title);
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return Sys().Send(hwnd, msg, wParam, lParam); }
bool PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return Sys().Post(hwnd, msg, wParam, lParam); }
void PostQuitMessage(int exitCode) { Sys().PostQuit(exitCode); }

// The system's own return value is not used; the result depends only on whether the message taken
// is WM_QUIT. A null msg still takes the message, into a local.
bool GetMessageW(MSG* msg)
{
    MSG local;
    MSG* m = msg ? msg : &local;
    Sys().GetMessage(m, true, true);
    return m->message != WM_QUIT;
}

bool PeekMessageW(MSG* msg, UINT removeFlags)
{
    MSG local;
    // PM_REMOVE is reduced to a bool for the system's removal argument; the result is false when
    // nothing was pending.
    return Sys().GetMessage(msg ? msg : &local, false, (removeFlags & PM_REMOVE) != 0);
}

bool TranslateMessage(const MSG*) { return false; }
LRESULT DispatchMessageW(const MSG* msg) { return Sys().Dispatch(msg); }

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs) { return Sys().SetTimer(hwnd, id, elapseMs); }
bool KillTimer(HWND hwnd, UINT id) { return Sys().KillTimer(hwnd, id); }
// The erase flag is ignored.
bool InvalidateRect(HWND hwnd, const CRect* rect, bool) { return Sys().Invalidate(hwnd, rect); }
bool ValidateRect(HWND hwnd, const CRect* rect) { return Sys().Validate(hwnd, rect); }
bool UpdateWindow(HWND hwnd) { return Sys().UpdateNow(hwnd); }
bool GetUpdateRect(HWND hwnd, CRect* rect) { return Sys().GetUpdateRect(hwnd, rect); }

HWND SetCapture(HWND hwnd) { return Sys().SetCapture(hwnd); }
bool ReleaseCapture() { return Sys().ReleaseCapture(); }
HWND GetCapture() { return Sys().GetCapture(); }
HWND SetFocus(HWND hwnd) { return Sys().SetFocus(hwnd); }
HWND GetFocus() { return Sys().GetFocus(); }
HWND SetActiveWindow(HWND hwnd) { return Sys().SetActive(hwnd); }
HWND GetActiveWindow() { return Sys().GetActive(); }
bool SetForegroundWindow(HWND hwnd) { return Sys().SetForeground(hwnd); }
// The foreground window is reported as the active window.
HWND GetForegroundWindow() { return Sys().GetActive(); }
// Cursor ids double as handles, so loading returns the id unchanged.
HCURSOR LoadCursorW(HCURSOR id) { return id; }
HCURSOR SetCursor(HCURSOR cursor) { return Sys().SetCursor(cursor); }

bool GetCursorPos(CPoint* pt)
{
    if (!pt) {
        return false;
    }
    *pt = Sys().GetCursorPos();
    return true;
}

int16_t GetKeyState(int vk) { return Sys().GetKeyState(vk); }
// Returns the same tracked key state as GetKeyState.
int16_t GetAsyncKeyState(int vk) { return Sys().GetKeyState(vk); }
bool TrackMouseEvent(TRACKMOUSEEVENT* tme) { return Sys().TrackMouse(tme); }

void StartTextInput(HWND hwnd, const CRect& caret) { Sys().StartTextInput(hwnd, caret); }
void StopTextInput() { Sys().StopTextInput(); }
std::string GetImeComposition(HWND hwnd, int* cursor) { return Sys().GetComposition(hwnd, cursor); }

bool SetClipboardText(const std::string& utf8) { return Sys().Backend().SetClipboardText(utf8); }
std::string GetClipboardText() { return Sys().Backend().GetClipboardText(); }
CRect GetWorkAreaNear(const CRect& rect) { return Sys().Backend().GetWorkAreaNear(rect); }

CRect GetWorkAreaOf(HWND hwnd)
{
    CRect r;
    // The window's screen rect picks the display whose work area is returned.
    Sys().GetRect(hwnd, &r);
    return Sys().Backend().GetWorkAreaNear(r);
}

CSize GetScreenSize() { return Sys().Backend().GetScreenSize(); }
uint64_t GetTickCount64() { return Sys().Now(); }
// Keeps the low 32 bits of the millisecond clock, so the value wraps about every 49.7 days.
uint32_t GetTickCount() { return static_cast<uint32_t>(Sys().Now()); }

} // namespace lumo
