#include "platform/ActiveWindowSource.h"

#include "platform/WaylandActiveWindowSource.h"
#include "platform/X11ActiveWindowSource.h"

#include <cstdlib>

namespace clavora {

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

std::unique_ptr<ActiveWindowSource> CreateActiveWindowSource()
{
    // On a Wayland session only the compositor knows which window is in front: the X server
    // beside it (where this program's own window may live) sees only the windows of X
    // clients. The Wayland source does not start where the compositor does not name its
    // windows.
    if (IsSet("WAYLAND_DISPLAY"))
        return std::make_unique<WaylandActiveWindowSource>();
    if (!IsSet("DISPLAY"))
        return nullptr;
    return std::make_unique<X11ActiveWindowSource>();
}

} // namespace clavora
