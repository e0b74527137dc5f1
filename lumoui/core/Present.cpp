/*
 * Flushes a valid memory DC and hands its pixels, stride and size to the window system backend,
 * which presents them to the window.
 */
#include "core/Present.h"
#include "platform/WindowSystem.h"

namespace lumo {

void PresentToWindow(HWND hwnd, const MemDC& dc, const CRect& rect, bool layered, COLORREF back)
{
    if (!dc.IsValid() || !IsWindow(hwnd)) {
        return;
    }
    dc.Flush();
    WindowSystem::Get().Backend().Present(hwnd, dc.Bits(), dc.Stride(), dc.GetSize(), rect, layered, back);
}

} // namespace lumo
