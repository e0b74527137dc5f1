// KeyboardCtrl: drawing of the five display modes and of the rubber band.

#include "lumoui/KeyboardCtrl.h"

#include "lumoui/MRender.h"

#include <algorithm>
#include <cmath>

namespace lumo {

namespace {

constexpr ARGB kKeyCapColor = 0xFF007ACC;
constexpr ARGB kSelectOutline = 0xFFFF7D00;
constexpr ARGB kFrameColor = 0xFF4CFF29;
constexpr ARGB kTextColor = 0xFFFFFFFF;
constexpr ARGB kShadowColor = 0xFF505050;
// Cap text size before scaling.
constexpr int kCapTextSize = 10;
// Room kept for the icon below a key's name.
constexpr int kIconBand = 20;
// Key outlines: corners of w / 24 by h / 24, a 2-pixel pen inside the key's rect (the
// picture keeps its key caps 2 pixels clear of the rect's edge for them).
constexpr int kOutlineDivisor = 12;
constexpr float kOutlinePen = 2.0f;
constexpr double kFramePen = 2.0;

void DrawKeyOutline(HDC dc, const CRect& r, ARGB colour)
{
    MRender::DrawRoundRectange(dc, r.left, r.top, r.Width(), r.Height(), kOutlineDivisor, colour, kOutlinePen, false, 0);
}

constexpr ARGB kOpaqueWhite = 0xFFFFFFFF;

} // namespace

void KeyboardCtrl::DrawControl(HDC& hdc, CRect)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    MemDC& cache = GetMemDC();
    if (!CacheFitsRect() || !PaintDirtyCells(cache)) {
        if (!UpdateMemDC(hdc, w, h)) {
            return;
        }
        RebuildCache(hdc, cache);
    }
    MRender::BitBlt(hdc, m_rect.left, m_rect.top, w, h, cache.GetSurface(), 0, 0);
    // Painting keys takes the rubber band too, so it is drawn wherever it selects keys.
    const int mode = m_mode.load();
    if (mode == KBMODE_SELECT || mode == KBMODE_CUSTOM) {
        DrawFrameSelect(hdc);
    }
}

bool KeyboardCtrl::CacheFitsRect()
{
    const MemDC& cache = GetMemDC();
    return GetUpdate() && cache.IsValid() && cache.Width() == m_rect.Width() && cache.Height() == m_rect.Height();
}

bool KeyboardCtrl::HidesWhatLiesUnder()
{
    // The cache holds what lay under the control when it was built; drawn from it, with only
    // changed cells repainted, it covers its whole rect.
    if (!CacheFitsRect()) {
        return false;
    }
    std::lock_guard lock(m_lock);
    return m_dirtyKeys.empty() || (ShowsKeyColours(m_mode.load()) && m_base.IsValid());
}

void KeyboardCtrl::RebuildCache(HDC& hdc, MemDC& cache)
{
    const int w = cache.Width();
    const int h = cache.Height();
    if (!m_base.IsValid() || m_base.Width() != w || m_base.Height() != h) {
        m_base.Create(w, h);
    }
    // Without the picture's own copy every cell is drawn again from scratch (the whole cache).
    MemDC& base = m_base.IsValid() ? m_base : cache;
    CopyBackground(hdc, base, 0, 0);
    std::lock_guard lock(m_lock);
    m_dirtyKeys.clear();
    const int mode = m_mode.load();
    HDC dc = base.GetDC();
    cairo_save(dc);
    cairo_rectangle(dc, 0, 0, w, h);
    cairo_clip(dc);
    if (mode == KBMODE_SELECT || mode == KBMODE_LIGHT || ShowsKeyColours(mode)) {
        PaintPicture(dc);
    }
    cairo_restore(dc);
    if (&base != &cache) {
        base.Flush();
        MRender::BitBlt(cache.GetDC(), 0, 0, w, h, base.GetSurface(), 0, 0);
    }
    dc = cache.GetDC();
    cairo_save(dc);
    cairo_rectangle(dc, 0, 0, w, h);
    cairo_clip(dc);
    PaintKeys(dc, mode);
    cairo_restore(dc);
    cache.Flush();
}

bool KeyboardCtrl::PaintDirtyCells(MemDC& cache)
{
    std::lock_guard lock(m_lock);
    if (m_dirtyKeys.empty()) {
        return true;
    }
    const int mode = m_mode.load();
    if (!ShowsKeyColours(mode) || !m_base.IsValid()) {
        return false;
    }
    HDC dc = cache.GetDC();
    // When most keys changed (music with a turning hue), one copy of the picture and every
    // outline cost less than a clip and a copy per cell.
    if (m_dirtyKeys.size() * 2 >= m_items.size()) {
        MRender::BitBlt(dc, 0, 0, cache.Width(), cache.Height(), m_base.GetSurface(), 0, 0);
        PaintOutlines(dc, mode);
        m_dirtyKeys.clear();
        cache.Flush();
        return true;
    }
    for (int index : m_dirtyKeys) {
        if (!IsIndex(index)) {
            continue;
        }
        const CRect& rect = m_items[index]->rect;
        const CRect cell = GetRealRect(rect);
        cairo_save(dc);
        cairo_rectangle(dc, cell.left, cell.top, cell.Width(), cell.Height());
        cairo_clip(dc);
        MRender::BitBlt(
            dc, cell.left, cell.top, cell.Width(), cell.Height(), m_base.GetSurface(), cell.left, cell.top);
        // A neighbour whose rect reaches into the cell keeps its part of it, drawn in list
        // order as the whole picture draws them.
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i]->rect.Intersects(rect)) {
                PaintOutline(dc, static_cast<int>(i), mode);
            }
        }
        cairo_restore(dc);
    }
    m_dirtyKeys.clear();
    cache.Flush();
    return true;
}

void KeyboardCtrl::PaintKeys(HDC dc, int mode)
{
    switch (mode) {
    case KBMODE_ASSIGN:
        PaintCaps(dc);
        break;
    case KBMODE_SELECT:
    case KBMODE_LIGHT:
    case KBMODE_CUSTOM:
    case KBMODE_MUSIC:
        PaintOutlines(dc, mode);
        break;
    default:
        break;
    }
}

void KeyboardCtrl::PaintPicture(HDC dc)
{
    if (!m_keyboardImage) {
        return;
    }
    int w = m_imageWidth > 0 ? m_imageWidth : m_keyboardImage->GetWidth();
    int h = m_imageHeight > 0 ? m_imageHeight : m_keyboardImage->GetHeight();
    // 1:1 from the picture's top-left corner: a smaller size crops, a larger one leaves the
    // rest empty.
    w = std::min(w, m_keyboardImage->GetWidth());
    h = std::min(h, m_keyboardImage->GetHeight());
    MRender::DrawImage(dc, m_keyboardImage.get(), CRect(m_offsetX, m_offsetY, m_offsetX + w, m_offsetY + h), 0, 0, w, h);
}

void KeyboardCtrl::PaintCaps(HDC dc)
{
    for (const auto& key : m_items) {
        CRect r = GetRealRect(key->rect);
        CRect cap = r;
        cap.DeflateRect(1, 1);
        if (!cap.IsRectEmpty()) {
            MRender::FillSolidRect(dc, cap, kKeyCapColor);
        }
        DrawTextAndIcon(dc, *key, r);
    }
}

void KeyboardCtrl::DrawTextAndIcon(HDC dc, const KEY_INFO& key, const CRect& rect)
{
    const MFont font { m_fontFamily, static_cast<int>(std::lround(kCapTextSize * m_scale)), m_fontStyle };
    const StringFormat centred = StringFormat::FromDT(DT_CENTER, DT_VCENTER, 0);
    auto drawText = [&](const CRect& box) {
        CRect shadow = box;
        shadow.OffsetRect(1, 1);
        MRender::DrawTextW(dc, key.name, font, shadow, kShadowColor, centred);
        MRender::DrawTextW(dc, key.name, font, box, kTextColor, centred);
    };
    if (!key.icon) {
        drawText(rect);
        return;
    }
    const int iw = key.iconWidth;
    const int ih = key.iconHeight;
    if (key.name.empty()) {
        MRender::DrawImage(dc, key.icon.get(), rect.left + (rect.Width() - iw) / 2, rect.top + (rect.Height() - ih) / 2);
        return;
    }
    drawText(CRect(rect.left, rect.top, rect.right, rect.bottom - kIconBand));
    MRender::DrawImage(dc, key.icon.get(), rect.left + (rect.Width() - iw) / 2, rect.bottom - kIconBand);
}

void KeyboardCtrl::PaintOutlines(HDC dc, int mode)
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        PaintOutline(dc, static_cast<int>(i), mode);
    }
}

void KeyboardCtrl::PaintOutline(HDC dc, int index, int mode)
{
    const KEY_INFO& key = *m_items[static_cast<size_t>(index)];
    const CRect r = GetRealRect(key.rect);
    switch (mode) {
    case KBMODE_SELECT:
        if (key.checked || index == m_hover || index == m_select) {
            DrawOutline(dc, r, kSelectOutline);
        }
        break;
    case KBMODE_LIGHT:
        // The preview shows the effect's shape only: cyan, faded by the frame's byte.
        DrawOutline(dc, r, MakeARGB(LightByte(index), 0x00, 0xFF, 0xFF));
        break;
    default:
        DrawOutline(dc, r, ColorRefToARGB(key.colour.load()));
        break;
    }
}

void KeyboardCtrl::DrawOutline(HDC dc, const CRect& rect, ARGB colour)
{
    const CSize size(rect.Width(), rect.Height());
    if (size.cx <= 0 || size.cy <= 0) {
        return;
    }
    auto found = std::find_if(m_outlineMasks.begin(), m_outlineMasks.end(),
        [&](const OutlineMask& m) { return m.size.cx == size.cx && m.size.cy == size.cy; });
    if (found == m_outlineMasks.end()) {
        OutlineMask made { size, MemDC() };
        if (!made.mask.Create(size.cx, size.cy)) {
            DrawKeyOutline(dc, rect, colour);
            return;
        }
        // Whole pixels apart, the same shape covers the same parts of pixels.
        DrawKeyOutline(made.mask.GetDC(), CRect(0, 0, size.cx, size.cy), kOpaqueWhite);
        made.mask.Flush();
        m_outlineMasks.push_back(std::move(made));
        found = std::prev(m_outlineMasks.end());
    }
    cairo_save(dc);
    cairo_set_source_rgba(dc, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
        (colour & 0xFF) / 255.0, (colour >> 24) / 255.0);
    cairo_mask_surface(dc, found->mask.GetSurface(), rect.left, rect.top);
    cairo_restore(dc);
}

void KeyboardCtrl::DrawFrameSelect(HDC hdc) const
{
    if (!m_frameActive || !hdc) {
        return;
    }
    CRect band = GetFrameRect();
    if (band.Width() < 2 || band.Height() < 2) {
        return;
    }
    static const double kDots[] = { 2.0, 2.0 };
    cairo_save(hdc);
    cairo_rectangle(hdc, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height());
    cairo_clip(hdc);
    cairo_set_source_rgba(hdc, ((kFrameColor >> 16) & 0xFF) / 255.0, ((kFrameColor >> 8) & 0xFF) / 255.0,
        (kFrameColor & 0xFF) / 255.0, 1.0);
    cairo_set_line_width(hdc, kFramePen);
    cairo_set_dash(hdc, kDots, 2, 0);
    cairo_set_antialias(hdc, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(hdc, band.left + 1, band.top + 1, band.Width() - 2, band.Height() - 2);
    cairo_stroke(hdc);
    cairo_restore(hdc);
}

} // namespace lumo
