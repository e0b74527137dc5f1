// KeyboardCtrl: the key list, picture, selection, colours, light frames and texts.
// Drawing is in KeyboardCtrlPaint.cpp, mouse, tips and ticks in KeyboardCtrlInput.cpp.

#include "lumoui/KeyboardCtrl.h"

#include "core/CKeyboardTips.h"
#include "lumoui/ControlFactory.h"
#include "lumoui/MRender.h"
#include "lumoui/Manager.h"

#include <algorithm>

namespace lumo {

namespace {

// SetLightModeColor gives every key this colour when white is asked for.
constexpr COLORREF kWhite = 0xFFFFFF;
// Every key takes this colour when the music brightness changes.
constexpr COLORREF kMusicColor = 0xFFFF00;

} // namespace

KeyboardCtrl::KeyboardCtrl(MObject* parent, UINT id, CRect rect, int visible) : MPanel(parent, id, rect, visible) { }

KeyboardCtrl::~KeyboardCtrl()
{
    // The tip window belongs to this control, not to the dialog it floats over.
    m_tips.reset();
}

void KeyboardCtrl::InitControl(PaintManager* manager)
{
    // The tick timer is set up only once a manager is given.
    MPanel::InitControl(manager);
    if (manager) {
        AddMTimer();
        SetRunTimer(true);
    }
}

// Keys --------------------------------------------------------------------------------------------

int KeyboardCtrl::AddKeyItem(
    const std::string& name, const std::string& label, DWORD keyValue, CRect rect, const std::string& iconFile)
{
    // Each key is heap-owned by m_items, so the pointers handed out by GetKeyItems and FindKey
    // stay put as more keys are added, until ClearItem empties the list.
    auto key = std::make_unique<KEY_INFO>();
    key->keyValue = keyValue;
    key->name = name;
    key->label = label;
    key->rect = rect;
    if (!iconFile.empty()) {
        key->icon = MRender::LoadImageFromFile(Manager::GetSkinFolder() + iconFile);
        if (key->icon) {
            key->iconWidth = key->icon->GetWidth();
            key->iconHeight = key->icon->GetHeight();
        }
    }
    std::lock_guard lock(m_lock);
    // The key's index is its position in m_items, taken under the lock together with the push.
    key->index = static_cast<int>(m_items.size());
    m_items.push_back(std::move(key));
    return m_items.back()->index;
}

void KeyboardCtrl::ClearItem()
{
    HideTips();
    std::lock_guard lock(m_lock);
    m_items.clear();
    m_dirtyKeys.clear();
    // Hover, selection and the shown tip are reset with the list, since they are indices into it.
    m_hover = -1;
    m_select = -1;
    m_tipShown = -1;
}

std::vector<KEY_INFO*> KeyboardCtrl::GetKeyItems() const
{
    std::lock_guard lock(m_lock);
    std::vector<KEY_INFO*> out;
    out.reserve(m_items.size());
    for (const auto& key : m_items) {
        // The pointers outlive the lock; they stay valid only until ClearItem runs.
        out.push_back(key.get());
    }
    return out;
}

int KeyboardCtrl::GetKeyCount() const
{
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_items.size());
}

template <class Action> void KeyboardCtrl::WithKey(DWORD keyValue, Action action)
{
    std::lock_guard lock(m_lock);
    if (KEY_INFO* key = FindKey(keyValue)) {
        // The action runs under the lock and nothing is repainted, so SetKeyCheck, SetKeyColor,
        // SetKeyDesc and SetTipKey leave the repaint to their caller.
        action(*key);
    }
}

template <class Action> void KeyboardCtrl::ForEachKey(Action action)
{
    {
        std::lock_guard lock(m_lock);
        for (auto& key : m_items) {
            action(*key);
        }
    }
    // One repaint of the whole control follows, after the lock has been released.
    UpdateControl(true);
}

std::vector<KeyboardCtrl::KeyColor> KeyboardCtrl::GetKeyColors() const
{
    std::lock_guard lock(m_lock);
    std::vector<KeyColor> out;
    out.reserve(m_items.size());
    for (const auto& key : m_items) {
        out.push_back(KeyColor { key->keyValue, key->colour.load() });
    }
    return out;
}

KEY_INFO* KeyboardCtrl::FindKey(DWORD keyValue) const
{
    // Takes no lock; every caller in this file holds m_lock. If two keys share a value, the first
    // in the list wins.
    for (const auto& key : m_items) {
        if (key->keyValue == keyValue) {
            return key.get();
        }
    }
    return nullptr;
}

CRect KeyboardCtrl::GetRealRect(CRect rect) const
{
    // Key rects are relative to the keyboard picture; the picture offset moves them into control
    // space, and WindowRect then adds the control's origin.
    rect.OffsetRect(m_offsetX, m_offsetY);
    return rect;
}

CRect KeyboardCtrl::WindowRect(const KEY_INFO& key) const
{
    CRect r = GetRealRect(key.rect);
    r.OffsetRect(m_rect.left, m_rect.top);
    return r;
}

int KeyboardCtrl::KeyAt(CPoint windowPt) const
{
    // Takes no lock, like FindKey. Where key rects overlap, the earlier key wins, and the returned
    // position equals that key's index.
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (WindowRect(*m_items[i]).PtInRect(windowPt)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Picture and mode --------------------------------------------------------------------------------

bool KeyboardCtrl::SetKeyboardImage(const std::string& fileName)
{
    // An empty name clears the picture; the result says whether a picture is now set.
    m_keyboardImage = fileName.empty() ? nullptr : MRender::LoadImageFromFile(Manager::GetSkinFolder() + fileName);
    UpdateControl(true);
    return m_keyboardImage != nullptr;
}

void KeyboardCtrl::SetWidthAndHeight(int width, int height)
{
    m_imageWidth = width;
    m_imageHeight = height;
    RecomputeOffset();
    UpdateControl(true);
}

void KeyboardCtrl::RecomputeOffset()
{
    // Without an image width or a control rect, the previous offsets stay.
    if (m_imageWidth <= 0 || m_rect.IsRectEmpty()) {
        return;
    }
    m_scale = 1.0;
    m_offsetY = 0;
    // The picture is centred across the control and pinned to the top at scale 1; e.g. an
    // 800-pixel control and a 760-pixel picture give an offset of 20, and a wider picture gives a
    // negative offset.
    m_offsetX = (m_rect.Width() - m_imageWidth) / 2;
}

CPoint KeyboardCtrl::GetOffset() const { return CPoint(m_offsetX, m_offsetY); }

void KeyboardCtrl::SetControlRect(CRect rect)
{
    MPanel::SetControlRect(rect);
    // A resize re-centres the picture.
    RecomputeOffset();
}

void KeyboardCtrl::SetControlWndVisible(bool visible)
{
    MPanel::SetControlWndVisible(visible);
    if (!visible) {
        // Hiding the page also hides the tips.
        HideTips();
    }
}

void KeyboardCtrl::SetKeyboardCtrlMode(int mode)
{
    m_mode = mode;
    UpdateControl(true);
    // A light animation may start to play.
    WakeTicks();
}

// Selection and checks ----------------------------------------------------------------------------

void KeyboardCtrl::SetSelectItem(int index) { Write(m_select, index); }

int KeyboardCtrl::GetSelectItem() const { return Read(m_select); }

int KeyboardCtrl::GetHoverItem() const { return Read(m_hover); }

void KeyboardCtrl::SetKeyCheck(DWORD keyValue, bool check)
{
    WithKey(keyValue, [&](KEY_INFO& key) { key.checked = check; });
}

bool KeyboardCtrl::GetKeyCheck(DWORD keyValue) const
{
    std::lock_guard lock(m_lock);
    const KEY_INFO* key = FindKey(keyValue);
    return key && key->checked;
}

void KeyboardCtrl::ResetAllItemCheck(bool value)
{
    Write(m_select, -1);
    // The selection is cleared first, then every check is set to value, with a single repaint.
    ForEachKey([&](KEY_INFO& key) { key.checked = value; });
}

void KeyboardCtrl::ResetAllItemCheck() { ResetAllItemCheck(false); }

int KeyboardCtrl::GetCheckItemCount() const
{
    std::lock_guard lock(m_lock);
    int count = 0;
    for (const auto& key : m_items) {
        count += key->checked ? 1 : 0;
    }
    return count;
}

void KeyboardCtrl::EnableFrameSelect(bool enable) { m_frameSelectEnabled = enable; }

bool KeyboardCtrl::IsFrameSelecting() const { return m_frameActive; }

CRect KeyboardCtrl::GetFrameRect() const
{
    // The frame is normalised, so a drag up or to the left still yields a rect with left ≤ right
    // and top ≤ bottom.
    return CRect(std::min(m_frameStart.x, m_frameCurrent.x), std::min(m_frameStart.y, m_frameCurrent.y),
        std::max(m_frameStart.x, m_frameCurrent.x), std::max(m_frameStart.y, m_frameCurrent.y));
}

// Colours -----------------------------------------------------------------------------------------

void KeyboardCtrl::SetKeyColor(DWORD keyValue, COLORREF colour)
{
    WithKey(keyValue, [&](KEY_INFO& key) { key.colour = colour; });
}

int KeyboardCtrl::SetKeyColors(const std::vector<KeyColor>& colours)
{
    int changed = 0;
    CRect cells;
    {
        std::lock_guard lock(m_lock);
        // The mode is read once for the whole batch.
        const bool shown = ShowsKeyColours(m_mode.load());
        for (const KeyColor& colour : colours) {
            KEY_INFO* key = FindKey(colour.keyValue);
            // Unknown keys and unchanged colours are skipped and not counted.
            if (!key || key->colour.load() == colour.colour) {
                continue;
            }
            key->colour = colour.colour;
            ++changed;
            // Outside a colour-showing mode, the colour is still stored and counted, but nothing
            // is marked for repaint.
            if (!shown) {
                continue;
            }
            // Each changed key is listed once in m_dirtyKeys, however often it appears in colours.
            if (std::find(m_dirtyKeys.begin(), m_dirtyKeys.end(), key->index) == m_dirtyKeys.end()) {
                m_dirtyKeys.push_back(key->index);
            }
            // cells gathers the window rects of the changed keys and is clipped to the control
            // afterwards.
            cells.UnionRect(cells, WindowRect(*key));
        }
    }
    // Only the changed cells are shown anew; the cache stays and draws just those.
    if (cells.IntersectRect(cells, m_rect)) {
        UpdateControl(cells, false, false);
    }
    return changed;
}

COLORREF KeyboardCtrl::GetKeyColor(DWORD keyValue) const
{
    std::lock_guard lock(m_lock);
    const KEY_INFO* key = FindKey(keyValue);
    // An unknown key reads as 0.
    return key ? key->colour.load() : 0;
}

void KeyboardCtrl::ResetAllItemsColor(COLORREF colour)
{
    ForEachKey([&](KEY_INFO& key) { key.colour = colour; });
}

void KeyboardCtrl::SetLightModeColor(bool white, COLORREF colour) { ResetAllItemsColor(white ? kWhite : colour); }

void KeyboardCtrl::SetAllSelectColor(COLORREF colour)
{
    ForEachKey([&](KEY_INFO& key) {
        // Checked keys and the selected key take the colour; m_select is read here under the lock.
        if (key.checked || key.index == m_select) {
            key.colour = colour;
        }
    });
}

void KeyboardCtrl::SetCustomColor(COLORREF colour) { Write(m_customColor, colour); }

COLORREF KeyboardCtrl::GetCustomColor() const { return Read(m_customColor); }

void KeyboardCtrl::SetMusicBrightness(int brightness)
{
    {
        std::lock_guard lock(m_lock);
        // The same brightness again changes nothing and repaints nothing.
        if (brightness == m_musicBrightness) {
            return;
        }
        m_musicBrightness = brightness;
    }
    ResetAllItemsColor(kMusicColor);
}

int KeyboardCtrl::GetMusicBrightness() const { return Read(m_musicBrightness); }

// Light animation ---------------------------------------------------------------------------------

void KeyboardCtrl::SetLightModeData(const uint8_t* data, int length)
{
    {
        std::lock_guard lock(m_lock);
        int keys = static_cast<int>(m_items.size());
        // Playback restarts from the first frame.
        m_frame = 0;
        m_tick = 0;
        // Without keys no frame can be cut from the data; it is dropped like empty data.
        if (!data || length <= 0 || keys == 0) {
            m_lightData.clear();
            m_frameCount = 0;
            m_lightKeyCount = 0;
        } else {
            // The bytes are copied, and each frame holds one byte per key in key order. Frames are
            // counted in whole sets of keys; e.g. 10 keys and 35 bytes give 3 frames and leave the
            // last 5 bytes unused.
            m_lightData.assign(data, data + length);
            // The key count at this call fixes the frame layout; keys added later read 255 in
            // LightByte.
            m_lightKeyCount = keys;
            m_frameCount = length / keys;
        }
    }
    UpdateControl(true);
    WakeTicks();
}

void KeyboardCtrl::SetLightSpeed(int speed)
{
    static constexpr int kTicks[] = { 5, 4, 3, 2 };
    std::lock_guard lock(m_lock);
    // Speeds 0 to 3 give 5, 4, 3 and 2 ticks per frame, so speed 2 gives 3; any other speed gives
    // 1.
    m_ticksPerFrame = speed >= 0 && speed < 4 ? kTicks[speed] : 1;
}

int KeyboardCtrl::GetTicksPerFrame() const { return Read(m_ticksPerFrame); }

int KeyboardCtrl::GetLightFrame() const { return Read(m_frame); }

int KeyboardCtrl::GetFrameCount() const { return Read(m_frameCount); }

uint8_t KeyboardCtrl::LightByte(int index) const
{
    // With no frames, or for a key beyond the layout, the byte is 255.
    if (m_frameCount <= 0 || index >= m_lightKeyCount) {
        return 255;
    }
    // Frame m_frame starts at m_frame times the key count; e.g. frame 2 of a 10-key layout, key 4,
    // reads byte 24.
    size_t at = static_cast<size_t>(m_frame) * static_cast<size_t>(m_lightKeyCount) + static_cast<size_t>(index);
    return at < m_lightData.size() ? m_lightData[at] : 255;
}

int KeyboardCtrl::GetKeyLightByte(int index) const
{
    std::lock_guard lock(m_lock);
    // Indices outside the key list give -1, which no byte value can equal.
    return IsIndex(index) ? LightByte(index) : -1;
}

// Texts -------------------------------------------------------------------------------------------

void KeyboardCtrl::SetKeyDesc(DWORD keyValue, const std::string& text)
{
    // The text replaces both the name and the label.
    WithKey(keyValue, [&](KEY_INFO& key) { key.name = key.label = text; });
}

void KeyboardCtrl::SetTipKey(DWORD keyValue, const std::string& tip1, const std::string& tip2)
{
    WithKey(keyValue, [&](KEY_INFO& key) {
        key.tip1 = tip1;
        key.tip2 = tip2;
    });
}

void KeyboardCtrl::ResetTipKey()
{
    std::lock_guard lock(m_lock);
    for (auto& key : m_items) {
        // Tips are cleared without a repaint and without hiding a tip already on screen.
        key->tip1.clear();
        key->tip2.clear();
    }
}

void KeyboardCtrl::EnableKBTips(bool enable)
{
    m_tipsEnabled = enable;
    // Disabling also hides any tip on screen; enabling shows nothing by itself.
    if (!enable) {
        HideTips();
    }
}

LUMO_REGISTER_CONTROL(KeyboardCtrl, kWindowFactory | kContainerFactory)

} // namespace lumo
