#include "platform/ActiveWindowSource.h"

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
    // The X server of a Wayland session sees only the windows of X clients, so it cannot say
    // which application is in front.
    // FIXME: compositors that offer the foreign-toplevel protocol could tell.
    if (IsSet("WAYLAND_DISPLAY"))
        return nullptr;
    if (!IsSet("DISPLAY"))
        return nullptr;
    return std::make_unique<X11ActiveWindowSource>();
}

} // namespace clavora
