/*
 * Implements a dialog window on top of MWindow whose controls live in the paint manager m_pm.
 * Window messages handed to OnWindowMessage go to the hooks first through DispatchHooks. The drop
 * shadow is then repositioned on move, size and show, and the paint manager may answer. Anything
 * left goes to the previous window procedure. OnInitDialog binds the paint manager and calls
 * InitUI, and OnSize calls UISize; derived dialogs override both. DoOK, DoCancel, DoYes and DoNo
 * post a private close message that becomes a WM_CLOSE carrying the button id. The balloon and the
 * shadow window are made on demand and owned here.
 */
#include "lumoui/MDialog.h"
#include "core/MAirBladder.h"
#include "core/MShadow.h"
#include "lumoui/MControl.h"

namespace lumo {

namespace {

// Unpacks signed client coordinates, so points left of or above the client area stay negative.
CPoint PointOf(LPARAM lp) { return CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); }

// Caption and sizing frame off; clip siblings and children on.
constexpr DWORD kStyleKeepMask = 0xFF3BFFFF;
constexpr DWORD kStyleAdd = 0x06000008;

constexpr int kMessageWidth = 200;

} // namespace

MDialog::MDialog() = default;

MDialog::~MDialog()
{
    // The window goes first, while the paint manager and the popups still exist.
    DestroyDetached();
    // DestroyDetached unbinds the window before destroying it, so WndProc never reaches
    // OnDestroyMessage on that path; the paint manager's data is therefore released here
    // explicitly.
    m_pm.DestroyData();
}

LRESULT MDialog::OnBaseMessage(UINT controlID, UINT code, WPARAM wParam, LPARAM lParam)
{
    return OnMessage(controlID, code, wParam, lParam);
}

LRESULT MDialog::OnControlUpdate(CRect rect, bool full, MControl* control)
{
    return m_pm.OnControlUpdate(rect, full, control);
}

// Hooks see the message before the paint manager does, and their return values are dropped, so a
// hook can observe or add to the handling but never stop it. Numbers from WM_MOUSEMOVE to
// WM_RBUTTONDBLCLK go to DispatchMouseHooks and skip the switch.
void MDialog::DispatchHooks(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg >= WM_MOUSEMOVE && msg <= WM_RBUTTONDBLCLK) {
        DispatchMouseHooks(msg, wParam, lParam);
        return;
    }
    switch (msg) {
    case WM_CREATE:
        OnCreate(reinterpret_cast<CREATESTRUCT*>(lParam));
        break;
    case WM_DESTROY:
        OnDestroy();
        break;
    case WM_SIZE:
        // The new client width and height arrive in the low and high words of lParam; OnSize
        // rereads the client rect anyway.
        OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)));
        break;
    case WM_PAINT:
        OnPaint();
        break;
    case WM_CLOSE:
        OnClose();
        break;
    case WM_WINDOWPOSCHANGING:
        OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_WINDOWPOSCHANGED:
        OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_NCACTIVATE:
        OnNcActivate(wParam != 0);
        break;
    case WM_TIMER:
        OnTimer(static_cast<UINT>(wParam));
        break;
    case WM_MOUSEHOVER:
        OnMouseHover(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        break;
    default:
        break;
    }
}

// Coordinates are client-relative and taken signed from lParam; wParam carries the key and button
// flags. A number in the mouse range that is not listed gets no hook.
void MDialog::DispatchMouseHooks(UINT msg, WPARAM wParam, LPARAM lParam)
{
    UINT flags = static_cast<UINT>(wParam);
    CPoint pt = PointOf(lParam);
    switch (msg) {
    case WM_MOUSEMOVE:
        OnMouseMove(flags, pt.x, pt.y);
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown(flags, pt.x, pt.y);
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(flags, pt.x, pt.y);
        break;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(flags, pt.x, pt.y);
        break;
    case WM_RBUTTONDOWN:
        OnRButtonDown(flags, pt.x, pt.y);
        break;
    case WM_RBUTTONUP:
        OnRButtonUp(flags, pt.x, pt.y);
        break;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(flags, pt.x, pt.y);
        break;
    default:
        break;
    }
}

LRESULT MDialog::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    DispatchHooks(msg, wParam, lParam);
    // The shadow follows this window's place and visibility, so it is refreshed after the hooks
    // have run for the same message.
    if (m_shadow && (msg == WM_MOVE || msg == WM_SIZE || msg == WM_SHOWWINDOW)) {
        m_shadow->Update();
    }
    // Reporting the background as erased keeps the default procedure from filling it; all drawing
    // comes from the paint manager.
    if (msg == WM_ERASEBKGND) {
        return 1;
    }
    // Turned into a posted WM_CLOSE with the same wParam; see OnUserCloseWindow.
    if (msg == WM_USER_CLOSE) {
        return OnUserCloseWindow(wParam, lParam);
    }
    // A zero answer counts as unhandled, so such a message still reaches the previous window
    // procedure.
    if (LRESULT result = m_pm.OnWindowMessage(msg, wParam, lParam)) {
        return result;
    }
    return m_prevProc(m_hWnd, msg, wParam, lParam);
}

bool MDialog::PreTranslateMessage(MSG* msg) { return m_pm.PreTranslateMessage(msg); }

// The paint manager is bound before InitUI, so controls that InitUI creates find a window and an
// initialized manager. MWindow::Create calls this right after the window exists.
bool MDialog::OnInitDialog()
{
    m_pm.Init(m_hWnd, this);
    GetClientRect(&m_client);
    InitUI(m_client);
    return true;
}

// Reached from WndProc at WM_NCDESTROY after m_hWnd has been cleared, which is why the argument is
// compared with the handle the paint manager holds.
void MDialog::OnDestroyMessage(HWND hwnd)
{
    if (hwnd == m_pm.GetHWND()) {
        m_pm.DestroyData();
    }
    PostNcDestroy();
}

// Returns the screen point under the control's bottom edge: type 1 takes its middle, 2 its right
// edge, anything else its left edge. For a control at (10,20)-(110,50) and type 1, the client
// point is (60,50) before conversion. A null control gives (0,0), which SetAirBladderMsg rejects.
CPoint MDialog::GetAirBladderPoint(MControl* control, UINT type)
{
    if (!control) {
        return CPoint(0, 0);
    }
    CRect r = control->GetRect();
    int x = type == 1 ? r.left + r.Width() / 2 : type == 2 ? r.right : r.left;
    CPoint pt(x, r.bottom);
    ClientToScreen(&pt);
    return pt;
}

void MDialog::OnMinimize() { ShowWindow(SW_MINIMIZE); }
// Toggles: a zoomed window is restored, any other is maximized.
void MDialog::OnMaximize() { ShowWindow(::lumo::IsZoomed(m_hWnd) ? SW_RESTORE : SW_MAXIMIZE); }
void MDialog::InitUI(CRect) { }
void MDialog::UISize(CRect) { }
LRESULT MDialog::OnMessage(UINT, UINT, WPARAM, LPARAM) { return 0; }

// The wParam travels unchanged into the posted WM_CLOSE, where MWindow::ShowModal reads it as the
// modal result, so DoOK ends ShowModal with IDOK.
LRESULT MDialog::OnUserCloseWindow(WPARAM wParam, LPARAM lParam)
{
    PostMessageW(WM_CLOSE, wParam, lParam);
    return 1;
}

// Runs from the WM_CREATE hook, before OnInitDialog. The style is rewritten with fixed masks, and
// DispatchHooks ignores the returned value.
bool MDialog::OnCreate(CREATESTRUCT*)
{
    DWORD style = GetStyle();
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<intptr_t>((style & kStyleKeepMask) | kStyleAdd));
    return true;
}

bool MDialog::OnSize(UINT type, int, int)
{
    // While minimized the client rect is not passed on, so UISize only sees real sizes.
    if (type == SIZE_MINIMIZED) {
        return true;
    }
    // Any alpha below full or any colour key other than 0xFFFFFF needs the layered style; it is
    // only added here, never removed.
    if (m_windowAlpha != 255 || m_transparentKey != 0xFFFFFF) {
        ModifyExStyle(0, WS_EX_LAYERED);
    }
    GetClientRect(&m_client);
    // Sizes of 0 or 1 pixel are skipped, so layout code never gets an empty or degenerate rect.
    if (m_client.Width() > 1 && m_client.Height() > 1) {
        UISize(m_client);
    }
    InvalidateRect(nullptr, false);
    return true;
}

LRESULT MDialog::OnMouseMove(UINT, int, int) { return 0; }
LRESULT MDialog::OnMouseLeave() { return 0; }
LRESULT MDialog::OnMouseHover(UINT, int, int) { return 0; }
LRESULT MDialog::OnMouseWheel(UINT, int, int, int) { return 0; }
LRESULT MDialog::OnLButtonDown(UINT, int, int) { return 0; }
LRESULT MDialog::OnLButtonUp(UINT, int, int) { return 0; }
LRESULT MDialog::OnLButtonDblClk(UINT, int, int) { return 0; }
LRESULT MDialog::OnRButtonDown(UINT, int, int) { return 0; }
LRESULT MDialog::OnRButtonUp(UINT, int, int) { return 0; }
LRESULT MDialog::OnRButtonDblClk(UINT, int, int) { return 0; }
LRESULT MDialog::OnKeyDown(UINT, UINT, UINT) { return 0; }
LRESULT MDialog::OnNcHitTest(CPoint) { return 0; }
LRESULT MDialog::OnGetMinMaxInfo(MINMAXINFO*) { return 0; }
LRESULT MDialog::OnNcCalcSize(bool, void*) { return 0; }
LRESULT MDialog::OnNcActivate(bool) { return 0; }
LRESULT MDialog::OnWindowPosChanging(WINDOWPOS*) { return 1; }
LRESULT MDialog::OnWindowPosChanged(WINDOWPOS*) { return 1; }
LRESULT MDialog::OnPaint() { return 0; }
void MDialog::OnTimer(UINT) { }
LRESULT MDialog::OnNcPaint() { return 0; }
LRESULT MDialog::OnClose() { return 1; }
LRESULT MDialog::OnDestroy() { return 0; }
LRESULT MDialog::PostNcDestroy() { return 0; }

// Controls made here go into the paint manager's control layer (kind 1), and areas from CreateArea
// go into the area layer (kind 0). The last two numbers pass unchanged to the factory. Null comes
// back when nothing can be built.
MControl* MDialog::CreateControl(const char* className, UINT id, CRect rect, const char* title, int a, int b)
{
    return m_pm.CreateControl(1, this, className, id, rect, title, a, b);
}

MControl* MDialog::CreateArea(const char* className, UINT id, CRect rect, const char* title, int a, int b)
{
    return m_pm.CreateControl(0, this, className, id, rect, title, a, b);
}

// Posting defers the close until the current handler returns; without a window the call does
// nothing.
void MDialog::DoOK()
{
    if (GetSafeHwnd()) {
        PostMessageW(WM_USER_CLOSE, IDOK, 0);
    }
}

void MDialog::DoCancel()
{
    if (GetSafeHwnd()) {
        PostMessageW(WM_USER_CLOSE, IDCANCEL, 0);
    }
}

// Closing counts as cancelling, so a modal loop ends with IDCANCEL.
void MDialog::DoClose() { DoCancel(); }

void MDialog::DoYes()
{
    if (GetSafeHwnd()) {
        PostMessageW(WM_USER_CLOSE, IDYES, 0);
    }
}

void MDialog::DoNo()
{
    if (GetSafeHwnd()) {
        PostMessageW(WM_USER_CLOSE, IDNO, 0);
    }
}

// Keeps the id of the paint manager's animation timer; a second call replaces the first timer.
UINT MDialog::SetMTimer(UINT periodMs)
{
    m_mTimerId = m_pm.SetMTimer(periodMs);
    return m_mTimerId;
}

// Fails for an anchor with a zero coordinate, which includes what GetAirBladderPoint returns for a
// null control, or when there is no window. The balloon is made once and reused. If its window
// cannot be created it is dropped, so the next call tries again. SW_SHOWNA shows it without taking
// activation.
bool MDialog::SetAirBladderMsg(const std::string& text, CPoint anchor, AIRBLADDER_TYPE type)
{
    if (anchor.x == 0 || anchor.y == 0 || !GetSafeHwnd()) {
        return false;
    }
    if (!m_balloon) {
        m_balloon = std::make_unique<MAirBladder>(this);
        if (!m_balloon->CreateBalloon(m_hWnd)) {
            m_balloon.reset();
            return false;
        }
    }
    m_balloon->SetAirBladderMsg(text, anchor.x, anchor.y, type, 3);
    m_balloon->ShowWindow(SW_SHOWNA);
    return true;
}

// An empty box picks a default strip 200 pixels wide and 58 tall, centred, ending 2 pixels above
// the client bottom and moved down by m_messageOffset. For a client of (0,0)-(600,400) and offset
// 0 the box is (200,340)-(400,398).
void MDialog::SetMessage(const std::string& text, CRect box, MsgLevel level)
{
    if (box.IsRectEmpty()) {
        int left = m_client.left + (m_client.Width() - kMessageWidth) / 2;
        box = CRect(left, m_client.bottom - 60 + m_messageOffset, left + kMessageWidth,
            m_client.bottom - 2 + m_messageOffset);
    }
    m_pm.SetMessage(text, box, level);
}

void MDialog::SetProgress(int progress, const std::string& text, CRect box) { m_pm.SetProgress(progress, text, box); }

// Needs a window. The shadow object is kept across calls, and MShadow::Create returns true at once
// if its window already exists.
bool MDialog::CreateShadow()
{
    if (!GetSafeHwnd()) {
        return false;
    }
    if (!m_shadow) {
        m_shadow = std::make_unique<MShadow>();
    }
    return m_shadow->Create(m_hWnd);
}

// The shadow setters do nothing until CreateShadow has run.
void MDialog::SetSize(int size)
{
    if (m_shadow) {
        m_shadow->SetSize(size);
    }
}

void MDialog::SetSharpness(int sharpness)
{
    if (m_shadow) {
        m_shadow->SetSharpness(sharpness);
    }
}

void MDialog::SetDarkness(int darkness)
{
    if (m_shadow) {
        m_shadow->SetDarkness(darkness);
    }
}

void MDialog::SetPosition(int x, int y)
{
    if (m_shadow) {
        m_shadow->SetPosition(x, y);
    }
}

void MDialog::SetShadowColor(COLORREF color)
{
    if (m_shadow) {
        m_shadow->SetColor(color);
    }
}

// False without a shadow or when the picture cannot be loaded.
bool MDialog::SetShadowImage(const std::string& fileName, int edge) { return m_shadow && m_shadow->SetImage(fileName, edge); }

void MDialog::SetShadowShow(bool show)
{
    if (m_shadow) {
        m_shadow->ShowShadow(show);
    }
}

} // namespace lumo
