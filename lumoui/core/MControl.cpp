/*
 * Base of a control tree in which each control owns two child lists under separate mutexes: an
 * area layer drawn beneath it and a control layer drawn over it that also receives mouse and key
 * routing. Mouse events descend to children, and m_childUnderMouse remembers which child took the
 * last move or press so releases and right clicks go straight to it. A handler may delete the
 * control it runs in, so routing holds weak copies of m_life and snapshots of child life tokens
 * and stops once they expire. Redraws and notifications climb through the parent; DeleteDetached
 * removes children.
 */
#include "lumoui/MControl.h"
#include "lumoui/ControlFactory.h"
#include "lumoui/MRender.h"
#include "lumoui/Messages.h"
#include "lumoui/PaintManager.h"
#include "lumoui/WindowApi.h"

#include <algorithm>
#include <cstring>

namespace lumo {

// m_response gates every mouse and key handler below: with it false, neither this control nor
// anything under it gets input.
MControl::MControl(MObject* parent, UINT id, CRect rect, bool visible, bool enabled, bool response)
    : m_parent(parent)
    , m_id(id)
    , m_rect(rect)
    , m_visible(visible)
    , m_enabled(enabled)
    , m_response(response)
{
}

MControl::~MControl()
{
    // Routing that is still on the stack for this control sees it gone from here on.
    m_life.reset();
    // Children are deleted with parts included; the manager then forgets this control, a step
    // skipped once Abandon has cleared m_manager.
    DeleteChildren(false);
    if (m_manager) {
        m_manager->ForgetControl(this, false);
    }
}

LRESULT MControl::OnBaseMessage(UINT controlID, UINT code, WPARAM wParam, LPARAM lParam)
{
    // Notifications bubble up one parent at a time; a control without a parent answers 0.
    return m_parent ? m_parent->OnBaseMessage(controlID, code, wParam, lParam) : 0;
}

LRESULT MControl::OnControlUpdate(CRect rect, bool full, MControl* control)
{
    return m_parent ? m_parent->OnControlUpdate(rect, full, control) : 0;
}

// Hooks -----------------------------------------------------------------------------------------

void MControl::InitControl(PaintManager*) { }

// A hidden control is never hit, whatever its rect.
bool MControl::PtInRect(CPoint pt) const { return IsVisible() && m_rect.PtInRect(pt); }

bool MControl::DrawSubControls(HDC& hdc, CRect clip)
{
    std::lock_guard lock(m_controlLock);
    // Children draw in list order, so a later child paints over an earlier one; hidden ones are
    // skipped.
    for (size_t i = 0; i < m_controlLayer.size(); ++i) {
        MControl* child = m_controlLayer[i];
        if (child->IsVisible()) {
            child->Draw(hdc, clip);
        }
    }
    return true;
}

bool MControl::GetDrawnChildren(std::vector<MControl*>& children) const
{
    children = GetControls();
    return true;
}

bool MControl::IsDraw(CPoint) { return false; }

void MControl::SetUpdate(bool update, DWORD backColour)
{
    m_update = update;
    std::lock_guard lock(m_controlLock);
    // The flag goes to every control-layer child overlapping this rect, and on through their own
    // children.
    for (MControl* child : m_controlLayer) {
        if (child->GetRect().Intersects(m_rect)) {
            child->SetUpdate(update, backColour);
        }
    }
}

bool MControl::SetControlFocus(bool focus)
{
    // Losing focus clears it from every child and, through them, the whole subtree; gaining focus
    // marks only this control. The result is always false.
    m_focused = focus;
    if (!focus) {
        std::lock_guard lock(m_controlLock);
        for (MControl* child : m_controlLayer) {
            child->SetControlFocus(false);
        }
    }
    return false;
}

void MControl::InitUI(CRect) { }
bool MControl::OnMousePointChange(CPoint&) { return false; }
bool MControl::OnCheckMouseResponse(UINT, CPoint) { return false; }
LRESULT MControl::OnWindowMessage(UINT, WPARAM, LPARAM) { return 0; }
LRESULT MControl::OnMessage(UINT, UINT, WPARAM, LPARAM) { return 0; }
void MControl::SetControlRect(CRect rect) { m_rect = rect; }
void MControl::SetControlVisible(bool visible)
{
    m_visible = visible;
    // Animated controls shown now (this one or any inside it) want their ticks.
    if (visible) {
        WakeTicks();
    }
}
void MControl::SetControlWndVisible(bool) { }
void MControl::SetControlEnabled(bool enabled) { m_enabled = enabled; }
bool MControl::OnControlTimer() { return false; }
// The timer ID is ignored; any native timer runs a full tick of this control and its children.
bool MControl::OnNativeTimer(UINT) { return OnTimer(); }
MImagePtr MControl::GetControlDropBitmap() { return nullptr; }
bool MControl::OnControlMouseMove(UINT, CPoint) { return false; }

bool MControl::OnControlSetCursor(UINT, CPoint pt)
{
    // The cursor applies only when one is set and the point lies inside the rect.
    if (m_cursor && m_rect.PtInRect(pt)) {
        ::lumo::SetCursor(m_cursor);
        return true;
    }
    return false;
}

bool MControl::OnControlLButtonDown(UINT, CPoint) { return false; }
bool MControl::OnControlLButtonUp(UINT, CPoint) { return false; }
bool MControl::OnControlLButtonDblClk(UINT, CPoint) { return false; }
bool MControl::OnControlScroll(bool, UINT, CPoint) { return false; }
bool MControl::OnControlRButtonDown(UINT, CPoint) { return false; }
bool MControl::OnControlRButtonUp(UINT, CPoint) { return false; }
bool MControl::OnControlRButtonDblClk(UINT, CPoint) { return false; }

bool MControl::OnControlKeyDown(UINT vk, UINT, UINT flags)
{
    // A hot key matches only when one is set (non-zero) and both the key and the flags equal the
    // stored ones exactly.
    return m_hotKey != 0 && vk == m_hotKey && flags == m_hotKeyFlags;
}

void MControl::OnPositionChange() { }

void MControl::InvalidateRect(const CRect*, bool erase)
{
    if (m_manager) {
        // The whole control rect is invalidated; the rect argument is not used.
        m_manager->InvalidateRect(m_rect, erase);
    }
}

CRect MControl::MapChildRect(const MControl*, CRect rect) const { return rect; }

// Routing ---------------------------------------------------------------------------------------

CPoint MControl::ChildPoint(const MControl* child, CPoint outer, CPoint inner) const
{
    // A container's own scroll bars (IDs 1 and 2) live outside its scrolled content.
    UINT id = child->GetControlID();
    // Every other child gets the point as adjusted by this control's OnMousePointChange.
    return (id == 1 || id == 2) ? outer : inner;
}

// OnCheckMouseResponse returning true refuses the point even inside the rect.
bool MControl::AcceptsPoint(UINT flags, CPoint pt) { return PtInRect(pt) && !OnCheckMouseResponse(flags, pt); }

std::vector<MControl::LiveChild> MControl::LiveChildren() const
{
    std::lock_guard lock(m_controlLock);
    std::vector<LiveChild> children;
    children.reserve(m_controlLayer.size());
    for (MControl* child : m_controlLayer) {
        children.push_back(LiveChild { child, child->GetLifeToken() });
    }
    return children;
}

bool MControl::Draw(HDC& hdc, CRect clip)
{
    CRect both;
    // Nothing draws unless the control is visible and its rect meets the clip.
    if (!IsVisible() || !both.IntersectRect(m_rect, clip)) {
        return false;
    }
    {
        // Area children draw first, so they lie under this control's own drawing and under the
        // control layer; each is drawn only if it overlaps this rect.
        std::lock_guard lock(m_areaLock);
        for (size_t i = 0; i < m_areaLayer.size(); ++i) {
            MControl* child = m_areaLayer[i];
            if (child->GetRect().Intersects(m_rect)) {
                child->Draw(hdc, clip);
            }
        }
    }
    DrawControl(hdc, clip);
    DrawSubControls(hdc, clip);
    return true;
}

bool MControl::OnMouseMove(UINT flags, CPoint pt)
{
    if (!IsVisible() || !m_response) {
        return false;
    }
    CPoint inner = pt;
    OnMousePointChange(inner);
    // The child from the previous move keeps receiving moves while it still accepts the point, or
    // while a press that began inside this control is held, even after the pointer leaves it.
    MControl* under = m_childUnderMouse;
    if (under) {
        CPoint cp = ChildPoint(under, pt, inner);
        if (m_pressedInside || under->AcceptsPoint(flags, cp)) {
            under->OnMouseMove(flags, cp);
            return true;
        }
    }
    m_childUnderMouse = nullptr;
    bool inside = AcceptsPoint(flags, pt);
    // The tooltip is handed over once per entry: while the manager already holds this ID it is not
    // set again on every move.
    if (inside && !m_tooltip.empty() && m_manager && m_manager->GetTooltipCtrlID() != m_id) {
        m_manager->SetTooltip(m_tooltip, m_rect);
        m_manager->SetTooltipCtrlID(m_id);
    }
    std::weak_ptr<void> alive = m_life;
    OnControlSetCursor(flags, pt);
    bool handled = OnControlMouseMove(flags, pt);
    // If the handler deleted this control, none of its members is touched again.
    if (alive.expired()) {
        return true;
    }
    if (m_trackLeave) {
        m_mouseOutside = !m_rect.PtInRect(pt);
    }
    // During a held press no new child is chosen. Otherwise every live child sees the move, so one
    // the pointer just left can react, and the last one that took it and contains the point
    // becomes the remembered child.
    if (!m_pressedInside) {
        for (const LiveChild& child : LiveChildren()) {
            if (child.life.expired()) {
                continue;
            }
            CPoint cp = ChildPoint(child.control, pt, inner);
            bool took = child.control->OnMouseMove(flags, cp);
            if (alive.expired()) {
                return true;
            }
            if (took && !child.life.expired() && child.control->PtInRect(cp)) {
                m_childUnderMouse = child.control;
            }
        }
    }
    // True when this control, the previously remembered child or a newly found one handled the
    // move.
    return handled || under != nullptr || m_childUnderMouse != nullptr;
}

bool MControl::OnLButtonDown(UINT flags, CPoint pt)
{
    if (!IsVisible() || !m_response) {
        return false;
    }
    CPoint inner = pt;
    OnMousePointChange(inner);
    // A press inside this control makes the next moves stick to the child chosen here until the
    // button is released.
    m_pressedInside = m_rect.PtInRect(pt);
    MControl* hit = nullptr;
    {
        std::lock_guard lock(m_controlLock);
        // The last matching child wins, which is the topmost one, since later children draw over
        // earlier ones.
        for (MControl* child : m_controlLayer) {
            CPoint cp = ChildPoint(child, pt, inner);
            if (child->PtInRect(cp) && child->IsVisible() && child->IsEnabled() && child->GetRresponse()) {
                hit = child;
            }
        }
    }
    m_childUnderMouse = hit;
    // The child alone handles the press; this control then neither takes focus nor runs its own
    // handler.
    if (hit) {
        return hit->OnLButtonDown(flags, ChildPoint(hit, pt, inner));
    }
    std::weak_ptr<void> alive = m_life;
    if (m_manager) {
        // The control losing the focus may end an edit, whose handler can delete this one.
        m_manager->SetFocusControl(this);
    }
    return !alive.expired() && OnControlLButtonDown(flags, pt);
}

bool MControl::OnLButtonUp(UINT flags, CPoint pt)
{
    if (!IsVisible() || !m_response) {
        return false;
    }
    CPoint inner = pt;
    OnMousePointChange(inner);
    // Everything is read and cleared before the handler runs: a click handler may delete
    // this control or its owner, and nothing of either is touched after it.
    MControl* child = m_childUnderMouse;
    m_pressedInside = false;
    // The release goes to the child chosen at press or move time, even if the pointer has left it.
    return child ? child->OnLButtonUp(flags, ChildPoint(child, pt, inner)) : OnControlLButtonUp(flags, pt);
}

bool MControl::OnLButtonDblClk(UINT flags, CPoint pt)
{
    if (!IsVisible() || !m_response) {
        return false;
    }
    CPoint inner = pt;
    OnMousePointChange(inner);
    if (MControl* child = m_childUnderMouse) {
        // A child without double clicks sees exactly one more press, never two.
        CPoint cp = ChildPoint(child, pt, inner);
        return child->GetDblClk() ? child->OnLButtonDblClk(flags, cp) : child->OnLButtonDown(flags, cp);
    }
    // A control without double clicks treats the second click as one more press.
    if (!m_dblClk) {
        return OnLButtonDown(flags, pt);
    }
    if (m_dblClkNotify && m_rect.PtInRect(pt)) {
        std::weak_ptr<void> alive = m_life;
        CPoint click = pt;
        // The parent receives a pointer to a local copy of the point, valid only during the call.
        SendMessageW(NOTIFY_DBLCLK, flags, reinterpret_cast<LPARAM>(&click));
        if (alive.expired()) {
            return true;
        }
    }
    return OnControlLButtonDblClk(flags, pt);
}

bool MControl::OnRButtonDown(UINT flags, CPoint pt)
{
    if (!IsVisible() || !m_response) {
        return false;
    }
    CPoint inner = pt;
    OnMousePointChange(inner);
    // Right-button events are not hit-tested: they go to the remembered child or, without one, to
    // this control's own handler.
    return m_childUnderMouse
        ? m_childUnderMouse->OnRButtonDown(flags, ChildPoint(m_childUnderMouse, pt, inner))
        : OnControlRButtonDown(flags, pt);
}

bool MControl::OnRButtonUp(UINT flags, CPoint pt)
{
    if (!IsVisible() || !m_response) {
        return false;
    }
    CPoint inner = pt;
    OnMousePointChange(inner);
    return m_childUnderMouse ? m_childUnderMouse->OnRButtonUp(flags, ChildPoint(m_childUnderMouse, pt, inner))
                             : OnControlRButtonUp(flags, pt);
}

bool MControl::OnRButtonDblClk(UINT flags, CPoint pt)
{
    if (!IsVisible() || !m_response) {
        return false;
    }
    CPoint inner = pt;
    OnMousePointChange(inner);
    return m_childUnderMouse
        ? m_childUnderMouse->OnRButtonDblClk(flags, ChildPoint(m_childUnderMouse, pt, inner))
        : OnControlRButtonDblClk(flags, pt);
}

bool MControl::OnScroll(bool vertical, UINT down, CPoint pt)
{
    // Scrolling also needs the control to be enabled.
    if (!IsVisible() || !m_response || !IsEnabled()) {
        return false;
    }
    CPoint inner = pt;
    OnMousePointChange(inner);
    std::weak_ptr<void> alive = m_life;
    // Order: the remembered child, then this control if the point is inside, then each live child
    // containing the point; the first to return true ends the search.
    if (MControl* under = m_childUnderMouse) {
        CPoint cp = ChildPoint(under, pt, inner);
        if (under->AcceptsPoint(0, cp) && under->OnScroll(vertical, down, cp)) {
            return true;
        }
        if (alive.expired()) {
            return false;
        }
    }
    if (m_rect.PtInRect(pt) && OnControlScroll(vertical, down, pt)) {
        return true;
    }
    for (const LiveChild& child : LiveChildren()) {
        // Once this control is deleted by a child's handler, the scroll counts as handled and the
        // walk stops.
        if (alive.expired()) {
            return true;
        }
        if (child.life.expired()) {
            continue;
        }
        CPoint cp = ChildPoint(child.control, pt, inner);
        if (child.control->PtInRect(cp) && child.control->OnScroll(vertical, down, cp)) {
            return true;
        }
    }
    return false;
}

MControl* MControl::FocusedChild() const
{
    std::lock_guard lock(m_controlLock);
    for (MControl* child : m_controlLayer) {
        if (child->IsFocused()) {
            return child;
        }
    }
    return nullptr;
}

bool MControl::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    if (!IsVisible() || !m_response) {
        return false;
    }
    // A key may close the dialog (Enter, Escape) and so delete this control on the way.
    std::weak_ptr<void> alive = m_life;
    bool handled = false;
    // A focused child gets the key exclusively; the child under the mouse and this control's own
    // handler are not asked.
    if (MControl* focused = FocusedChild()) {
        handled = focused->OnKeyDown(vk, repeat, flags);
    } else {
        // The child under the mouse is asked first, and only once.
        MControl* asked = m_childUnderMouse;
        if (asked) {
            handled = asked->OnKeyDown(vk, repeat, flags);
        }
        if (!handled && !alive.expired()) {
            handled = OnControlKeyDown(vk, repeat, flags);
        }
        if (!handled && !alive.expired()) {
            // Remaining live children are asked in order until one handles the key, skipping the
            // one already asked.
            for (const LiveChild& child : LiveChildren()) {
                if (alive.expired() || handled) {
                    break;
                }
                if (!child.life.expired() && child.control != asked) {
                    handled = child.control->OnKeyDown(vk, repeat, flags);
                }
            }
        }
    }
    // The key notification goes out whether or not anything handled the key, as long as this
    // control still exists.
    if (!alive.expired() && m_keyNotify) {
        SendMessageW(NOTIFY_KEYDOWN, vk, static_cast<LPARAM>(flags));
    }
    return handled;
}

bool MControl::OnTimer()
{
    bool result = OnControlTimer();
    std::lock_guard lock(m_controlLock);
    for (size_t i = 0; i < m_controlLayer.size(); ++i) {
        MControl* child = m_controlLayer[i];
        if (child->IsRunTimer() && child->IsVisible()) {
            // The child is called before result is read, so every eligible child ticks even after
            // one has returned true.
            result = child->OnTimer() || result;
        }
    }
    return result;
}

// Geometry and state ------------------------------------------------------------------------------

void MControl::SetRect(CRect rect)
{
    // The old and new rects are joined so both the vacated and the newly covered area repaint:
    // moving (0,0,10,10) to (5,0,15,10) updates (0,0,15,10).
    CRect both;
    both.UnionRect(m_rect, rect);
    SetControlRect(rect);
    if (IsVisible() && m_parent) {
        m_parent->OnControlUpdate(both, true, this);
    }
}

void MControl::SetRect(int x, int y, int width, int height) { SetRect(CRect(x, y, x + width, y + height)); }

void MControl::SetVisible(bool visible) { SetVisible(visible, true); }

void MControl::SetVisible(bool visible, bool notify)
{
    // Repeating the current state does nothing; with notify false the state changes without asking
    // the parent to repaint.
    if (visible == IsVisible()) {
        return;
    }
    SetControlVisible(visible);
    if (notify && m_parent) {
        m_parent->OnControlUpdate(m_rect, true, this);
    }
}

void MControl::SetEnabled(bool enabled)
{
    if (enabled == IsEnabled()) {
        return;
    }
    SetControlEnabled(enabled);
    if (IsVisible() && m_parent) {
        m_parent->OnControlUpdate(m_rect, true, this);
    }
}

bool MControl::IsParentVisible() const
{
    // Walks up the owners: reaching a dialog or any owner that is not a control means visible, a
    // hidden control on the way means not visible, and running out of owners gives false.
    const MObject* owner = m_parent;
    while (owner) {
        if (owner->IsClass("MDialog")) {
            return true;
        }
        auto* control = dynamic_cast<const MControl*>(owner);
        if (!control) {
            return true;
        }
        if (!control->IsVisible()) {
            return false;
        }
        owner = control->GetParantObject();
    }
    return false;
}

void MControl::SetHotKey(UINT vk, UINT flags)
{
    m_hotKey = vk;
    m_hotKeyFlags = flags;
}

// Redraw ------------------------------------------------------------------------------------------

void MControl::UpdateControl(bool full, bool force) { UpdateControl(m_rect, force, full); }

void MControl::UpdateControl(CRect rect, bool force, bool full)
{
    // force lets a hidden control still ask for a repaint, for instance of the area it has just
    // left.
    if ((IsVisible() || force) && m_parent) {
        m_parent->OnControlUpdate(rect, full, this);
    }
}

void MControl::UpdateAControl(bool keepAnimating, bool force)
{
    // keepAnimating true clears m_animating and false sets it; the redraw requested is always
    // partial.
    m_animating = !keepAnimating;
    UpdateControl(false, force);
}

bool MControl::UpdateMemDC(HDC&, int cx, int cy)
{
    m_update = true;
    // The buffer is kept when its size already matches and rebuilt otherwise; m_update is set in
    // both cases.
    if (m_memDC.IsValid() && m_memDC.Width() == cx && m_memDC.Height() == cy) {
        return true;
    }
    return m_memDC.Create(cx, cy);
}

bool MControl::UpdateAnimateDC(HDC&, int cx, int cy)
{
    m_animating = true;
    // Unlike UpdateMemDC, this rebuilds the buffer on every call.
    return m_animateDC.Create(cx, cy);
}

void MControl::CopyBackground(HDC& hdc, MemDC& cache, int x, int y)
{
    // Copies the part of the target under this control's rect into the cache at (x, y); nothing
    // happens without a target or a valid cache.
    if (hdc && cache.IsValid()) {
        MRender::BitBlt(cache.GetDC(), x, y, m_rect.Width(), m_rect.Height(), MRender::GetTarget(hdc), m_rect.left,
            m_rect.top);
    }
}

// Children ----------------------------------------------------------------------------------------

std::vector<MControl*> MControl::GetControls() const
{
    // A copy is returned, so callers iterate without holding the lock.
    std::lock_guard lock(m_controlLock);
    return m_controlLayer;
}

std::vector<MControl*> MControl::GetAreaControls() const
{
    std::lock_guard lock(m_areaLock);
    return m_areaLayer;
}

MControl* MControl::GetControl(UINT id) const
{
    // Depth first: each control-layer child is checked before its descendants, then the area layer
    // likewise; with duplicate IDs the first one found wins.
    for (MControl* child : GetControls()) {
        if (child->GetControlID() == id) {
            return child;
        }
        if (MControl* found = child->GetControl(id)) {
            return found;
        }
    }
    for (MControl* child : GetAreaControls()) {
        if (child->GetControlID() == id) {
            return child;
        }
        if (MControl* found = child->GetControl(id)) {
            return found;
        }
    }
    return nullptr;
}

bool MControl::RemoveControl(MControl* control)
{
    {
        std::lock_guard lock(m_controlLock);
        // Only direct control-layer children are removed; an area child or any other pointer
        // returns false.
        auto it = std::find(m_controlLayer.begin(), m_controlLayer.end(), control);
        if (it == m_controlLayer.end()) {
            return false;
        }
        m_controlLayer.erase(it);
        if (m_childUnderMouse == control) {
            m_childUnderMouse = nullptr;
        }
    }
    // Deleted outside the lock: a tick may be walking this list right now.
    CRect vacated = control->IsVisible() ? control->GetRect() : CRect();
    DeleteDetached({ control });
    if (!vacated.IsRectEmpty()) {
        UpdateControl(vacated, false, true);
    }
    return true;
}

void MControl::RemoveAllControl()
{
    // Parts survive; the control repaints only when something was deleted.
    if (DeleteChildren(true)) {
        UpdateControl(true);
    }
}

bool MControl::DeleteChildren(bool keepParts)
{
    std::vector<MControl*> doomed;
    auto take = [&](std::vector<MControl*>& layer) {
        // stable_partition moves the kept parts to the front in their order and everything after
        // them is taken; with keepParts false nothing is kept.
        auto kept = std::stable_partition(
            layer.begin(), layer.end(), [&](const MControl* c) { return keepParts && c->m_part; });
        doomed.insert(doomed.end(), kept, layer.end());
        layer.erase(kept, layer.end());
    };
    {
        std::lock_guard lock(m_controlLock);
        take(m_controlLayer);
        // The remembered child is dropped once it is gone from the list, so routing does not reach
        // it after deletion.
        if (std::find(m_controlLayer.begin(), m_controlLayer.end(), m_childUnderMouse) == m_controlLayer.end()) {
            m_childUnderMouse = nullptr;
        }
    }
    {
        std::lock_guard lock(m_areaLock);
        take(m_areaLayer);
    }
    DeleteDetached(doomed);
    return !doomed.empty();
}

void MControl::AddChild(MControl* child, int kind)
{
    if (!child) {
        return;
    }
    // Kind 0 joins the area layer and 1 the control layer; any other kind, like a null child,
    // stores nothing.
    if (kind == 0) {
        std::lock_guard lock(m_areaLock);
        m_areaLayer.push_back(child);
    } else if (kind == 1) {
        std::lock_guard lock(m_controlLock);
        m_controlLayer.push_back(child);
    }
}

void MControl::AddPart(MControl* child)
{
    if (child) {
        // Parts survive RemoveAllControl but not the destructor.
        child->m_part = true;
        AddChild(child, 1);
    }
}

MControl* MControl::CreateChildControl(
    int kind, MObject* parent, const char* className, UINT id, CRect rect, const char* title, int a, int b)
{
    MControl* child = ControlFactory::Construct(kContainerFactory, className, parent, id, rect, title, a, b);
    if (!child) {
        return nullptr;
    }
    // The manager is set before the child joins a list, so InitControl has run before any tick or
    // paint can reach it.
    if (m_manager) {
        child->SetManager(m_manager);
    }
    AddChild(child, kind);
    // A child made while the window is shown must appear without waiting for another paint.
    if (m_manager && (kind == 0 || kind == 1)) {
        child->UpdateControl(true);
    }
    return child;
}

LRESULT MControl::SendMessageW(UINT code, WPARAM wParam, LPARAM lParam)
{
    if (m_manager && m_manager->IsClosing()) {
        return 0; // the window's handlers may already have let go of what they point to
    }
    // Notifications carry this control's ID to the parent's OnBaseMessage.
    return m_parent ? m_parent->OnBaseMessage(m_id, code, wParam, lParam) : 0;
}

void DeleteDetached(const std::vector<MControl*>& controls)
{
    // All of them leave the manager (ending an open edit, whose handler may look at any of
    // them) before the first one is deleted.
    for (MControl* c : controls) {
        c->DetachFromManager();
    }
    // Inside a PaintManager handler the controls are abandoned and queued with DeleteLater rather
    // than deleted while code on the stack may still use them; elsewhere they are deleted at once.
    bool later = PaintManager::InHandler();
    for (MControl* c : controls) {
        if (later) {
            c->Abandon();
            PaintManager::DeleteLater(std::unique_ptr<MControl>(c));
        } else {
            delete c;
        }
    }
}

void MControl::Abandon()
{
    // Recursion expires the life tokens of the whole subtree at once, so routing still on the
    // stack stops, and clearing m_manager keeps the later destructor from calling ForgetControl.
    for (MControl* child : GetControls()) {
        child->Abandon();
    }
    for (MControl* child : GetAreaControls()) {
        child->Abandon();
    }
    m_life.reset();
    m_manager = nullptr;
    m_parent = nullptr;
}

void MControl::SetManager(PaintManager* manager)
{
    m_manager = manager;
    // InitControl runs after the pointer is stored, so the hook also sees the new manager through
    // m_manager.
    InitControl(manager);
}

// Only stored here; OnMouseMove hands it to the manager when the pointer enters.
void MControl::SetTooltip(const std::string& text) { m_tooltip = text; }

void MControl::SetTooltip(const std::string& text, CRect rect)
{
    // This form shows the tooltip for rect at once and marks this control's ID as its owner.
    m_tooltip = text;
    if (m_manager) {
        m_manager->SetTooltip(text, rect);
        m_manager->SetTooltipCtrlID(m_id);
    }
}

void MControl::ClearTooltip()
{
    m_tooltip.clear();
    // Only a tooltip owned by this control's ID is cleared.
    if (m_manager && m_manager->GetTooltipCtrlID() == m_id) {
        m_manager->ClearTooltip();
    }
}

void MControl::AddMTimer()
{
    if (m_manager) {
        m_manager->AddMTimer(this);
    }
}

void MControl::WakeTicks()
{
    if (m_manager) {
        m_manager->WakeAnimation();
    }
}

void MControl::SetRunTimer(bool run)
{
    // OnTimer ticks a child only while this flag is on and the child is visible.
    m_runTimer = run;
    if (run) {
        WakeTicks();
    }
}

void MControl::DetachFromManager()
{
    // Children leave before their parent, depth first through both layers.
    for (MControl* child : GetControls()) {
        child->DetachFromManager();
    }
    for (MControl* child : GetAreaControls()) {
        child->DetachFromManager();
    }
    if (m_manager) {
        m_manager->ForgetControl(this, true);
    }
}

// Positions ---------------------------------------------------------------------------------------

int PositionItem2Value(const FS_POSITION_ITEM& item, int start, int end)
{
    // Kind 0 offsets from start, or back from end; kind 1 offsets from the midpoint; kind 2 takes
    // a percentage of the span, capped at end and ignoring fromEnd. With start 100 and end 300:
    // kind 0, value 20 from end gives 280; kind 1, value 10 gives 210; kind 2, value 50 gives 200,
    // while 150 gives 400, capped to 300. Any other kind gives 0.
    switch (item.kind) {
    case 0:
        return item.fromEnd ? end - static_cast<int>(item.value) : start + static_cast<int>(item.value);
    case 1: {
        int mid = start + (end - start) / 2;
        return item.fromEnd ? mid - static_cast<int>(item.value) : mid + static_cast<int>(item.value);
    }
    case 2:
        return std::min(end, start + static_cast<int>((end - start) * item.value / 100.0f));
    default:
        return 0;
    }
}

} // namespace lumo
