/*
 * Wraps one native window around a C++ object. Create registers the window class once and passes
 * this object through the creation parameters. WndProc binds the object in WM_NCCREATE by storing
 * it in the window's user data and sends later messages to the virtual OnWindowMessage. At
 * WM_NCDESTROY it unbinds the object and calls OnDestroyMessage. ShowModal runs a nested message
 * loop that keeps the owner disabled until the window is gone. Most other members forward to the
 * lumo window functions with m_hWnd.
 */
#include "lumoui/MWindow.h"

#include "lumoui/MImage.h"
#include "lumoui/MRender.h"
#include "lumoui/PaintManager.h"

#include <algorithm>
#include <cstdio>

namespace lumo {

namespace {

// Window icons are PNG resources: plain pictures every image loader reads.
constexpr const char* kIconResourceType = "PNG";

} // namespace

MWindow::~MWindow() { DestroyDetached(); }

// The user data is cleared before the window is destroyed, so WndProc finds no object and no
// virtual handler runs on one being destructed. OnDestroyMessage is not called on this path.
void MWindow::DestroyDetached()
{
    if (IsWindow(m_hWnd)) {
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        ::lumo::DestroyWindow(m_hWnd);
    }
    m_hWnd = nullptr;
}

bool MWindow::ShowWindow(int cmd) { return ::lumo::ShowWindow(m_hWnd, cmd); }

LRESULT MWindow::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return m_prevProc(m_hWnd, msg, wParam, lParam);
}

bool MWindow::PreTranslateMessage(MSG*) { return false; }
bool MWindow::OnInitDialog() { return true; }
void MWindow::OnDestroyMessage(HWND) { }

LRESULT MWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Whatever the handlers delete goes once this message (and any it is nested in) is done.
    PaintManager::HandlerScope handling;
    MWindow* self = nullptr;
    // The object is known only from WM_NCCREATE on; messages before that, or after unbinding, go
    // to DefWindowProcW.
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        self = cs ? static_cast<MWindow*>(cs->lpCreateParams) : nullptr;
        if (self) {
            self->m_hWnd = hwnd;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<intptr_t>(self));
        }
    } else {
        self = reinterpret_cast<MWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (!self) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    // The previous procedure handles WM_NCDESTROY first. The object is then unbound and m_hWnd
    // cleared before OnDestroyMessage runs, so the handler gets the handle only as its argument.
    if (msg == WM_NCDESTROY) {
        LRESULT result = self->m_prevProc(hwnd, msg, wParam, lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
        self->OnDestroyMessage(hwnd);
        return result;
    }
    return self->OnWindowMessage(msg, wParam, lParam);
}

// Returns the existing handle if the window is already there. m_hWnd is filled in during
// WM_NCCREATE inside CreateWindowExW, so the icon and OnInitDialog run on a bound window.
HWND MWindow::Create(HWND parent, const std::string& title, DWORD style, DWORD exStyle, CRect rect)
{
    if (IsWindow(m_hWnd)) {
        return m_hWnd;
    }
    const char* cls = GetWindowClassName();
    // Each class name from GetWindowClassName is registered once, always with WndProc.
    if (!IsClassRegistered(cls)) {
        WNDCLASS wc;
        wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        wc.lpfnWndProc = &MWindow::WndProc;
        wc.lpszClassName = cls;
        RegisterClassW(wc);
    }
    m_hParent = parent;
    CreateWindowExW(exStyle, cls, title, style, rect.left, rect.top, rect.Width(), rect.Height(), parent, this);
    ApplyIcon();
    OnInitDialog();
    return m_hWnd;
}

// Before the window exists the id is only stored, and Create applies it.
void MWindow::SetIcon(UINT resourceID)
{
    m_iconId = resourceID;
    ApplyIcon();
}

void MWindow::ApplyIcon()
{
    if (m_iconId == 0 || !IsWindow(m_hWnd)) {
        return;
    }
    MImagePtr image = MRender::LoadImageFromIDResource(m_iconId, kIconResourceType);
    cairo_surface_t* surface = image ? image->GetSurface() : nullptr;
    if (!surface) {
        // Without this line a missing picture would only show as a blank icon in the taskbar.
        std::fprintf(stderr, "lumoui: window icon %s cannot be read\n",
            MRender::GetResourcePath(m_iconId, kIconResourceType).c_str());
        return;
    }
    // Flushing completes pending drawing before the raw pixels are read; the data is handed on
    // with its row stride, which may exceed width times 4.
    cairo_surface_flush(surface);
    ::lumo::SetWindowIcon(m_hWnd, reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)),
        cairo_image_surface_get_stride(surface), image->GetSize());
}

HWND MWindow::Create(HWND parent, CRect rect) { return Create(parent, "LumoClient", 0x0000080B, 0, rect); }

// Returns 0xFFFFFFFF when there is no window. The handle is copied because m_hWnd is cleared
// during WM_NCDESTROY.
UINT MWindow::ShowModal(int showCommand)
{
    HWND me = m_hWnd;
    if (!IsWindow(me)) {
        return 0xFFFFFFFF;
    }
    ShowWindow(showCommand);
    HWND owner = GetWindow(me, GW_OWNER);
    if (owner) {
        ::lumo::EnableWindow(owner, false);
    }
    UINT result = 0;
    bool quit = false;
    int exitCode = 0;
    // The loop ends when the window is destroyed or a quit message arrives.
    while (IsWindow(me)) {
        MSG msg;
        // A quit message is taken out of the queue here. It is posted again after the owner is
        // restored, so the outer loop ends as well.
        if (!GetMessageW(&msg)) {
            quit = true;
            exitCode = static_cast<int>(msg.wParam);
            break;
        }
        // Only a WM_CLOSE for this window that passes through this queue sets the result; DoOK on
        // an MDialog arrives here with IDOK. If the window is destroyed without one, the result
        // stays 0.
        if (msg.message == WM_CLOSE && msg.hwnd == me) {
            result = static_cast<UINT>(msg.wParam);
            if (owner) {
                // Re-enabled before the window goes, so activation can return to the owner.
                ::lumo::EnableWindow(owner, true);
            }
        }
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // The owner is re-enabled here as well, in case the window went without a WM_CLOSE. It gets
    // focus only if it is visible.
    if (IsWindow(owner)) {
        ::lumo::EnableWindow(owner, true);
        if (::lumo::IsWindowVisible(owner)) {
            ::lumo::SetFocus(owner);
        }
    }
    if (quit) {
        PostQuitMessage(exitCode);
    }
    return result;
}

// Centres on `over`, or else on the owner, if that window is visible and not minimized; otherwise
// on the work area. The result is then kept inside the work area.
void MWindow::CenterWindow(MWindow* over)
{
    if (!IsWindow(m_hWnd)) {
        return;
    }
    HWND ref = over ? over->m_hWnd : GetWindow(m_hWnd, GW_OWNER);
    CRect rect;
    ::lumo::GetWindowRect(m_hWnd, &rect);
    CRect work = GetWorkAreaOf(m_hWnd);
    CRect centre = work;
    if (IsWindow(ref)) {
        DWORD style = static_cast<DWORD>(GetWindowLongPtrW(ref, GWL_STYLE));
        if ((style & WS_VISIBLE) && !(style & WS_MINIMIZE)) {
            ::lumo::GetWindowRect(ref, &centre);
        }
    }
    int x = centre.left + (centre.Width() - rect.Width()) / 2;
    int y = centre.top + (centre.Height() - rect.Height()) / 2;
    // Right and bottom limits come first, then left and top, so a window larger than the work area
    // keeps its top-left corner on screen. With a work area of (0,0)-(1920,1040), a 400x300 window
    // whose centring gives x = 1700 is pulled back to x = 1520.
    x = std::min(x, work.right - rect.Width());
    y = std::min(y, work.bottom - rect.Height());
    x = std::max(x, work.left);
    y = std::max(y, work.top);
    ::lumo::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MWindow::BringToTop()
{
    if (!IsWindow(m_hWnd)) {
        return;
    }
    SetForegroundWindow(m_hWnd);
    // A minimized window is restored; otherwise it is just shown.
    ShowWindow(::lumo::IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOW);
}

bool MWindow::DestroyWindow() { return ::lumo::DestroyWindow(m_hWnd); }
bool MWindow::EnableWindow(bool enable) { return ::lumo::EnableWindow(m_hWnd, enable); }
bool MWindow::IsWindowEnabled() const { return ::lumo::IsWindowEnabled(m_hWnd); }
bool MWindow::IsWindowVisible() const { return ::lumo::IsWindowVisible(m_hWnd); }
bool MWindow::IsIconic() const { return ::lumo::IsIconic(m_hWnd); }

bool MWindow::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ::lumo::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
}

bool MWindow::MoveWindow(int x, int y, int cx, int cy, bool repaint)
{
    return ::lumo::MoveWindow(m_hWnd, x, y, cx, cy, repaint);
}

bool MWindow::GetClientRect(CRect* rect) const { return ::lumo::GetClientRect(m_hWnd, rect); }
bool MWindow::GetWindowRect(CRect* rect) const { return ::lumo::GetWindowRect(m_hWnd, rect); }
bool MWindow::ClientToScreen(CPoint* pt) const { return ::lumo::ClientToScreen(m_hWnd, pt); }
bool MWindow::ScreenToClient(CPoint* pt) const { return ::lumo::ScreenToClient(m_hWnd, pt); }
bool MWindow::SetWindowTextW(const std::string& text) { return ::lumo::SetWindowTextW(m_hWnd, text); }
std::string MWindow::GetWindowTextW() const { return ::lumo::GetWindowTextW(m_hWnd); }

int MWindow::GetWindowTextLengthW() const
{
    // Characters, not bytes: UTF-8 continuation bytes do not count.
    std::string text = GetWindowTextW();
    // For "héllo", six bytes of which one is a continuation byte, the length is 5.
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

DWORD MWindow::GetStyle() const { return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
DWORD MWindow::GetExStyle() const { return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }

// Bits in `remove` are cleared before `add` is applied, so a bit in both ends up set. Without a
// window nothing changes and false is returned.
bool MWindow::ModifyStyle(DWORD remove, DWORD add)
{
    if (!IsWindow(m_hWnd)) {
        return false;
    }
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<intptr_t>((GetStyle() & ~remove) | add));
    return true;
}

bool MWindow::ModifyExStyle(DWORD remove, DWORD add)
{
    if (!IsWindow(m_hWnd)) {
        return false;
    }
    SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, static_cast<intptr_t>((GetExStyle() & ~remove) | add));
    return true;
}

bool MWindow::InvalidateRect(const CRect* rect, bool erase) { return ::lumo::InvalidateRect(m_hWnd, rect, erase); }
// The capture and focus calls return null or false when there is no window.
HWND MWindow::SetCapture() { return IsWindow(m_hWnd) ? ::lumo::SetCapture(m_hWnd) : nullptr; }
bool MWindow::ReleaseCapture() { return IsWindow(m_hWnd) && ::lumo::ReleaseCapture(); }
HWND MWindow::SetFocus() { return IsWindow(m_hWnd) ? ::lumo::SetFocus(m_hWnd) : nullptr; }
UINT MWindow::SetTimer(UINT id, UINT elapse) { return ::lumo::SetTimer(m_hWnd, id, elapse); }
bool MWindow::KillTimer(UINT id) { return ::lumo::KillTimer(m_hWnd, id); }

LRESULT MWindow::SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ::lumo::SendMessageW(m_hWnd, msg, wParam, lParam);
}

bool MWindow::PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ::lumo::PostMessageW(m_hWnd, msg, wParam, lParam);
}

} // namespace lumo
