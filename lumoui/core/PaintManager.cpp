// PaintManager: window binding, layers and factory, caches, focus, timers and teardown.
// Painting lives in PaintManagerPaint.cpp, message handling in PaintManagerInput.cpp.

#include "lumoui/PaintManager.h"
#include "core/ToolTipWnd.h"
#include "lumoui/ControlFactory.h"
#include "lumoui/MControl.h"
#include "lumoui/MRender.h"
#include "lumoui/Manager.h"
#include "lumoui/WindowApi.h"

#include <algorithm>
#include <filesystem>

namespace lumo {

namespace {

// Native timer IDs cycle through 0-239; the window's own timers use these numbers, so
// control timers never get them.
constexpr UINT kNativeTimerIds = 240;
bool IsReservedTimerId(UINT id) { return id == 66 || id == 88 || id == 99; }

} // namespace

PaintManager::PaintManager() = default;

PaintManager::~PaintManager() { DestroyData(); }

// Before Init every thread counts as the window thread; after it, only the thread that called Init
// does.
bool PaintManager::OnWindowThread() const
{
    return !m_initialized || std::this_thread::get_id() == m_windowThread;
}

// Clears m_closing, so a manager taken down by DestroyData can be bound again. The app folder's
// Arial and the resource font are registered only if their files exist, and m_initialized is set
// after them.
void PaintManager::Init(HWND hwnd, MWindow* dialog)
{
    m_hwnd = hwnd;
    m_dialog = dialog;
    m_closing = false;
    m_windowThread = std::this_thread::get_id();
    std::string arial = Manager::GetAppFolder() + "font/Arial.ttf";
    std::error_code ec;
    if (std::filesystem::exists(arial, ec)) {
        AddTempFont("Arial", arial);
    }
    if (std::filesystem::exists(MRender::GetResourcePath(106, "ttf"), ec)) {
        AddGDITempFont(106);
    }
    m_initialized = true;
    SetScrollResID(102, 101);
}

void PaintManager::SetBackColor(COLORREF back, COLORREF border)
{
    m_backColor = back;
    m_borderColor = border;
}

void PaintManager::SetBackMode(enumBackMode mode, int edge)
{
    m_backMode = mode;
    m_backEdge = edge;
}

bool PaintManager::LoadBKImage(const std::string& fileName)
{
    m_bkImage = MImage::FromFile(Manager::GetSkinFolder() + fileName);
    return m_bkImage != nullptr;
}

bool PaintManager::LoadBKImage(UINT resourceID, const std::string& type)
{
    m_bkImage = MRender::LoadImageFromIDResource(resourceID, type);
    return m_bkImage != nullptr;
}

// The flag is stored even without a window; the style bit and a repaint follow only when the
// window exists.
void PaintManager::SetLayeredWindow(bool layered)
{
    m_layered = layered;
    HWND hwnd = m_hwnd.load();
    if (IsWindow(hwnd)) {
        intptr_t ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, layered ? (ex | WS_EX_LAYERED) : (ex & ~static_cast<intptr_t>(WS_EX_LAYERED)));
        Invalidate();
    }
}

// Layers and factory ------------------------------------------------------------------------------

MControl* PaintManager::CreateControl(
    int kind, MObject* parent, const char* className, UINT id, CRect rect, const char* title, int a, int b)
{
    // The control is bound to this manager before it joins a layer. Kind 0 goes to the area layer
    // and kind 1 to the control layer. Any other kind gets a manager but no layer and no repaint.
    MControl* control = ControlFactory::Construct(kWindowFactory, className, parent, id, rect, title, a, b);
    if (!control) {
        return nullptr;
    }
    control->SetManager(this);
    AddControl(control, kind);
    // A control made while the window is shown must appear without waiting for another paint.
    if ((kind == 0 || kind == 1) && control->IsVisible()) {
        OnControlUpdate(control->GetRect(), true, control);
    }
    return control;
}

MControl* PaintManager::CreateArea(
    MObject* parent, const char* className, UINT id, CRect rect, const char* title, int a, int b)
{
    return CreateControl(0, parent, className, id, rect, title, a, b);
}

void PaintManager::AddControl(MControl* control, int kind)
{
    if (!control) {
        return;
    }
    if (kind == 0) {
        std::lock_guard lock(m_areaLock);
        m_areaLayer.push_back(control);
    } else if (kind == 1) {
        std::lock_guard lock(m_controlLock);
        m_controlLayer.push_back(control);
    }
}

// Returns a copy taken under the lock, so callers can walk it while controls are added or removed.
std::vector<MControl*> PaintManager::GetControls() const
{
    std::lock_guard lock(m_controlLock);
    return m_controlLayer;
}

std::vector<MControl*> PaintManager::GetAreaControls() const
{
    std::lock_guard lock(m_areaLock);
    return m_areaLayer;
}

// Areas come before controls, and NextFocusable uses this order as the tab order.
std::vector<MControl*> PaintManager::TopLevel() const
{
    std::vector<MControl*> all = GetAreaControls();
    std::vector<MControl*> controls = GetControls();
    all.insert(all.end(), controls.begin(), controls.end());
    return all;
}

// The control layer is searched before the area layer, and each top-level control before its
// children. The first match wins when ids repeat.
MControl* PaintManager::GetControl(UINT id) const
{
    for (const auto& layer : { GetControls(), GetAreaControls() }) {
        for (MControl* c : layer) {
            if (c->GetControlID() == id) {
                return c;
            }
            if (MControl* found = c->GetControl(id)) {
                return found;
            }
        }
    }
    return nullptr;
}

void PaintManager::DropFocusWithin(MControl* control)
{
    // Walks from the focused control up through its parents; the walk ends at the first parent
    // that is not an MControl.
    for (const MControl* c = m_focus; c; c = dynamic_cast<const MControl*>(c->GetParantObject())) {
        if (c == control) {
            SetFocusControl(nullptr);
            return;
        }
    }
}

bool PaintManager::RemoveControl(MControl* control)
{
    // While it can still be found: the handler of an edit that ends looks controls up.
    DropFocusWithin(control);
    bool found = false;
    // Only top-level controls are found; a nested one gives false and stays. The area layer is
    // searched first.
    for (auto* layer : { &m_areaLayer, &m_controlLayer }) {
        std::recursive_mutex& lock = layer == &m_areaLayer ? m_areaLock : m_controlLock;
        std::lock_guard guard(lock);
        auto it = std::find(layer->begin(), layer->end(), control);
        if (it != layer->end()) {
            layer->erase(it);
            found = true;
            break;
        }
    }
    if (!found) {
        return false;
    }
    // The vacated rect is taken before the control goes, and a hidden control leaves nothing to
    // repaint.
    CRect vacated = control->IsVisible() ? control->GetRect() : CRect();
    DeleteDetached({ control });
    RepaintVacated(vacated);
    return true;
}

// Grows the dirty region by every visible top-level control that overlapped the removed one. A
// removed control at (0,0)-(50,50) under a panel at (40,40)-(200,200) invalidates (0,0)-(200,200).
void PaintManager::RepaintVacated(CRect rect)
{
    if (!m_initialized || rect.IsRectEmpty()) {
        return;
    }
    // Whatever overlapped the control may hold its picture in a cached rendering.
    CRect region = rect;
    for (MControl* c : TopLevel()) {
        if (c->IsVisible() && c->GetRect().Intersects(rect)) {
            c->SetUpdate(false, m_backColor);
            region.UnionRect(region, c->GetRect());
        }
    }
    InvalidateRect(region, false);
}

// The layer is copied, and focus is dropped outside the lock because that may run a control's
// focus handler. Only then is the layer swapped out. The swap takes whatever the layer holds at
// that point, including controls added meanwhile.
void PaintManager::ClearLayer(std::vector<MControl*>& layer, std::recursive_mutex& lock)
{
    std::vector<MControl*> doomed;
    {
        std::lock_guard guard(lock);
        doomed = layer;
    }
    for (MControl* c : doomed) {
        DropFocusWithin(c);
    }
    {
        std::lock_guard guard(lock);
        doomed.clear();
        doomed.swap(layer);
    }
    DeleteDetached(doomed);
}

void PaintManager::ClearControls()
{
    ClearLayer(m_controlLayer, m_controlLock);
    RepaintAll();
}

void PaintManager::ClearAreaControls()
{
    ClearLayer(m_areaLayer, m_areaLock);
    RepaintAll();
}

void PaintManager::ClearAllControls()
{
    ClearLayer(m_areaLayer, m_areaLock);
    ClearLayer(m_controlLayer, m_controlLock);
    RepaintAll();
}

// Every top-level control is told to redraw over the back colour before the whole window is
// invalidated.
void PaintManager::RepaintAll()
{
    if (!m_initialized) {
        return;
    }
    for (MControl* c : TopLevel()) {
        c->SetUpdate(false, m_backColor);
    }
    Invalidate();
}

// Caches ------------------------------------------------------------------------------------------

namespace {

std::unique_ptr<ImgResInfo> MakeImgResInfo(const MImagePtr& image, int count, const std::string& fileName)
{
    auto info = std::make_unique<ImgResInfo>();
    // A count below 1 counts as 1, and slices are cut by integer division: a 100-pixel image in 3
    // slices gives 33-pixel slices, leaving the last pixel unused.
    info->sliceCount = std::max(1, count);
    info->image = image;
    info->sliceWidth = image->GetWidth() / info->sliceCount;
    info->sliceHeight = image->GetHeight();
    info->fileName = fileName;
    return info;
}

} // namespace

// Entries are keyed by file name, and the first count wins: a later call with another count gets
// the cached slicing. A failed load is not cached, so it is tried again next time.
ImgResInfo* PaintManager::AddImgResInfo(const std::string& fileName, int count)
{
    if (fileName.empty()) {
        return nullptr;
    }
    std::lock_guard lock(m_imageLock);
    auto it = m_images.find(fileName);
    if (it != m_images.end()) {
        return it->second.get();
    }
    MImagePtr image = MImage::FromFile(Manager::GetSkinFolder() + fileName);
    if (!image) {
        return nullptr;
    }
    return m_images.emplace(fileName, MakeImgResInfo(image, count, fileName)).first->second.get();
}

ImgResInfo* PaintManager::AddImgResInfo(UINT resourceID, const std::string& type, int count)
{
    // The prefix keeps resource entries apart from file names in the same map.
    std::string key = "res:" + std::to_string(resourceID) + ":" + type;
    std::lock_guard lock(m_imageLock);
    auto it = m_images.find(key);
    if (it != m_images.end()) {
        return it->second.get();
    }
    MImagePtr image = MRender::LoadImageFromIDResource(resourceID, type);
    if (!image) {
        return nullptr;
    }
    auto info = MakeImgResInfo(image, count, MRender::GetResourcePath(resourceID, type));
    return m_images.emplace(key, std::move(info)).first->second.get();
}

void PaintManager::ClearImgResInfo()
{
    std::lock_guard lock(m_imageLock);
    m_images.clear();
}

const std::string* PaintManager::AddTempFont(const std::string& family, const std::string& path)
{
    if (family.empty() || !MRender::RegisterFontFile(path)) {
        return nullptr;
    }
    return CacheFamily(family);
}

const std::string* PaintManager::CacheFamily(const std::string& family)
{
    std::lock_guard lock(m_fontLock);
    // Each family lives in its own heap string, so the returned pointer stays valid as the map
    // grows, until ClearTempFont.
    auto& slot = m_fonts[family];
    if (!slot) {
        slot = std::make_unique<std::string>(family);
    }
    return slot.get();
}

const std::string* PaintManager::AddGDITempFont(UINT resourceID)
{
    std::string path = MRender::GetResourcePath(resourceID, "ttf");
    // The family comes from Manager::GetFontName, not from the file; FindTempFont ignores its
    // argument.
    return MRender::RegisterFontFile(path) ? FindTempFont(std::string()) : nullptr;
}

const std::string* PaintManager::FindTempFont(const std::string&)
{
    std::string family = Manager::GetFontName();
    return family.empty() ? nullptr : CacheFamily(family);
}

void PaintManager::ClearTempFont()
{
    std::lock_guard lock(m_fontLock);
    m_fonts.clear();
}

void PaintManager::SetScrollResID(UINT vertical, UINT horizontal)
{
    m_scrollV = vertical;
    m_scrollH = horizontal;
}

// Focus ------------------------------------------------------------------------------------------

void PaintManager::SetFocusControl(MControl* control)
{
    // m_focus changes before either control is told, so focus handlers already see the new owner.
    // The old control hears first.
    if (control == m_focus) {
        return;
    }
    MControl* old = m_focus;
    m_focus = control;
    if (old) {
        old->SetControlFocus(false);
    }
    if (control) {
        control->SetControlFocus(true);
    }
}

namespace {

// Searches in a circle from the current control. With 4 controls and none focused, forward starts
// at -1 and tests index 0 first, and backward from index 0 tests index 3. The current control is
// tested last, so a lone tab stop is returned again.
MControl* NextFocusable(const std::vector<MControl*>& all, MControl* current, bool forward)
{
    int n = static_cast<int>(all.size());
    if (n == 0) {
        return nullptr;
    }
    auto pos = std::find(all.begin(), all.end(), current);
    int start = pos == all.end() ? (forward ? -1 : n) : static_cast<int>(pos - all.begin());
    for (int step = 1; step <= n; ++step) {
        int i = ((start + (forward ? step : -step)) % n + n) % n;
        MControl* c = all[static_cast<size_t>(i)];
        if (c->IsVisible() && c->IsEnabled() && c->IsTabStop()) {
            return c;
        }
    }
    return nullptr;
}

} // namespace

MControl* PaintManager::GetNextFocusableControl() const { return NextFocusable(TopLevel(), m_focus, true); }
MControl* PaintManager::GetPrevFocusableControl() const { return NextFocusable(TopLevel(), m_focus, false); }

void PaintManager::SetTooltip(const std::string& text, CRect rect)
{
    HWND hwnd = m_hwnd.load();
    if (!IsWindow(hwnd)) {
        return;
    }
    // The tooltip window is created once, on first use, with this window as parent.
    if (!m_tooltip) {
        m_tooltip = std::make_unique<ToolTipWnd>();
        m_tooltip->Create(hwnd);
    }
    m_tooltip->SetTool(text, rect);
}

void PaintManager::ClearTooltip()
{
    if (m_tooltip) {
        m_tooltip->Deactivate();
    }
    m_tooltipOwner = 0xFFFFFFFF;
}

HWND PaintManager::GetTooltipWindow() const { return m_tooltip ? m_tooltip->GetHWND() : nullptr; }

void PaintManager::SetTextInputControl(MControl* control, CRect caret)
{
    m_textInput = control;
    HWND hwnd = m_hwnd.load();
    if (control) {
        StartTextInput(hwnd, caret);
    } else {
        StopTextInput();
    }
}

// With takeFocus the control is told it loses focus; otherwise the pointer is simply dropped
// without notice. Forgetting the hovered control also ends any held button.
void PaintManager::ForgetControl(MControl* control, bool takeFocus)
{
    if (!control) {
        return;
    }
    if (takeFocus && m_focus == control) {
        SetFocusControl(nullptr);
    }
    if (m_focus == control) {
        m_focus = nullptr;
    }
    if (m_hover == control) {
        m_hover = nullptr;
        m_buttonHeld = false;
    }
    if (m_textInput == control) {
        SetTextInputControl(nullptr, CRect());
    }
    if (m_caretOwner == control) {
        DestroyCaret(control);
    }
    {
        // Taken first: once it is out of the animation list no tick can queue a repaint for it.
        std::lock_guard lock(m_animLock);
        m_animList.erase(std::remove(m_animList.begin(), m_animList.end(), control), m_animList.end());
    }
    {
        // Repaints queued for the control are dropped as well.
        std::lock_guard lock(m_pendingLock);
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                            [&](const PendingUpdate& p) { return p.control == control; }),
            m_pending.end());
    }
    KillTimer(control);
}

// Timers -----------------------------------------------------------------------------------------

UINT PaintManager::NextNativeTimerId()
{
    // Ids run 1, 2, ... 239, 0, 1, ..., skipping 66, 88 and 99. So 237 ids are handed out before
    // one repeats, and two timers may share a native id.
    do {
        m_lastTimerId = (m_lastTimerId + 1) % kNativeTimerIds;
    } while (IsReservedTimerId(m_lastTimerId));
    return m_lastTimerId;
}

// Needs a control and a window. A live timer with the same window, control and key is left alone
// and false is returned. A killed one is restarted under its old native id.
bool PaintManager::SetTimer(MControl* control, UINT key, UINT elapse)
{
    HWND hwnd = m_hwnd.load();
    if (!control || !IsWindow(hwnd)) {
        return false;
    }
    std::lock_guard lock(m_timerLock);
    for (auto& t : m_timers) {
        if (t.hwnd == hwnd && t.control == control && t.key == key) {
            if (!t.killed) {
                return false;
            }
            t.killed = false;
            ::lumo::SetTimer(hwnd, t.nativeId, elapse);
            return true;
        }
    }
    NativeTimer t;
    t.hwnd = hwnd;
    t.control = control;
    t.key = key;
    t.nativeId = NextNativeTimerId();
    ::lumo::SetTimer(hwnd, t.nativeId, elapse);
    m_timers.push_back(t);
    return true;
}

// The entry is only marked killed and stays listed for SetTimer to reuse. The native timer stops
// only if no other live entry shares its id.
bool PaintManager::KillTimer(MControl* control, UINT key)
{
    std::lock_guard lock(m_timerLock);
    for (auto& t : m_timers) {
        if (t.control == control && t.key == key && !t.killed) {
            t.killed = true;
            bool shared = std::any_of(m_timers.begin(), m_timers.end(),
                [&](const NativeTimer& o) { return &o != &t && o.nativeId == t.nativeId && !o.killed; });
            if (!shared) {
                ::lumo::KillTimer(t.hwnd, t.nativeId);
            }
            return true;
        }
    }
    return false;
}

// The nested KillTimer takes m_timerLock again while it is held, so that lock must be re-entrant.
// The entries are erased afterwards.
void PaintManager::KillTimer(MControl* control)
{
    std::lock_guard lock(m_timerLock);
    for (auto& t : m_timers) {
        if (t.control == control) {
            KillTimer(control, t.key);
        }
    }
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                       [&](const NativeTimer& t) { return t.control == control; }),
        m_timers.end());
}

void PaintManager::ClearTimers()
{
    std::lock_guard lock(m_timerLock);
    // Only live entries are stopped; a shared id is stopped through the live entry that holds it.
    for (auto& t : m_timers) {
        if (!t.killed) {
            ::lumo::KillTimer(t.hwnd, t.nativeId);
        }
    }
    m_timers.clear();
}

UINT PaintManager::SetMTimer(UINT period)
{
    // The stored id is zeroed first, so OnMTimer ignores ticks of the old timer from then on.
    UINT old = m_animTimerId.exchange(0);
    if (old) {
        RKTimer::KillTimer(old);
    }
    UINT id = RKTimer::SetTimer(period, std::string(), false);
    m_animTimerId = id;
    return id;
}

void PaintManager::KillMTimer(UINT id)
{
    RKTimer::KillTimer(id);
    UINT expected = id;
    // Clears the stored id only if it is still this one, so killing an old id leaves a newer timer
    // in place.
    m_animTimerId.compare_exchange_strong(expected, 0);
}

void PaintManager::AddMTimer(MControl* control)
{
    {
        std::lock_guard lock(m_animLock);
        // A control is listed once, however often it asks.
        if (control && std::find(m_animList.begin(), m_animList.end(), control) == m_animList.end()) {
            m_animList.push_back(control);
        }
    }
    WakeAnimation();
}

void PaintManager::WakeAnimation()
{
    if (const UINT id = m_animTimerId.load()) {
        RKTimer::WakeTimer(id);
    }
}

// Ticks of other timers are always wanted. The animation timer's ticks are wanted only while some
// listed control runs, is visible with a visible parent and needs ticks.
bool PaintManager::IsTickWanted(UINT id)
{
    if (id != m_animTimerId.load()) {
        return true;
    }
    std::lock_guard lock(m_animLock);
    return std::any_of(m_animList.begin(), m_animList.end(), [](MControl* c) {
        return c->IsRunTimer() && c->IsVisible() && c->IsParentVisible() && c->NeedsTicks();
    });
}

void PaintManager::OnMTimer(UINT id)
{
    if (id == 0 || id != m_animTimerId.load()) {
        return;
    }
    // The lock is held across every tick, so ForgetControl from another thread waits until the
    // pass ends.
    std::lock_guard lock(m_animLock);
    for (size_t i = 0; i < m_animList.size(); ++i) {
        MControl* c = m_animList[i];
        if (c->IsRunTimer() && c->IsVisible() && c->IsParentVisible()) {
            c->OnTimer();
        }
    }
}

// Teardown ---------------------------------------------------------------------------------------

void PaintManager::OnDestroyMessage(HWND hwnd)
{
    // Ignores handles of other windows.
    if (hwnd && hwnd == m_hwnd.load()) {
        DestroyData();
    }
}

void PaintManager::DestroyData()
{
    // An open edit ends, and tells the window so, while every control it may point to still
    // exists; nothing that goes afterwards notifies anyone.
    if (m_initialized && !m_closing) {
        SetFocusControl(nullptr);
    }
    // Set before teardown and left set, so a second DestroyData, as from the destructor after
    // MDialog's call, skips the focus step.
    m_closing = true;
    // Ticks first: they reach into controls that are about to go.
    RKTimer::KillTimer();
    m_animTimerId = 0;
    ClearTimers();
    ClearTooltip();
    m_tooltip.reset();
    if (m_textInput) {
        SetTextInputControl(nullptr, CRect());
    }
    m_caretOwner = nullptr;
    m_caretShown = false;
    // Controls go after the timers, the tooltip and the text input that may point at them.
    ClearLayer(m_areaLayer, m_areaLock);
    ClearLayer(m_controlLayer, m_controlLock);
    {
        std::lock_guard lock(m_animLock);
        m_animList.clear();
    }
    {
        std::lock_guard lock(m_pendingLock);
        m_pending.clear();
    }
    m_hover = nullptr;
    m_focus = nullptr;
    m_buttonHeld = false;
    m_captured = false;
    m_tracking = false;
    ClearImgResInfo();
    ClearTempFont();
    m_bkImage.reset();
    m_back.Release();
    m_msgText.clear();
    m_msgAlpha = 0;
    m_progress = 0;
    m_progressTarget = 0;
    // Cleared last, so RepaintAll and RepaintVacated do nothing from now on and OnWindowThread
    // accepts any thread.
    m_initialized = false;
    m_hwnd = nullptr;
}

// Returns 0 when no window is bound.
LRESULT PaintManager::SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = m_hwnd.load();
    return IsWindow(hwnd) ? ::lumo::SendMessageW(hwnd, msg, wParam, lParam) : 0;
}

LRESULT PaintManager::PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam) { return SendMessageW(msg, wParam, lParam); }

} // namespace lumo
