// PaintManager: repaint requests, painting, the in-window message box and the caret.

#include "core/Present.h"
#include "lumoui/MControl.h"
#include "lumoui/MRender.h"
#include "lumoui/Manager.h"
#include "lumoui/PaintManager.h"
#include "lumoui/WindowApi.h"

namespace lumo {

namespace {

// Background fills are not fully opaque, so that what controls draw at full alpha stays
// distinguishable from the window's own background.
constexpr uint8_t kBackgroundAlpha = 0xFE;

// OnTimer checks these native ids before anything else, so any other id goes to the controls'
// registered timers instead.
constexpr UINT kTimerCaret = 6553;
constexpr UINT kTimerMessageShown = 66;
constexpr UINT kTimerFade = 88;
constexpr UINT kTimerProgress = 99;
// The message stays fully shown for 3000 ms before fading. Each fade step takes 10 off alpha, so
// 255 falls below 20 after 24 steps, about 1.2 s. Each progress step adds 2 percent.
constexpr UINT kMessageShowMs = 3000;
constexpr UINT kFadeStepMs = 50;
constexpr UINT kProgressStepMs = 10;
constexpr UINT kCaretBlinkMs = 530;

// The alpha is masked to its low byte before going into the top byte. For example, WithAlpha(128,
// 0xE6E6E6) gives 0x80E6E6E6, and an alpha of 256 would wrap to 0.
ARGB WithAlpha(int alpha, uint32_t rgb) { return (static_cast<uint32_t>(alpha & 0xFF) << 24) | (rgb & 0xFFFFFF); }

// Walks `control` and what it draws, in drawing order; `last` becomes the last control drawn
// over part of `rect`. False when that order is not known (children drawn shifted).
bool FindLastDrawnOver(MControl* control, const CRect& rect, MControl*& last)
{
    // A hidden control, or one wholly outside the rect, leaves `last` unchanged but does not stop
    // the walk.
    if (!control->IsVisible() || !control->GetRect().Intersects(rect)) {
        return true;
    }
    // Area controls that overlap the control come before it in the order, so the control itself,
    // set next, replaces any of them as `last`.
    for (MControl* area : control->GetAreaControls()) {
        if (area->GetRect().Intersects(control->GetRect()) && !FindLastDrawnOver(area, rect, last)) {
            return false;
        }
    }
    last = control;
    std::vector<MControl*> children;
    // If the drawn children cannot be listed, the whole search gives up. OpaqueCover then returns
    // nullptr and the full paint runs.
    if (!control->GetDrawnChildren(children)) {
        return false;
    }
    for (MControl* child : children) {
        if (!FindLastDrawnOver(child, rect, last)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Repaint requests ---------------------------------------------------------------------------------

MControl* PaintManager::TopLevelOwner(MControl* control) const
{
    // The climb stops at the first ancestor whose parent is not an MControl. A null control gives
    // null.
    MControl* top = control;
    while (top) {
        auto* parent = dynamic_cast<MControl*>(top->GetParantObject());
        if (!parent) {
            break;
        }
        top = parent;
    }
    return top;
}

// Each owner, from the innermost outward, maps the rect from its child's layout into its own. The
// result is where the rect appears in the window after every owner's mapping.
CRect PaintManager::ShownRect(const MControl* control, CRect rect) const
{
    // Done here, on the window's thread, for requests queued by ticks as well: the owners'
    // scroll state belongs to this thread.
    const MControl* child = control;
    for (auto* owner = dynamic_cast<const MControl*>(child->GetParantObject()); owner;
         owner = dynamic_cast<const MControl*>(owner->GetParantObject())) {
        rect = owner->MapChildRect(child, rect);
        child = owner;
    }
    return rect;
}

// Off the window thread the request is only queued. WM_LUMO_UPDATES is posted only when the queue
// was empty, so a burst of requests costs one message, and RunPendingUpdates replays them here on
// the window thread.
LRESULT PaintManager::OnControlUpdate(CRect rect, bool full, MControl* control)
{
    if (!control) {
        return 0;
    }
    if (!OnWindowThread()) {
        bool first = false;
        {
            std::lock_guard lock(m_pendingLock);
            first = m_pending.empty();
            m_pending.push_back(PendingUpdate { rect, full, control });
        }
        if (first) {
            ::lumo::PostMessageW(m_hwnd.load(), WM_LUMO_UPDATES, 0, 0);
        }
        return 0;
    }
    if (full) {
        control->SetUpdate(false, m_backColor);
    }
    rect = ShownRect(control, rect);
    CRect region = rect;
    if (m_initialized) {
        // A nested control counts as met at its top-level owner: everything drawn after that
        // owner may have copied the old picture into its own cache.
        MControl* owner = TopLevelOwner(control);
        bool met = false;
        // Every top-level control after the changed one (or after its owner) that is visible and
        // overlaps is refreshed and added to the region. For example, rect (10,10,50,50) and a
        // later control at (40,0,100,30) give the region (10,0,100,50).
        for (MControl* c : TopLevel()) {
            if (c == control || c == owner) {
                met = true;
                continue;
            }
            if (met && c->IsVisible() && c->GetRect().Intersects(rect)) {
                c->SetUpdate(false, m_backColor);
                region.UnionRect(region, c->GetRect());
            }
        }
    }
    InvalidateRect(region, false);
    return 0;
}

void PaintManager::RunPendingUpdates()
{
    // The swap empties m_pending under the lock, so the replay runs without holding it. A request
    // arriving during the replay finds an empty queue and posts a fresh message.
    std::vector<PendingUpdate> batch;
    {
        std::lock_guard lock(m_pendingLock);
        batch.swap(m_pending);
    }
    for (auto& p : batch) {
        OnControlUpdate(p.rect, p.full, p.control);
    }
}

void PaintManager::Invalidate()
{
    HWND hwnd = m_hwnd.load();
    ::lumo::InvalidateRect(hwnd, nullptr, m_layered);
}

void PaintManager::InvalidateRect(CRect rect, bool erase)
{
    HWND hwnd = m_hwnd.load();
    // A layered window is always invalidated whole, with erase, whatever rect is asked. OnPaint
    // likewise presents the whole client for it.
    if (m_layered) {
        ::lumo::InvalidateRect(hwnd, nullptr, true);
    } else {
        ::lumo::InvalidateRect(hwnd, &rect, erase);
    }
}

// Painting ----------------------------------------------------------------------------------------

bool PaintManager::EnsureBackBuffer(const CRect& client)
{
    // Returns true only when the bitmap was recreated, which forces a full repaint. Callers check
    // IsValid separately to learn whether Create succeeded.
    if (m_back.IsValid() && m_back.Width() == client.Width() && m_back.Height() == client.Height()) {
        return false;
    }
    m_back.Create(client.Width(), client.Height());
    return true;
}

LRESULT PaintManager::OnPaint()
{
    HWND hwnd = m_hwnd.load();
    CRect update;
    // A minimized window, or one with no update region, paints nothing and returns 0.
    if (IsIconic(hwnd) || !GetUpdateRect(hwnd, &update)) {
        return 0;
    }
    CRect client;
    GetClientRect(hwnd, &client);
    if (EnsureBackBuffer(client)) {
        // A new bitmap holds nothing yet.
        update = client;
    }
    if (!m_back.IsValid()) {
        return 0;
    }
    PaintInto(update, client);
    Present(m_layered ? client : update);
    return 1;
}

// Paints at once rather than waiting for WM_PAINT. The rect is clipped to the client area, and an
// empty overlap paints nothing.
void PaintManager::PaintRect(CRect rect)
{
    HWND hwnd = m_hwnd.load();
    CRect client;
    if (!GetClientRect(hwnd, &client)) {
        return;
    }
    if (EnsureBackBuffer(client)) {
        rect = client;
    }
    CRect update;
    if (!m_back.IsValid() || !update.IntersectRect(rect, client)) {
        return;
    }
    PaintInto(update, client);
    Present(m_layered ? client : update);
}

// Order: the layered case first clears the update rect to transparent. Then the content and caret
// are drawn, then the alpha fix runs, and the message box comes last in its own clip, so it lies
// over everything and the alpha fix never touches it.
void PaintManager::PaintInto(const CRect& update, const CRect& client)
{
    HDC hdc = m_back.GetDC();
    cairo_save(hdc);
    cairo_reset_clip(hdc);
    if (m_layered) {
        MRender::FillSolidRect(hdc, update, 0);
    }
    CRect clip = m_layered ? client : update;
    cairo_rectangle(hdc, clip.left, clip.top, clip.Width(), clip.Height());
    cairo_clip(hdc);
    // A control that hides all of the rect (the keyboard picture streaming colours) is all
    // that needs drawing there: the background and the controls under it would be covered.
    if (MControl* cover = m_layered ? nullptr : OpaqueCover(update)) {
        cover->Draw(hdc, clip);
    } else {
        DrawBackground(hdc, client);
        for (MControl* c : GetAreaControls()) {
            c->Draw(hdc, clip);
        }
        for (MControl* c : GetControls()) {
            c->Draw(hdc, clip);
        }
    }
    DrawCaret(hdc);
    cairo_restore(hdc);
    if (m_layered) {
        FixLayeredAlpha(update);
    }
    cairo_save(hdc);
    cairo_rectangle(hdc, clip.left, clip.top, clip.Width(), clip.Height());
    cairo_clip(hdc);
    DrawMessageBox(hdc);
    cairo_restore(hdc);
}

MControl* PaintManager::OpaqueCover(const CRect& rect) const
{
    MControl* last = nullptr;
    // Walks the same two layers in the same order PaintInto draws them, so `last` is the topmost
    // control over the rect.
    for (const std::vector<MControl*>& layer : { GetAreaControls(), GetControls() }) {
        for (MControl* c : layer) {
            if (!FindLastDrawnOver(c, rect, last)) {
                return nullptr;
            }
        }
    }
    CRect inside;
    // The topmost control must contain the whole rect and hide what lies under it. For rect
    // (0,0,20,20), a control at (0,0,100,100) qualifies, while one at (5,0,100,100) overlaps only
    // (5,0,20,20) and gives nullptr. Lower controls are never tried instead.
    if (!last || !inside.IntersectRect(rect, last->GetRect()) || inside != rect || !last->HidesWhatLiesUnder()) {
        return nullptr;
    }
    return last;
}

void PaintManager::DrawBackground(HDC hdc, const CRect& client)
{
    // With a background image the colour fills are skipped. BACKMODE_FRAME fits the image to the
    // client using m_backEdge, and any other mode draws it at the client origin.
    if (m_bkImage) {
        if (m_backMode == BACKMODE_FRAME) {
            MRender::DrawImageFrame(
                hdc, m_bkImage.get(), client, 0, 0, m_bkImage->GetWidth(), m_bkImage->GetHeight(), m_backEdge);
        } else {
            MRender::DrawImage(hdc, m_bkImage.get(), 0, 0);
        }
        return;
    }
    // The whole client is filled with the border colour, then everything but the outer one-pixel
    // ring with the back colour. Both fills use alpha 0xFE.
    CRect inner = client;
    inner.DeflateRect(1, 1);
    MRender::FillSolidRect(hdc, client, ColorRefToARGB(m_borderColor, kBackgroundAlpha));
    MRender::FillSolidRect(hdc, inner, ColorRefToARGB(m_backColor, kBackgroundAlpha));
}

// Pixels are 32-bit words with alpha in the top byte. Flush comes before the bits are touched and
// MarkDirty after. For example, 0x00102030 becomes 0xFF102030, while 0x00000000 stays transparent.
void PaintManager::FixLayeredAlpha(const CRect& rect)
{
    // Pixels written without alpha (a colour over alpha 0) are meant to be opaque.
    m_back.Flush();
    uint32_t* bits = m_back.Bits();
    int words = m_back.Stride() / 4;
    CRect r;
    if (!r.IntersectRect(rect, CRect(0, 0, m_back.Width(), m_back.Height()))) {
        return;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = bits + static_cast<size_t>(y) * words;
        for (int x = r.left; x < r.right; ++x) {
            if ((row[x] >> 24) == 0 && (row[x] & 0xFFFFFF) != 0) {
                row[x] |= 0xFF000000u;
            }
        }
    }
    m_back.MarkDirty();
}

void PaintManager::DrawMessageBox(HDC hdc)
{
    // Nothing is drawn once the fade drops alpha to 10 or below, or when there is no text.
    if (m_msgAlpha <= 10 || m_msgText.empty()) {
        return;
    }
    const CRect& b = m_msgBox;
    CRect inner = b;
    inner.DeflateRect(2, 2);
    MRender::FillSolidRect(hdc, b, WithAlpha(m_msgAlpha, 0xE6E6E6));
    MRender::FillSolidRect(hdc, inner, WithAlpha(m_msgAlpha, 0xFEFEFE));
    MFont font { Manager::GetFontName(), 12, FontStyleRegular };
    ARGB textColor = WithAlpha(m_msgAlpha, 0x050505);
    // Without progress, the text sits left-aligned in a fixed 190x50 area at the box's top-left,
    // whatever the box width. With progress, it is centred across the top 30 px, with a 1 px track
    // and a 3 px bar near the bottom.
    if (!m_msgHasProgress) {
        MRender::DrawTextW(hdc, m_msgText, font, CRect(b.left + 5, b.top + 5, b.left + 195, b.top + 55), textColor,
            StringFormat::FromDT(DT_LEFT, DT_VCENTER, 0));
        return;
    }
    MRender::DrawTextW(hdc, m_msgText, font, CRect(b.left + 5, b.top + 5, b.right - 5, b.top + 35), textColor,
        StringFormat::FromDT(DT_CENTER, DT_VCENTER, 0));
    MRender::FillSolidRect(hdc, CRect(b.left + 10, b.bottom - 15, b.right - 20, b.bottom - 14), 0xC8C8C8C8);
    // For example, progress 50 in a box 220 wide gives a bar of 50*200/100 = 100 px, starting 10
    // px from the left edge.
    int barWidth = m_progress * (b.Width() - 20) / 100;
    MRender::FillSolidRect(hdc, CRect(b.left + 10, b.bottom - 16, b.left + 10 + barWidth, b.bottom - 13), 0xFEFFE100);
}

void PaintManager::Present(const CRect& rect)
{
    PresentToWindow(m_hwnd.load(), m_back, rect, m_layered, m_backColor);
}

// Returns nullptr for a null control, an empty rect, or a failed Create.
std::unique_ptr<MemDC> PaintManager::GenerateBitmap(MControl* control, CRect rect, DWORD colour)
{
    if (!control || rect.IsRectEmpty()) {
        return nullptr;
    }
    auto dc = std::make_unique<MemDC>();
    if (!dc->Create(rect.Width(), rect.Height())) {
        return nullptr;
    }
    // The control draws in window coordinates; the offset maps them onto the small bitmap.
    cairo_surface_set_device_offset(dc->GetSurface(), -rect.left, -rect.top);
    HDC hdc = dc->GetDC();
    control->Draw(hdc, rect);
    // Only a value with a nonzero top byte gets the DrawColor overlay. A plain 0xRRGGBB adds
    // nothing.
    if (colour > 0xFFFFFF) {
        MRender::DrawColor(hdc, rect, colour);
    }
    cairo_surface_flush(dc->GetSurface());
    cairo_surface_set_device_offset(dc->GetSurface(), 0, 0);
    return dc;
}

// Message box and progress -------------------------------------------------------------------------

void PaintManager::SetMessage(const std::string& text, CRect box, MsgLevel)
{
    // Stops any fade or progress animation, resets the progress state, and shows the text fully
    // opaque. The level argument is ignored. When the shown timer fires, OnTimer starts the fade.
    HWND hwnd = m_hwnd.load();
    ::lumo::KillTimer(hwnd, kTimerFade);
    ::lumo::KillTimer(hwnd, kTimerProgress);
    m_msgAlpha = 255;
    m_progress = 0;
    m_progressTarget = 0;
    m_msgHasProgress = false;
    m_msgText = text;
    m_msgBox = box;
    InvalidateRect(box, false);
    ::lumo::SetTimer(hwnd, kTimerMessageShown, kMessageShowMs);
}

void PaintManager::SetProgress(int progress, const std::string& text, CRect box)
{
    // A repeat with the same target while progress is already shown is ignored, even if the text
    // differs.
    if (m_msgHasProgress && progress == m_progressTarget) {
        return;
    }
    HWND hwnd = m_hwnd.load();
    if (progress < 5) {
        ::lumo::KillTimer(hwnd, kTimerFade);
    }
    m_msgAlpha = 255;
    m_msgText = text;
    m_msgHasProgress = true;
    // An empty box becomes a 58 px strip across the client, ending 2 px above its bottom. For
    // example, a client 400 tall gives top 340 and bottom 398.
    if (box.IsRectEmpty()) {
        CRect client;
        GetClientRect(hwnd, &client);
        box = CRect(client.left, client.bottom - 60, client.right, client.bottom - 2);
    }
    m_msgBox = box;
    m_progressTarget = progress;
    // A rise of under 6, or any drop, is applied at once. For example, going from 10 to 14 jumps
    // straight there, while going to 40 animates in 2-percent steps, 15 ticks of 10 ms.
    if (progress - m_progress < 6) {
        m_progress = progress;
        ::lumo::KillTimer(hwnd, kTimerProgress);
        if (progress >= 100) {
            ::lumo::SetTimer(hwnd, kTimerFade, kFadeStepMs);
        }
    } else {
        ::lumo::SetTimer(hwnd, kTimerProgress, kProgressStepMs);
    }
    InvalidateRect(box, false);
}

void PaintManager::OnTimer(UINT id)
{
    HWND hwnd = m_hwnd.load();
    switch (id) {
    case kTimerCaret:
        m_caretBlink = !m_caretBlink;
        InvalidateRect(m_caretRect, false);
        return;
    // The shown timer acts once: it is killed, and the fade takes over.
    case kTimerMessageShown:
        ::lumo::KillTimer(hwnd, kTimerMessageShown);
        ::lumo::SetTimer(hwnd, kTimerFade, kFadeStepMs);
        return;
    case kTimerProgress:
        // The step is clamped to the target. For example, going from 40 to 45 gives 42, 44, 45,
        // and then the timer stops. Reaching 100 starts the fade.
        m_progress = std::min(m_progress + 2, m_progressTarget);
        if (m_progress >= m_progressTarget) {
            ::lumo::KillTimer(hwnd, kTimerProgress);
        }
        if (m_progress >= 100) {
            ::lumo::SetTimer(hwnd, kTimerFade, kFadeStepMs);
        }
        InvalidateRect(m_msgBox, false);
        return;
    case kTimerFade:
        // From 255 the alpha runs 245, 235, … 25, 15. At 15 the message and progress are cleared,
        // the timer stops, and the whole window is invalidated.
        m_msgAlpha -= 10;
        if (m_msgAlpha < 20) {
            m_msgText.clear();
            m_progress = 0;
            m_progressTarget = 0;
            m_msgHasProgress = false;
            ::lumo::KillTimer(hwnd, kTimerFade);
            Invalidate();
        } else {
            InvalidateRect(m_msgBox, false);
        }
        return;
    default:
        break;
    }
    // Matching control timers are collected under the lock and called outside it. Each one is
    // rechecked just before its call, because an earlier handler may have killed or removed it.
    std::vector<std::pair<MControl*, UINT>> due;
    {
        std::lock_guard lock(m_timerLock);
        for (auto& t : m_timers) {
            if (t.nativeId == id && !t.killed) {
                due.emplace_back(t.control, t.key);
            }
        }
    }
    for (auto& [control, key] : due) {
        // A handler may remove controls; only those still registered get their tick.
        bool alive = false;
        {
            std::lock_guard lock(m_timerLock);
            for (auto& t : m_timers) {
                alive = alive || (t.control == control && t.key == key && !t.killed);
            }
        }
        if (alive) {
            control->OnNativeTimer(key);
        }
    }
}

// Caret ------------------------------------------------------------------------------------------

void PaintManager::CreateCaret(MControl* owner, int width, int height, ARGB color)
{
    // Taking the caret from a different owner first hides the old caret and stops its blink. The
    // position is kept and only the size changes. Nothing is drawn until ShowCaret(true).
    if (m_caretOwner && m_caretOwner != owner) {
        DestroyCaret(m_caretOwner);
    }
    m_caretOwner = owner;
    m_caretColor = color;
    m_caretRect = CRect(m_caretRect.left, m_caretRect.top, m_caretRect.left + width, m_caretRect.top + height);
}

void PaintManager::SetCaretPos(CPoint pt)
{
    // The old spot is invalidated before the move so it gets repainted. The blink restarts in its
    // visible phase, so the caret shows at once at its new place.
    InvalidateRect(m_caretRect, false);
    // Given where the owner lays it out; drawn where that is shown in the window.
    if (m_caretOwner) {
        pt = ShownRect(m_caretOwner, CRect(pt, m_caretRect.Size())).TopLeft();
    }
    m_caretRect.MoveToXY(pt.x, pt.y);
    m_caretBlink = true;
    InvalidateRect(m_caretRect, false);
}

void PaintManager::ShowCaret(bool show)
{
    HWND hwnd = m_hwnd.load();
    // Showing needs an owner. Without one, this hides the caret and stops the blink timer.
    m_caretShown = show && m_caretOwner;
    m_caretBlink = m_caretShown;
    if (m_caretShown) {
        ::lumo::SetTimer(hwnd, kTimerCaret, kCaretBlinkMs);
    } else {
        ::lumo::KillTimer(hwnd, kTimerCaret);
    }
    InvalidateRect(m_caretRect, false);
}

void PaintManager::DestroyCaret(MControl* owner)
{
    // A control that does not own the caret cannot remove it.
    if (owner != m_caretOwner) {
        return;
    }
    ShowCaret(false);
    m_caretOwner = nullptr;
}

void PaintManager::DrawCaret(HDC& hdc)
{
    // Drawn after every control in PaintInto, so the caret lies over them, though still under the
    // message box.
    if (m_caretOwner && m_caretShown && m_caretBlink) {
        MRender::FillSolidRect(hdc, m_caretRect, m_caretColor);
    }
}

} // namespace lumo
