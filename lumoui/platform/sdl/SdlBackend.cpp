// Real windows through SDL2: borderless windows drawn from our own bitmaps, SDL's event
// queue as the source of input, and SDL's hit test for dragging windows by empty space.

#include "platform/PixelOps.h"
#include "platform/WindowBackend.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/X11Errors.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumo {

namespace {

// Owns one SDL_Window per toolkit HWND in m_windows, while m_byId maps SDL window ids back to the
// HWND so that queued events and the hit-test callback can find the toolkit window. Input arrives
// through PollEvents or WaitEvents, which route each SDL event to the sink passed in. Destroying
// the backend destroys the windows and cursors still held, then shuts SDL down.
class SdlBackend final : public WindowBackend {
public:
    // wakeEvent is the user event type registered in CreateSdlBackend; Deliver recognises wake-ups
    // by comparing each event's type with it.
    SdlBackend(Uint32 wakeEvent) : m_wakeEvent(wakeEvent) { }
    // Windows and cursors are released before SDL_Quit, while the video subsystem they belong to
    // is still running.
    ~SdlBackend() override
    {
        for (auto& [h, w] : m_windows) {
            SDL_DestroyWindow(w);
        }
        for (auto& [k, c] : m_cursors) {
            SDL_FreeCursor(c);
        }
        SDL_Quit();
    }

    const char* Name() const override { return "sdl"; }

    // Windows start borderless and hidden, so nothing appears until ShowNativeWindow is called. A
    // zero or negative rect size is raised to 1, so an empty rect still creates a 1 x 1 window.
    // Nothing is recorded when SDL_CreateWindow fails, and the call then returns false.
    bool CreateNativeWindow(HWND hwnd, const NativeWindowDesc& desc) override
    {
        Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
        switch (desc.kind) {
        case NativeKind::Tooltip:
            flags |= SDL_WINDOW_TOOLTIP;
            break;
        case NativeKind::PopupMenu:
            flags |= SDL_WINDOW_POPUP_MENU;
            break;
        case NativeKind::Tool:
            flags |= SDL_WINDOW_SKIP_TASKBAR;
            break;
        case NativeKind::Normal:
            break;
        }
        if (desc.topmost) {
            flags |= SDL_WINDOW_ALWAYS_ON_TOP;
        }
        SDL_Window* w = SDL_CreateWindow(desc.title.c_str(), desc.rect.left, desc.rect.top,
            std::max(1, desc.rect.Width()), std::max(1, desc.rect.Height()), flags);
        if (!w) {
            return false;
        }
        // Both maps are filled before the hit test is installed, because HitTest resolves the
        // window through m_byId; DestroyNativeWindow removes the entry from both maps.
        m_windows[hwnd] = w;
        m_byId[SDL_GetWindowID(w)] = hwnd;
        // "Not supported" on some drivers; such windows simply cannot be dragged.
        SDL_SetWindowHitTest(w, &SdlBackend::HitTest, this);
        // An owner that this backend does not know is skipped without error, leaving the window
        // unowned.
        if (desc.owner) {
            if (SDL_Window* owner = WindowOf(desc.owner)) {
                // Keeps owned windows above their owner.
                SDL_SetWindowModalFor(w, owner);
            }
        }
        return true;
    }

    void DestroyNativeWindow(HWND hwnd) override
    {
        SDL_Window* w = WindowOf(hwnd);
        if (!w) {
            return;
        }
        // The id is read and erased before SDL_DestroyWindow, since SDL_GetWindowID needs a live
        // window.
        m_byId.erase(SDL_GetWindowID(w));
        m_windows.erase(hwnd);
        SDL_DestroyWindow(w);
    }

    void ShowNativeWindow(HWND hwnd, bool show, bool activate) override
    {
        SDL_Window* w = WindowOf(hwnd);
        if (!w) {
            return;
        }
        // Hiding ignores activate; showing without activate leaves the stacking order as it is.
        if (!show) {
            SDL_HideWindow(w);
            return;
        }
        SDL_ShowWindow(w);
        if (activate) {
            SDL_RaiseWindow(w);
        }
    }

    void SetNativeRect(HWND hwnd, const CRect& r) override
    {
        if (SDL_Window* w = WindowOf(hwnd)) {
            SDL_SetWindowPosition(w, r.left, r.top);
            // The size is clamped to at least 1 per side, as in CreateNativeWindow.
            SDL_SetWindowSize(w, std::max(1, r.Width()), std::max(1, r.Height()));
        }
    }

    void SetNativeTitle(HWND hwnd, const std::string& title) override
    {
        if (SDL_Window* w = WindowOf(hwnd)) {
            SDL_SetWindowTitle(w, title.c_str());
        }
    }

    void SetNativeIcon(HWND hwnd, const uint32_t* pixels, int stride, CSize size) override
    {
        SDL_Window* w = WindowOf(hwnd);
        // stride is in bytes and is divided by 4 to step through rows of 32-bit pixels. For a 16
        // px wide icon with a stride of 72, each row starts 18 words after the previous one and
        // only its first 16 words are read.
        if (!w || !pixels || size.cx <= 0 || size.cy <= 0) {
            return;
        }
        // SDL takes straight alpha; the toolkit's images are premultiplied.
        std::vector<uint32_t> plain(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
        for (int y = 0; y < size.cy; ++y) {
            const uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * (stride / 4);
            for (int x = 0; x < size.cx; ++x) {
                plain[static_cast<size_t>(y) * static_cast<size_t>(size.cx) + static_cast<size_t>(x)]
                    = Unpremultiply(row[x]);
            }
        }
        // The surface wraps plain without owning it and uses a tight pitch of cx * 4, so plain
        // must stay alive until the surface is freed two lines below.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            plain.data(), size.cx, size.cy, 32, size.cx * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) {
            std::fprintf(stderr, "lumoui: window icon not set: %s\n", SDL_GetError());
            return;
        }
        SDL_SetWindowIcon(w, surface);
        SDL_FreeSurface(surface);
    }

    void SetNativeTopmost(HWND hwnd, bool topmost) override
    {
        if (SDL_Window* w = WindowOf(hwnd)) {
            SDL_SetWindowAlwaysOnTop(w, topmost ? SDL_TRUE : SDL_FALSE);
        }
    }

    void MinimizeNativeWindow(HWND hwnd) override
    {
        if (SDL_Window* w = WindowOf(hwnd)) {
            SDL_MinimizeWindow(w);
        }
    }

    void RestoreNativeWindow(HWND hwnd) override
    {
        if (SDL_Window* w = WindowOf(hwnd)) {
            SDL_RestoreWindow(w);
        }
    }

    void RaiseNativeWindow(HWND hwnd) override
    {
        if (SDL_Window* w = WindowOf(hwnd)) {
            SDL_RaiseWindow(w);
        }
    }

    // The hit test has already handed the press to the window manager.
    void BeginNativeDrag(HWND) override { }

    // rect is the dirty region in window pixels, and both the bitmap and the window surface are
    // indexed by the same coordinates. The region is clipped to whichever of the two is smaller.
    // For example, rect (0,0,500,500) with a 400x300 bitmap and a 420x310 surface copies only
    // (0,0,400,300).
    void Present(HWND hwnd, const uint32_t* pixels, int stride, CSize size, const CRect& rect, bool layered,
        COLORREF back) override
    {
        SDL_Window* w = WindowOf(hwnd);
        SDL_Surface* s = w ? SDL_GetWindowSurface(w) : nullptr;
        if (!s) {
            return;
        }
        CRect r;
        if (!r.IntersectRect(rect, CRect(0, 0, std::min(size.cx, s->w), std::min(size.cy, s->h)))) {
            return;
        }
        // direct means the surface stores pixels as 0x00RRGGBB words, the bitmap's own layout, so
        // words can be stored without conversion.
        bool direct = s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00FF0000
            && s->format->Gmask == 0x0000FF00 && s->format->Bmask == 0x000000FF;
        // Surfaces that need locking must be locked before s->pixels is touched, and unlocked
        // after the loop.
        if (SDL_MUSTLOCK(s)) {
            SDL_LockSurface(s);
        }
        int rowWords = stride / 4;
        for (int y = r.top; y < r.bottom; ++y) {
            const uint32_t* src = pixels + static_cast<size_t>(y) * rowWords;
            auto* row = reinterpret_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
            if (direct && !layered) {
                // The common case, kept free of branches so that it is copied many pixels at
                // a time: the picture streaming colours presents most of the window this way.
                auto* out = reinterpret_cast<uint32_t*>(row);
                for (int x = r.left; x < r.right; ++x) {
                    // Alpha is forced to opaque because the window surface shows no per-pixel
                    // transparency.
                    out[x] = src[x] | 0xFF000000u;
                }
                continue;
            }
            for (int x = r.left; x < r.right; ++x) {
                // Without per-pixel alpha on screen, translucent pixels are shown over the
                // window's back colour; plain windows are opaque apart from rounding.
                uint32_t p = layered ? ComposeOver(src[x], back) : (src[x] | 0xFF000000u);
                if (direct) {
                    reinterpret_cast<uint32_t*>(row)[x] = p;
                } else {
                    // Other formats go through SDL_MapRGB, and only BytesPerPixel bytes are
                    // written, so 2- and 3-byte surfaces keep their neighbouring pixels intact.
                    Uint32 mapped = SDL_MapRGB(s->format, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
                    SDL_memcpy(row + x * s->format->BytesPerPixel, &mapped, s->format->BytesPerPixel);
                }
            }
        }
        if (SDL_MUSTLOCK(s)) {
            SDL_UnlockSurface(s);
        }
        // Only the clipped rectangle is pushed to the screen.
        SDL_Rect sr { r.left, r.top, r.Width(), r.Height() };
        SDL_UpdateWindowSurfaceRects(w, &sr, 1);
    }

    void SetMouseCapture(bool capture) override { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

    void SetNativeCursor(HCURSOR cursor) override
    {
        SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
        // Handles other than the four listed show the arrow.
        switch (cursor) {
        case IDC_HAND:
            id = SDL_SYSTEM_CURSOR_HAND;
            break;
        case IDC_IBEAM:
            id = SDL_SYSTEM_CURSOR_IBEAM;
            break;
        case IDC_SIZEALL:
            id = SDL_SYSTEM_CURSOR_SIZEALL;
            break;
        case IDC_WAIT:
            id = SDL_SYSTEM_CURSOR_WAIT;
            break;
        default:
            break;
        }
        // Cursors are created on first use and cached by system cursor id until the destructor
        // frees them. A failed creation leaves a null entry, and that entry is tried again on the
        // next call.
        SDL_Cursor*& c = m_cursors[id];
        if (!c) {
            c = SDL_CreateSystemCursor(id);
        }
        if (c) {
            SDL_SetCursor(c);
        }
    }

    CPoint GetGlobalCursorPos() override
    {
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        return CPoint(x, y);
    }

    void StartTextInput(HWND, const CRect& caret) override
    {
        // The caret rect is handed over before text input starts, so the input method can place
        // its candidate window next to the caret.
        SDL_Rect r { caret.left, caret.top, caret.Width(), caret.Height() };
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    }

    void StopTextInput() override { SDL_StopTextInput(); }

    // SDL reports success with 0.
    bool SetClipboardText(const std::string& utf8) override { return SDL_SetClipboardText(utf8.c_str()) == 0; }

    std::string GetClipboardText() override
    {
        // SDL returns a newly allocated string, freed here once it has been copied; a null result
        // becomes an empty string.
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }

    // Picks the display whose usable bounds lie nearest the rect's centre by squared distance; a
    // centre inside a display counts as distance 0, and ties keep the lower-numbered display.
    // Right and bottom edges are exclusive, hence the +1. For a centre of (2000,500), display
    // (0,0,1920,1040) scores dx = 81, dist = 6561, while (1920,0,3840,1040) contains the centre
    // and wins with 0. When no display reports bounds, a fixed 1920x1080 area at the origin is
    // returned.
    CRect GetWorkAreaNear(const CRect& rect) override
    {
        int n = SDL_GetNumVideoDisplays();
        CPoint c = rect.CenterPoint();
        CRect best(0, 0, 1920, 1080);
        long bestDist = -1;
        for (int i = 0; i < n; ++i) {
            SDL_Rect b;
            if (SDL_GetDisplayUsableBounds(i, &b) != 0) {
                continue;
            }
            CRect r(b.x, b.y, b.x + b.w, b.y + b.h);
            long dx = c.x < r.left ? r.left - c.x : c.x >= r.right ? c.x - r.right + 1 : 0;
            long dy = c.y < r.top ? r.top - c.y : c.y >= r.bottom ? c.y - r.bottom + 1 : 0;
            long dist = dx * dx + dy * dy;
            if (bestDist < 0 || dist < bestDist) {
                bestDist = dist;
                best = r;
            }
        }
        return best;
    }

    // Reports the full bounds of display 0, not its usable area, and the same fixed size when SDL
    // cannot report them.
    CSize GetScreenSize() override
    {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(0, &b) != 0) {
            return CSize(1920, 1080);
        }
        return CSize(b.w, b.h);
    }

    void PollEvents(BackendEventSink& sink) override
    {
        // The sink is remembered because SDL calls HitTest outside this loop, and HitTest needs
        // the sink to decide whether a point drags the window.
        m_sink = &sink;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            Deliver(sink, e);
        }
    }

    void WaitEvents(BackendEventSink& sink, int timeoutMs) override
    {
        m_sink = &sink;
        SDL_Event e;
        // Blocks for at most timeoutMs waiting for one event, then drains whatever else is queued
        // without blocking.
        if (SDL_WaitEventTimeout(&e, timeoutMs)) {
            Deliver(sink, e);
        }
        PollEvents(sink);
    }

    void Wake() override
    {
        // One wake event in flight is enough to end any wait.
        if (m_wakeQueued.exchange(true)) {
            return;
        }
        // The flag is cleared in Deliver when this event is taken off the queue, so the next Wake
        // after that posts again; the atomic exchange lets Wake be called from another thread.
        SDL_Event e {};
        e.type = m_wakeEvent;
        SDL_PushEvent(&e);
    }

private:
    // Returns nullptr for handles that were never created or have already been destroyed.
    SDL_Window* WindowOf(HWND hwnd)
    {
        auto it = m_windows.find(hwnd);
        return it == m_windows.end() ? nullptr : it->second;
    }

    HWND HwndOf(Uint32 id)
    {
        auto it = m_byId.find(id);
        return it == m_byId.end() ? nullptr : it->second;
    }

    // SDL calls this with a point relative to the window. The window is draggable only when the
    // sink says so; before the first poll, and for unknown windows, presses go to the window as
    // usual.
    static SDL_HitTestResult HitTest(SDL_Window* win, const SDL_Point* area, void* data)
    {
        auto* self = static_cast<SdlBackend*>(data);
        HWND hwnd = self->HwndOf(SDL_GetWindowID(win));
        if (!hwnd || !self->m_sink) {
            return SDL_HITTEST_NORMAL;
        }
        return self->m_sink->IsNativeDragPoint(hwnd, CPoint(area->x, area->y)) ? SDL_HITTEST_DRAGGABLE
                                                                                  : SDL_HITTEST_NORMAL;
    }

    // Every button other than right and middle, extra buttons included, is reported as Left.
    static MouseButton ButtonOf(Uint8 b)
    {
        return b == SDL_BUTTON_RIGHT ? MouseButton::Right : b == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                                                  : MouseButton::Left;
    }

    // Events for windows no longer in m_byId are dropped. Both RESTORED and MAXIMIZED report that
    // the window is no longer minimized.
    void DeliverWindowEvent(BackendEventSink& sink, const SDL_WindowEvent& we)
    {
        HWND hwnd = HwndOf(we.windowID);
        if (!hwnd) {
            return;
        }
        switch (we.event) {
        case SDL_WINDOWEVENT_CLOSE:
            sink.OnNativeCloseRequest(hwnd);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            sink.OnNativeFocus(hwnd, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            sink.OnNativeFocus(hwnd, false);
            break;
        case SDL_WINDOWEVENT_MOVED:
            sink.OnNativeMoved(hwnd, CPoint(we.data1, we.data2));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            sink.OnNativeResized(hwnd, CSize(we.data1, we.data2));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            sink.OnNativeMinimized(hwnd, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            sink.OnNativeMinimized(hwnd, false);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            sink.OnNativeExposed(hwnd);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            sink.OnNativeMouseLeave(hwnd);
            break;
        default:
            break;
        }
    }

    void Deliver(BackendEventSink& sink, const SDL_Event& e)
    {
        // A wake event carries nothing for the sink; taking it off the queue only re-arms Wake.
        if (e.type == m_wakeEvent) {
            m_wakeQueued = false;
            return;
        }
        switch (e.type) {
        case SDL_MOUSEMOTION:
            if (HWND h = HwndOf(e.motion.windowID)) {
                sink.OnNativeMouseMove(h, CPoint(e.motion.x, e.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (HWND h = HwndOf(e.button.windowID)) {
                sink.OnNativeMouseButton(
                    h, CPoint(e.button.x, e.button.y), ButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (HWND h = HwndOf(e.wheel.windowID)) {
                // A flipped direction is negated so that positive always means the same physical
                // direction. Each step is then scaled by 120, so y = -2 is reported as -240. The
                // position comes from the current mouse state relative to the focused window.
                int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                int mx = 0;
                int my = 0;
                SDL_GetMouseState(&mx, &my);
                sink.OnNativeMouseWheel(h, CPoint(mx, my), y * 120);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            UINT vk = SdlKeyToVk(e.key.keysym.sym, e.key.keysym.scancode);
            // Keys that SdlKeyToVk maps to 0 are not forwarded.
            if (vk) {
                sink.OnNativeKey(vk, static_cast<UINT>(e.key.keysym.scancode), e.type == SDL_KEYDOWN,
                    e.key.repeat != 0);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Text and composition events carry no window handle and go straight to the sink.
            sink.OnNativeText(e.text.text);
            break;
        case SDL_TEXTEDITING:
            sink.OnNativeComposition(e.edit.text, e.edit.start);
            break;
        case SDL_TEXTEDITING_EXT:
            // A composition longer than the plain event's 31 bytes comes whole in this one.
            sink.OnNativeComposition(e.editExt.text ? e.editExt.text : "", e.editExt.start);
            // The extended event's text is allocated by SDL and belongs to the receiver, so it is
            // freed once the sink returns; the sink must copy anything it keeps.
            SDL_free(e.editExt.text);
            break;
        case SDL_WINDOWEVENT:
            DeliverWindowEvent(sink, e.window);
            break;
        case SDL_QUIT:
            sink.OnNativeQuit();
            break;
        default:
            break;
        }
    }

    Uint32 m_wakeEvent;
    // True from the moment Wake pushes an event until Deliver takes that event off the queue.
    std::atomic<bool> m_wakeQueued { false };
    // The sink last passed to PollEvents or WaitEvents, and null before the first call.
    BackendEventSink* m_sink = nullptr;
    std::unordered_map<HWND, SDL_Window*> m_windows;
    std::unordered_map<Uint32, HWND> m_byId;
    // Keyed by SDL_SystemCursor id; an entry may be null when creation failed.
    std::unordered_map<int, SDL_Cursor*> m_cursors;
};

} // namespace

// Returns nullptr when neither an X11 nor a Wayland display is named in the environment, when SDL
// video fails to start, or when no user event type is left. In that last case the video subsystem
// is shut down again. Hints are set before SDL_InitSubSystem so they are in force when video
// starts.
std::unique_ptr<WindowBackend> CreateSdlBackend()
{
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wl || !*wl)) {
        return nullptr;
    }
    // The first click on an inactive window must reach the control under it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Closing the last window then yields only a close request, never SDL_QUIT, so the toolkit
    // decides when to exit; mouse capture happens only through SetMouseCapture.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // We draw every pixel ourselves and present small dirty rects: the plain window framebuffer
    // is enough. Left to decide, SDL may put an OpenGL renderer behind the window surface, which
    // destroys and recreates the native window on its first present (the window flashes and
    // its X id changes) and starts GL worker threads on software renderers.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return nullptr;
    }
    // Only under the x11 video driver.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string_view(driver) == "x11") {
        TolerateStaleWakeups();
    }
    // SDL2 starts text input when video starts; it is stopped here so text input is active only
    // between StartTextInput and StopTextInput.
    SDL_StopTextInput();
    Uint32 wake = SDL_RegisterEvents(1);
    // SDL_RegisterEvents returns (Uint32)-1 when no user event types remain.
    if (wake == static_cast<Uint32>(-1)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<SdlBackend>(wake);
}

} // namespace lumo
