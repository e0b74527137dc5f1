/*
 * Lays out and draws text with Pango on cairo, with one renderer per thread so Pango objects stay
 * on the thread that made them. Layouts are cached in a list ordered by recent use, plus a map
 * from key to list position, capped at kMaxCachedLayouts. A global generation counter, bumped when
 * a font file is added, makes each renderer drop its font map, context and cached layouts on its
 * next use. g_fontConfigLock serializes fontconfig changes and font map creation.
 */
#include "platform/render/TextRenderer.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <mutex>

namespace lumo {

namespace {

constexpr size_t kMaxCachedLayouts = 2048;

// Bumped whenever a font file is registered, so every thread rebuilds its font map.
std::atomic<int> g_fontGeneration { 0 };
std::mutex g_fontConfigLock;

// StringAlignmentCenter gives center and StringAlignmentFar gives right; any other value gives
// left.
PangoAlignment PangoAlign(UINT a)
{
    return a == StringAlignmentCenter ? PANGO_ALIGN_CENTER : a == StringAlignmentFar ? PANGO_ALIGN_RIGHT
                                                                                     : PANGO_ALIGN_LEFT;
}

} // namespace

// thread_local, so each thread builds its own renderer, and the destructor releases that thread's
// objects when the thread exits.
TextRenderer& TextRenderer::ForThisThread()
{
    thread_local TextRenderer renderer;
    return renderer;
}

TextRenderer::TextRenderer() = default;

TextRenderer::~TextRenderer() { Reset(); }

// Layouts are released before the context and font map they came from. The map is cleared together
// with the list its iterators point into.
void TextRenderer::Reset()
{
    for (auto& e : m_lru) {
        g_object_unref(e.layout);
    }
    m_lru.clear();
    m_entries.clear();
    if (m_context) {
        g_object_unref(m_context);
        m_context = nullptr;
    }
    if (m_fontMap) {
        g_object_unref(m_fontMap);
        m_fontMap = nullptr;
    }
}

// Only a successful add bumps the generation; renderers pick up the change on their next layout.
bool TextRenderer::RegisterFontFile(const std::string& path)
{
    std::lock_guard lock(g_fontConfigLock);
    FcConfig* config = FcConfigGetCurrent();
    bool ok = FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue;
    if (ok) {
        ++g_fontGeneration;
    }
    return ok;
}

// Rebuilds on first use or after the generation has moved, and every cached layout goes with the
// old context. Text is drawn with gray antialiasing, slight hinting and hinted metrics.
void TextRenderer::EnsureContext()
{
    int generation = g_fontGeneration.load();
    if (generation != m_generation || !m_context) {
        Reset();
        std::lock_guard lock(g_fontConfigLock);
        m_fontMap = pango_cairo_font_map_new();
        m_context = pango_font_map_create_context(m_fontMap);
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(m_context, opts);
        cairo_font_options_destroy(opts);
        m_generation = generation;
    }
}

// The layout is not cached; the caller holds its only reference and must release it.
PangoLayout* TextRenderer::NewLayout(const MFont& font)
{
    EnsureContext();
    PangoLayout* layout = pango_layout_new(m_context);
    ApplyFont(layout, font);
    return layout;
}

// An empty family becomes Sans and a size below 1 becomes 1, so size 0 gives 1 * PANGO_SCALE. The
// size is absolute, in pixels scaled to Pango units. Bold and italic select the matching weight
// and style.
void TextRenderer::ApplyFont(PangoLayout* layout, const MFont& font)
{
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, font.family.empty() ? "Sans" : font.family.c_str());
    pango_font_description_set_absolute_size(desc, static_cast<double>(std::max(1, font.size)) * PANGO_SCALE);
    pango_font_description_set_weight(desc, (font.style & FontStyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, (font.style & FontStyleItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (font.style & (FontStyleUnderline | FontStyleStrikeout)) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (font.style & FontStyleUnderline) {
            pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        }
        if (font.style & FontStyleStrikeout) {
            pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        }
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    } else {
        // A reused layout keeps no attributes of an earlier font or text.
        pango_layout_set_attributes(layout, nullptr);
    }
}

// The key joins family, size, style, wrap width and alignment with separator bytes before the
// text. Width and alignment count only when wrapping, so unwrapped size 12, style 0 text gets
// 12,0,-1,0 whatever its alignment, and Draw aligns it itself. A cache hit moves the entry to the
// front. The returned entry lasts until a later call evicts it or the context is rebuilt.
const TextRenderer::Entry& TextRenderer::Layout(
    const std::string& text, const MFont& font, int width, const StringFormat& fmt)
{
    EnsureContext();
    bool wrap = width > 0;
    std::string key;
    key.reserve(text.size() + font.family.size() + 32);
    key += font.family;
    key += '\x1f';
    key += std::to_string(font.size) + ',' + std::to_string(font.style) + ',' + std::to_string(wrap ? width : -1)
        + ',' + std::to_string(wrap ? fmt.alignment : 0) + '\x1f';
    key += text;
    auto found = m_entries.find(key);
    if (found != m_entries.end()) {
        m_lru.splice(m_lru.begin(), m_lru, found->second);
        return *found->second;
    }

    PangoLayout* layout = pango_layout_new(m_context);
    ApplyFont(layout, font);
    if (wrap) {
        pango_layout_set_width(layout, width * PANGO_SCALE);
        // Wraps at word boundaries and breaks inside a word only when that word alone is wider
        // than the line.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, PangoAlign(fmt.alignment));
    }
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));

    Entry e;
    e.key = key;
    e.layout = layout;
    // Logical extents can have a non-zero x or y origin, which Draw subtracts when it positions
    // the text.
    pango_layout_get_pixel_extents(layout, nullptr, &e.logical);
    m_lru.push_front(std::move(e));
    m_entries[m_lru.front().key] = m_lru.begin();
    // Past the cap, the least recently used entry at the back is dropped; it cannot be the entry
    // just added.
    if (m_lru.size() > kMaxCachedLayouts) {
        m_entries.erase(m_lru.back().key);
        g_object_unref(m_lru.back().layout);
        m_lru.pop_back();
    }
    return m_lru.front();
}

// A null device or empty text draws nothing.
void TextRenderer::Draw(
    HDC hdc, const std::string& text, const MFont& font, const CRect& rect, ARGB color, const StringFormat& fmt)
{
    if (!hdc || text.empty()) {
        return;
    }
    // Wraps at the rect width unless NoWrap is set or the rect has no width. Wrapped text is
    // aligned by Pango within that width.
    bool wrap = !(fmt.flags & StringFormatFlagsNoWrap) && rect.Width() > 0;
    const Entry& e = Layout(text, font, wrap ? rect.Width() : 0, fmt);
    int x = rect.left;
    if (!wrap) {
        int w = e.logical.width;
        // Without wrapping, alignment is done by hand: left 10, width 100 and centered text 40
        // wide give x = 10 + 30 = 40.
        x = fmt.alignment == StringAlignmentCenter ? rect.left + (rect.Width() - w) / 2
            : fmt.alignment == StringAlignmentFar  ? rect.right - w
                                                   : rect.left;
        x -= e.logical.x;
    }
    int h = e.logical.height;
    int y = fmt.lineAlignment == StringAlignmentCenter ? rect.top + (rect.Height() - h) / 2
        : fmt.lineAlignment == StringAlignmentFar      ? rect.bottom - h
                                                       : rect.top;
    y -= e.logical.y;
    cairo_save(hdc);
    // Clips to rect unless NoClip is set; cairo_save and cairo_restore undo the clip and the
    // source colour afterwards.
    if (!(fmt.flags & StringFormatFlagsNoClip)) {
        cairo_rectangle(hdc, rect.left, rect.top, rect.Width(), rect.Height());
        cairo_clip(hdc);
    }
    // color holds alpha in the top byte, then red, green and blue.
    cairo_set_source_rgba(hdc, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
        (color >> 24) / 255.0);
    cairo_move_to(hdc, x, y);
    pango_cairo_show_layout(hdc, e.layout);
    cairo_restore(hdc);
}

// Empty text measures 0 by 0 without touching Pango. Otherwise returns the logical extents, using
// the cache entry Draw uses whenever the key matches.
CSize TextRenderer::Measure(const std::string& text, const MFont& font, int maxWidth, UINT flags)
{
    if (text.empty()) {
        return CSize(0, 0);
    }
    bool wrap = !(flags & StringFormatFlagsNoWrap) && maxWidth > 0;
    StringFormat fmt;
    fmt.flags = flags;
    const Entry& e = Layout(text, font, wrap ? maxWidth : 0, fmt);
    return CSize(e.logical.width, e.logical.height);
}

} // namespace lumo
