/*
 * Turns backend input callbacks into window messages and keeps the input state: capture,
 * activation and focus, the window under the pointer, IME composition and a shared key-down table.
 * Mouse events pass through MouseTarget, which makes screen coordinates, stamps the cursor
 * position and redirects to the capture window. Key and text events go to the focus window, or
 * else the active one. Input is posted to the target's queue, while activation and capture changes
 * are sent at once. m_lock is taken only around short WindowRecord reads and writes and is always
 * released before Post or Send; SettleFocus must run after each batch of native events to resolve
 * a deferred focus loss.
 */
#include "platform/WindowSystem.h"
#include "lumoui/Manager.h"

#include <cstdlib>

namespace lumo {

namespace {

// Two presses count as a double-click only within this many milliseconds of each other.
constexpr UINT kDoubleClickMs = 500;
// Both screen axes are tested separately against this limit, so the tolerance is a square, not a
// circle.
constexpr int kDoubleClickDistance = 4;

// Any button other than Left and Right is treated as the middle button.
UINT ButtonVk(MouseButton b)
{
    switch (b) {
    case MouseButton::Left:
        return VK_LBUTTON;
    case MouseButton::Right:
        return VK_RBUTTON;
    default:
        return VK_MBUTTON;
    }
}

// Relies on each button's up message being base + 1 and its double-click base + 2; a release never
// yields a double-click message.
UINT ButtonMessage(MouseButton b, bool down, bool dbl)
{
    UINT base = b == MouseButton::Left ? WM_LBUTTONDOWN : b == MouseButton::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    return down ? (dbl ? base + 2 : base) : base + 1;
}

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<uint32_t> CodePoints(const std::string& s)
{
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4;
        // continuation bytes and higher leads give 0. For example 0xC3 >> 5 is 6, so 2.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A bad lead byte or a sequence cut off by the end yields one U+FFFD, and decoding resumes
        // at the next byte.
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: 0x7F >> 2 is 0x1F for a 2-byte lead. For C3 A9 this
        // gives (0x03 << 6) | 0x29 = 0xE9.
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = ok && (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // On a bad continuation byte only the lead is consumed, so the following byte is read
        // again as a new lead.
        i += ok ? len : 1;
    }
    return out;
}

} // namespace

UINT GetDoubleClickTime() { return kDoubleClickMs; }

// Reads the shared key table, so the flags already include the current event's own button change.
UINT WindowSystem::MouseKeyFlags()
{
    UINT f = 0;
    f |= m_keys[VK_LBUTTON] ? MK_LBUTTON : 0;
    f |= m_keys[VK_RBUTTON] ? MK_RBUTTON : 0;
    f |= m_keys[VK_MBUTTON] ? MK_MBUTTON : 0;
    f |= m_keys[VK_SHIFT] ? MK_SHIFT : 0;
    f |= m_keys[VK_CONTROL] ? MK_CONTROL : 0;
    return f;
}

void WindowSystem::SetKeyDown(UINT vk, bool down)
{
    // Only the low 8 bits of vk index the table, so larger codes share slots.
    m_keys[vk & 0xFF] = down;
    // Recomputed on every press and release, so the combination clears as soon as either key comes
    // up.
    Manager::SetAltF4Down(m_keys[VK_MENU] && m_keys[VK_F4]);
}

int16_t WindowSystem::GetKeyState(int vk)
{
    // Only the high (down) bit is ever reported; the low bit is always 0.
    return m_keys[static_cast<unsigned>(vk) & 0xFF] ? static_cast<int16_t>(0x8000) : 0;
}

// Every input message is posted, so it arrives through the target thread's queue in event order.
void WindowSystem::PostInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { Post(hwnd, msg, wParam, lParam); }

void WindowSystem::PostLeaveIfTracked(HWND hwnd)
{
    bool post = false;
    {
        std::lock_guard lock(m_lock);
        // The flag is cleared under m_lock and the post happens after unlocking, so each
        // TrackMouse request yields at most one WM_MOUSELEAVE.
        if (WindowRecord* rec = Find(hwnd); rec && rec->trackLeave) {
            rec->trackLeave = false;
            post = true;
        }
    }
    if (post) {
        PostInput(hwnd, WM_MOUSELEAVE, 0, 0);
    }
}

void WindowSystem::MouseEnters(HWND hwnd)
{
    if (m_mouseWindow == hwnd) {
        return;
    }
    HWND old = m_mouseWindow;
    m_mouseWindow = hwnd;
    // Leaving the capture window posts no leave, since it still gets mouse messages;
    // ReleaseCapture posts it later.
    if (old && old != m_capture) {
        PostLeaveIfTracked(old);
    }
}

bool WindowSystem::MouseTarget(HWND& hwnd, CPoint& pt, CPoint* screenOut)
{
    CRect rect;
    if (!GetRect(hwnd, &rect)) {
        return false;
    }
    // Example: pt (10,5) in a window at (100,200) is screen (110,205); a capture window at
    // (90,190) then gets pt (20,15).
    CPoint screen(pt.x + rect.left, pt.y + rect.top);
    m_cursorX = screen.x;
    m_cursorY = screen.y;
    *screenOut = screen;
    CRect capRect;
    // If the capture window no longer exists, GetRect fails and the event stays with the native
    // window.
    if (m_capture && m_capture != hwnd && GetRect(m_capture, &capRect)) {
        // Captured: every mouse message goes to the capturing window, in its coordinates.
        hwnd = m_capture;
        pt = CPoint(screen.x - capRect.left, screen.y - capRect.top);
    }
    return true;
}

void WindowSystem::OnNativeMouseMove(HWND hwnd, CPoint pt)
{
    HWND target = hwnd;
    CPoint screen;
    if (!MouseTarget(target, pt, &screen)) {
        return;
    }
    // Hover follows the native window under the pointer, not the capture target.
    MouseEnters(hwnd);
    if (IsEnabled(target)) {
        PostInput(target, WM_MOUSEMOVE, MouseKeyFlags(), MAKELPARAM(pt.x, pt.y));
    }
}

void WindowSystem::OnNativeMouseButton(HWND hwnd, CPoint pt, MouseButton button, bool down)
{
    HWND target = hwnd;
    CPoint screen;
    if (!MouseTarget(target, pt, &screen)) {
        return;
    }
    // The key table is updated even when the target is disabled, so button state stays right.
    SetKeyDown(ButtonVk(button), down);
    if (!IsEnabled(target)) {
        return;
    }
    bool dbl = false;
    if (down) {
        // Activation messages are sent before the button message is posted, so the window is
        // active when it sees the press.
        if (target != m_active && !IsNoActivate(target)) {
            SetActive(target);
        }
        uint64_t now = Now();
        UINT classStyle = 0;
        {
            std::lock_guard lock(m_lock);
            if (WindowRecord* rec = Find(target)) {
                classStyle = rec->classStyle;
            }
        }
        // wasDouble stops a third quick click becoming another double: down, double, then plain
        // down.
        dbl = (classStyle & CS_DBLCLKS) && m_lastPress.hwnd == target && m_lastPress.button == button
            && !m_lastPress.wasDouble && now - m_lastPress.time <= kDoubleClickMs
            && std::abs(screen.x - m_lastPress.pt.x) <= kDoubleClickDistance
            && std::abs(screen.y - m_lastPress.pt.y) <= kDoubleClickDistance;
        // Every press is recorded, double or not; releases leave the record as it is.
        m_lastPress = LastPress { target, button, now, screen, dbl };
    }
    PostInput(target, ButtonMessage(button, down, dbl), MouseKeyFlags(), MAKELPARAM(pt.x, pt.y));
}

void WindowSystem::OnNativeMouseWheel(HWND hwnd, CPoint pt, int delta)
{
    CRect rect;
    if (!GetRect(hwnd, &rect)) {
        return;
    }
    // Unlike other mouse messages, the wheel lParam carries screen coordinates; wParam packs the
    // key flags low and the delta high.
    CPoint screen(pt.x + rect.left, pt.y + rect.top);
    HWND target = (m_capture && IsWindow(m_capture)) ? m_capture : hwnd;
    if (IsEnabled(target)) {
        PostInput(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(MouseKeyFlags()), delta),
            MAKELPARAM(screen.x, screen.y));
    }
}

void WindowSystem::OnNativeMouseLeave(HWND hwnd)
{
    // A late leave from a window the pointer already left is ignored.
    if (m_mouseWindow == hwnd) {
        MouseEnters(nullptr);
    }
}

void WindowSystem::OnNativeKey(UINT vk, UINT usage, bool down, bool repeat)
{
    SetKeyDown(vk, down);
    // With neither focus nor an active window, the event is dropped after the key table is
    // updated.
    HWND target = m_focus ? m_focus : m_active;
    if (!IsWindow(target) || !IsEnabled(target)) {
        return;
    }
    bool alt = m_keys[VK_MENU];
    UINT msg;
    if (down) {
        msg = (alt || vk == VK_F10) ? WM_SYSKEYDOWN : WM_KEYDOWN;
    } else {
        // SetKeyDown has already cleared Alt on its own release, so VK_MENU is tested directly to
        // make that release a WM_SYSKEYUP.
        msg = (alt || vk == VK_MENU || vk == VK_F10) ? WM_SYSKEYUP : WM_KEYUP;
    }
    // Repeat count 1 in the low bits, the usage code at its shift, bit 29 for Alt, bit 30 for
    // previous-down (repeats and all releases), bit 31 for release; the int32_t cast sign-extends
    // bit 31.
    uint32_t lp = 1u | ((usage & 0xFFu) << KEY_LPARAM_USAGE_SHIFT);
    lp |= alt ? (1u << 29) : 0;
    lp |= (repeat || !down) ? (1u << 30) : 0;
    lp |= down ? 0 : (1u << 31);
    PostInput(target, msg, vk, static_cast<LPARAM>(static_cast<int32_t>(lp)));
}

void WindowSystem::OnNativeText(const std::string& utf8)
{
    HWND target = m_focus ? m_focus : m_active;
    if (!IsWindow(target)) {
        return;
    }
    // Committed text ends an open composition first, so WM_IME_ENDCOMPOSITION is queued before the
    // characters.
    if (m_composing) {
        OnNativeComposition(std::string(), 0);
    }
    // One WM_CHAR per code point; code points above U+FFFF go as one message.
    for (uint32_t cp : CodePoints(utf8)) {
        PostInput(target, WM_CHAR, cp, 1);
    }
}

void WindowSystem::OnNativeComposition(const std::string& utf8, int cursor)
{
    HWND target = m_focus ? m_focus : m_active;
    if (!IsWindow(target)) {
        // With no target the composing flag is dropped without posting an end message.
        m_composing = false;
        return;
    }
    {
        std::lock_guard lock(m_lock);
        // Stored on the record so the window can read it with GetComposition when it handles
        // WM_IME_COMPOSITION.
        if (WindowRecord* rec = Find(target)) {
            rec->composition = utf8;
            rec->compositionCursor = cursor;
        }
    }
    // Non-empty text starts a composition once and updates it each time; empty text ends it, and
    // posts nothing if none was open.
    if (!utf8.empty()) {
        if (!m_composing) {
            m_composing = true;
            PostInput(target, WM_IME_STARTCOMPOSITION, 0, 0);
        }
        PostInput(target, WM_IME_COMPOSITION, 0, 0);
    } else if (m_composing) {
        m_composing = false;
        PostInput(target, WM_IME_ENDCOMPOSITION, 0, 0);
    }
}

void WindowSystem::OnNativeCloseRequest(HWND hwnd)
{
    // Close requests for a disabled window are ignored.
    if (IsWindow(hwnd) && IsEnabled(hwnd)) {
        Post(hwnd, WM_CLOSE, 0, 0);
    }
}

void WindowSystem::OnNativeFocus(HWND hwnd, bool gained)
{
    if (!IsWindow(hwnd)) {
        return;
    }
    if (gained) {
        // A gain clears a pending loss, so focus moving between our windows within one batch does
        // not deactivate.
        m_focusLossPending = false;
        if (m_active != hwnd && !IsNoActivate(hwnd)) {
            SetActive(hwnd);
        }
        return;
    }
    // Menus and drop-downs never hold the native focus themselves, so the loss of focus of
    // any of our windows while one of them is active means the user went elsewhere.
    bool activeIsMenu = (GetLong(m_active, GWL_EXSTYLE) & WS_EX_LUMO_POPUPMENU) != 0;
    // The loss is only acted on in SettleFocus, after the whole batch.
    if (m_active == hwnd || activeIsMenu) {
        m_focusLossPending = true;
    }
}

void WindowSystem::SettleFocus()
{
    if (m_focusLossPending) {
        m_focusLossPending = false;
        SetActive(nullptr);
    }
}

void WindowSystem::OnNativeMoved(HWND hwnd, CPoint topLeft)
{
    CRect rect;
    if (GetRect(hwnd, &rect)) {
        // Only the position changes; the size comes from the record.
        rect.MoveToXY(topLeft.x, topLeft.y);
        ApplyRect(hwnd, rect, true);
    }
}

void WindowSystem::OnNativeResized(HWND hwnd, CSize size)
{
    CRect rect;
    if (GetRect(hwnd, &rect)) {
        ApplyRect(hwnd, CRect(rect.TopLeft(), size), true);
    }
}

void WindowSystem::OnNativeMinimized(HWND hwnd, bool minimized)
{
    CRect rect;
    {
        std::lock_guard lock(m_lock);
        WindowRecord* rec = Find(hwnd);
        // Returns early when the style already matches, so repeated reports send WM_SIZE only once
        // per change.
        if (!rec || ((rec->style & WS_MINIMIZE) != 0) == minimized) {
            return;
        }
        rec->style = minimized ? (rec->style | WS_MINIMIZE) : (rec->style & ~WS_MINIMIZE);
        rect = rec->rect;
    }
    // Minimizing sends a zero size; restoring sends the stored size and then repaints the whole
    // window.
    Send(hwnd, WM_SIZE, minimized ? SIZE_MINIMIZED : SIZE_RESTORED,
        minimized ? 0 : MAKELPARAM(rect.Width(), rect.Height()));
    if (!minimized) {
        Invalidate(hwnd, nullptr);
    }
}

void WindowSystem::OnNativeExposed(HWND hwnd) { Invalidate(hwnd, nullptr); }

void WindowSystem::OnNativeQuit() { PostQuit(0); }

bool WindowSystem::IsNativeDragPoint(HWND hwnd, CPoint pt)
{
    if (!IsWindow(hwnd) || !IsEnabled(hwnd)) {
        return false;
    }
    // While another window holds the mouse (an open drop-down or menu) the press is that
    // window's: under an X pointer grab a press over a drop-down that hangs below this window
    // is reported here, off this window's client, and must not move the window.
    CRect rect;
    if ((m_capture && m_capture != hwnd && IsWindow(m_capture)) || !GetRect(hwnd, &rect)
        || !CRect(0, 0, rect.Width(), rect.Height()).PtInRect(pt)) {
        return false;
    }
    // A nonzero WM_LUMO_DRAGTEST reply means the point starts a drag, and the window is told with
    // WM_LUMO_DRAGSTART before the backend gets true.
    if (Send(hwnd, WM_LUMO_DRAGTEST, 0, MAKELPARAM(pt.x, pt.y)) == 0) {
        return false;
    }
    Send(hwnd, WM_LUMO_DRAGSTART, 0, MAKELPARAM(pt.x, pt.y));
    return true;
}

HWND WindowSystem::SetCapture(HWND hwnd)
{
    HWND old = m_capture;
    // A dead window leaves capture unchanged.
    if (hwnd && !IsWindow(hwnd)) {
        return old;
    }
    m_capture = hwnd;
    m_backend->SetMouseCapture(hwnd != nullptr);
    if (old && old != hwnd) {
        // Setting the same window again sends nothing; otherwise the old window learns the new
        // holder through lParam.
        Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    return old;
}

bool WindowSystem::ReleaseCapture()
{
    HWND old = m_capture;
    if (!old) {
        return true;
    }
    m_capture = nullptr;
    m_backend->SetMouseCapture(false);
    Send(old, WM_CAPTURECHANGED, 0, 0);
    // Completes a leave that MouseEnters held back while this window had capture.
    if (m_mouseWindow != old) {
        PostLeaveIfTracked(old);
    }
    return true;
}

// m_capture may still hold a destroyed handle, so the getters filter with IsWindow.
HWND WindowSystem::GetCapture() { return IsWindow(m_capture) ? m_capture : nullptr; }

HWND WindowSystem::SetActive(HWND hwnd)
{
    if (hwnd == m_active) {
        return hwnd;
    }
    if (hwnd && (!IsWindow(hwnd) || IsNoActivate(hwnd))) {
        return m_active;
    }
    HWND old = m_active;
    m_active = hwnd;
    // Activation moves focus to the same window as well.
    m_focus = hwnd;
    // The old window gets all its deactivation messages first; if a procedure changes m_active
    // meanwhile, the m_active check skips activating hwnd.
    if (IsWindow(old)) {
        Send(old, WM_NCACTIVATE, 0, 0);
        Send(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
        Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    if (hwnd && m_active == hwnd) {
        Send(hwnd, WM_NCACTIVATE, 1, 0);
        Send(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
        Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return IsWindow(old) ? old : nullptr;
}

HWND WindowSystem::GetActive() { return IsWindow(m_active) ? m_active : nullptr; }

HWND WindowSystem::SetFocus(HWND hwnd)
{
    HWND old = GetFocus();
    // Focus only changes through activation; a null hwnd changes nothing.
    if (hwnd && hwnd != m_active) {
        SetActive(hwnd);
    }
    return old;
}

HWND WindowSystem::GetFocus() { return IsWindow(m_focus) ? m_focus : nullptr; }

bool WindowSystem::SetForeground(HWND hwnd)
{
    if (!IsWindow(hwnd)) {
        return false;
    }
    // The native window is raised before activation messages go out.
    m_backend->RaiseNativeWindow(hwnd);
    SetActive(hwnd);
    return true;
}

void WindowSystem::AfterHideOrDestroy(HWND hwnd, HWND owner)
{
    if (m_capture == hwnd) {
        ReleaseCapture();
    }
    if (m_active == hwnd) {
        // Activation goes back to the owner, as closing a popup returns to its window.
        HWND next = (IsVisible(owner) && IsEnabled(owner)) ? owner : nullptr;
        SetActive(next);
    }
    if (m_focus == hwnd) {
        m_focus = m_active;
    }
}

HCURSOR WindowSystem::SetCursor(HCURSOR cursor)
{
    HCURSOR old = m_cursor;
    // A null cursor is ignored and an unchanged one is not passed to the backend; the previous
    // cursor is returned either way.
    if (cursor != 0 && cursor != m_cursor) {
        m_cursor = cursor;
        m_backend->SetNativeCursor(cursor);
    }
    return old;
}

CPoint WindowSystem::GetCursorPos()
{
    // Other threads, and headless mode, get the last position stamped by mouse events.
    if (!m_headless && IsUiThread()) {
        CPoint p = m_backend->GetGlobalCursorPos();
        m_cursorX = p.x;
        m_cursorY = p.y;
    }
    return CursorPoint();
}

bool WindowSystem::TrackMouse(TRACKMOUSEEVENT* tme)
{
    if (!tme || !IsWindow(tme->hwndTrack)) {
        return false;
    }
    bool leaveNow = false;
    {
        std::lock_guard lock(m_lock);
        WindowRecord* rec = Find(tme->hwndTrack);
        if (tme->dwFlags & TME_CANCEL) {
            // Cancel with TME_LEAVE clears tracking; cancel without it keeps the flag.
            rec->trackLeave = rec->trackLeave && !(tme->dwFlags & TME_LEAVE);
            return true;
        }
        if (tme->dwFlags & TME_LEAVE) {
            rec->trackLeave = true;
            // When the pointer is not over the window and it lacks capture, the leave is posted at
            // once instead of waited for.
            if (m_mouseWindow != tme->hwndTrack && m_capture != tme->hwndTrack) {
                rec->trackLeave = false;
                leaveNow = true;
            }
        }
    }
    // FIXME: TME_HOVER is accepted but WM_MOUSEHOVER is never generated; nothing uses it.
    if (leaveNow) {
        PostInput(tme->hwndTrack, WM_MOUSELEAVE, 0, 0);
    }
    return true;
}

void WindowSystem::StartTextInput(HWND hwnd, const CRect& caret)
{
    if (!IsWindow(hwnd)) {
        return;
    }
    m_textInputWindow = hwnd;
    m_backend->StartTextInput(hwnd, caret);
}

void WindowSystem::StopTextInput()
{
    // Ends an open composition first, so the window gets its end message.
    if (m_composing) {
        OnNativeComposition(std::string(), 0);
    }
    m_textInputWindow = nullptr;
    m_backend->StopTextInput();
}

std::string WindowSystem::GetComposition(HWND hwnd, int* cursor)
{
    std::lock_guard lock(m_lock);
    WindowRecord* rec = Find(hwnd);
    // Unknown windows give an empty string and leave cursor untouched; cursor may be null.
    if (!rec) {
        return std::string();
    }
    if (cursor) {
        *cursor = rec->compositionCursor;
    }
    return rec->composition;
}

} // namespace lumo
