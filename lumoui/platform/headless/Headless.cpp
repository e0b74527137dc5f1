/*
 * Drives the window system as a native backend would, for tests. Input functions call the
 * WindowSystem's native event entry points on the calling thread. PumpMessages runs the caller's
 * queue without waiting, and the read-back functions copy window state out of HeadlessBackend.
 * When another backend is active, Instance returns null, and each read-back function then returns
 * zero, false or an empty value.
 */
#include "lumoui/Headless.h"
#include "core/WindowSystem.h"
#include "platform/PixelOps.h"
#include "platform/headless/HeadlessBackend.h"

#include <cairo.h>

namespace lumo::headless {

namespace {

WindowSystem& Sys() { return WindowSystem::Get(); }

} // namespace

// Asks for headless mode, then reports whether the window system actually runs headless.
bool Enable()
{
    WindowSystem::RequestHeadless();
    return Sys().IsHeadless();
}

bool IsActive() { return Sys().IsHeadless(); }

void UseManualClock(bool manual) { Sys().SetManualClock(manual); }
void AdvanceTime(uint32_t ms) { Sys().AdvanceClock(ms); }

void MouseMove(HWND hwnd, int x, int y) { Sys().OnNativeMouseMove(hwnd, CPoint(x, y)); }

// A move to the same point comes first, so the press arrives at the pointer's current position.
void MouseDown(HWND hwnd, int x, int y, bool right)
{
    Sys().OnNativeMouseMove(hwnd, CPoint(x, y));
    Sys().OnNativeMouseButton(hwnd, CPoint(x, y), right ? MouseButton::Right : MouseButton::Left, true);
}

// Unlike MouseDown, sends no move first.
void MouseUp(HWND hwnd, int x, int y, bool right)
{
    Sys().OnNativeMouseButton(hwnd, CPoint(x, y), right ? MouseButton::Right : MouseButton::Left, false);
}

void Click(HWND hwnd, int x, int y, bool right)
{
    MouseDown(hwnd, x, y, right);
    MouseUp(hwnd, x, y, right);
}

// At a point the window system reports as a native drag point, the backend starts a native drag,
// which HeadlessBackend counts in drags, and no button-down reaches the window. Anywhere else this
// is an ordinary left press.
void WindowManagerPress(HWND hwnd, int x, int y)
{
    Sys().OnNativeMouseMove(hwnd, CPoint(x, y));
    if (Sys().IsNativeDragPoint(hwnd, CPoint(x, y))) {
        Sys().Backend().BeginNativeDrag(hwnd);
        return;
    }
    Sys().OnNativeMouseButton(hwnd, CPoint(x, y), MouseButton::Left, true);
}

void Wheel(HWND hwnd, int x, int y, int delta) { Sys().OnNativeMouseWheel(hwnd, CPoint(x, y), delta); }
void MouseLeave(HWND hwnd) { Sys().OnNativeMouseLeave(hwnd); }
void KeyDown(UINT vk, UINT usage) { Sys().OnNativeKey(vk, usage, true, false); }
void KeyUp(UINT vk, UINT usage) { Sys().OnNativeKey(vk, usage, false, false); }
void Text(const std::string& utf8) { Sys().OnNativeText(utf8); }
void Composition(const std::string& utf8, int cursor) { Sys().OnNativeComposition(utf8, cursor); }

// Focus is settled at once, as the loop does after backend events.
void Focus(HWND hwnd, bool gained)
{
    Sys().OnNativeFocus(hwnd, gained);
    Sys().SettleFocus();
}

void CloseRequest(HWND hwnd) { Sys().OnNativeCloseRequest(hwnd); }

// Each message is peeked first, so WM_QUIT stays queued and ends the loop. Otherwise the message
// is removed and dispatched. Work that is not yet due is left alone, since nothing here waits.
// Returns the number of messages dispatched.
int PumpMessages()
{
    int n = 0;
    MSG msg;
    while (Sys().GetMessage(&msg, false, false)) {
        if (msg.message == WM_QUIT) {
            break;
        }
        Sys().GetMessage(&msg, false, true);
        Sys().Dispatch(&msg);
        ++n;
    }
    return n;
}

// Returns the pixel unpremultiplied, or 0 outside the window or without the headless backend.
ARGB GetPixel(HWND hwnd, int x, int y)
{
    HeadlessBackend* b = HeadlessBackend::Instance();
    uint32_t p = 0;
    if (!b || !b->PixelAt(hwnd, x, y, &p)) {
        return 0;
    }
    return Unpremultiply(p);
}

// Writes a copy of the presented bitmap, whose premultiplied ARGB32 pixels match cairo's ARGB32
// image format, with rows of width * 4 bytes. Fails for a window that has never been presented.
bool SavePng(HWND hwnd, const std::string& path)
{
    HeadlessBackend* b = HeadlessBackend::Instance();
    HeadlessBackend::Window w;
    if (!b || !b->Snapshot(hwnd, &w) || w.size.cx <= 0 || w.size.cy <= 0) {
        return false;
    }
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(w.pixels.data()),
        CAIRO_FORMAT_ARGB32, w.size.cx, w.size.cy, w.size.cx * 4);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

// The count and the rect accumulate from window creation or the last ResetPresented.
int GetPresentCount(HWND hwnd)
{
    HeadlessBackend::Window w;
    HeadlessBackend* b = HeadlessBackend::Instance();
    return b && b->Snapshot(hwnd, &w) ? w.presents : 0;
}

CRect GetPresentedRect(HWND hwnd)
{
    HeadlessBackend::Window w;
    HeadlessBackend* b = HeadlessBackend::Instance();
    return b && b->Snapshot(hwnd, &w) ? w.presented : CRect();
}

void ResetPresented(HWND hwnd)
{
    if (HeadlessBackend* b = HeadlessBackend::Instance()) {
        b->ResetPresented(hwnd);
    }
}

bool IsShown(HWND hwnd)
{
    HeadlessBackend::Window w;
    HeadlessBackend* b = HeadlessBackend::Instance();
    return b && b->Snapshot(hwnd, &w) && w.shown;
}

CSize GetIconSize(HWND hwnd)
{
    HeadlessBackend::Window w;
    HeadlessBackend* b = HeadlessBackend::Instance();
    return b && b->Snapshot(hwnd, &w) ? w.iconSize : CSize();
}

// Icon pixels are stored row by row: x 2, y 1 in a 16-wide icon reads index 18.
ARGB GetIconPixel(HWND hwnd, int x, int y)
{
    HeadlessBackend::Window w;
    HeadlessBackend* b = HeadlessBackend::Instance();
    if (!b || !b->Snapshot(hwnd, &w) || x < 0 || y < 0 || x >= w.iconSize.cx || y >= w.iconSize.cy) {
        return 0;
    }
    return Unpremultiply(
        w.icon[static_cast<size_t>(y) * static_cast<size_t>(w.iconSize.cx) + static_cast<size_t>(x)]);
}

int GetDragCount(HWND hwnd)
{
    HeadlessBackend::Window w;
    HeadlessBackend* b = HeadlessBackend::Instance();
    return b && b->Snapshot(hwnd, &w) ? w.drags : 0;
}

HCURSOR GetCurrentCursor()
{
    HeadlessBackend* b = HeadlessBackend::Instance();
    return b ? b->Cursor() : 0;
}

bool IsTextInputOn()
{
    HeadlessBackend* b = HeadlessBackend::Instance();
    return b && b->TextInputOn();
}

} // namespace lumo::headless
