#include "platform/ScreenCapture.h"

#include "platform/X11ScreenCapture.h"

#include <cstdlib>
#include <cstring>

namespace clavora {
namespace {

bool IsWaylandSession()
{
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (type && std::strcmp(type, "wayland") == 0) || (wayland && *wayland);
}

} // namespace

std::unique_ptr<ScreenCapture> OpenScreenCapture()
{
    // FIXME: a Wayland session needs the desktop portal's screen cast; until then the screen
    // light says it is not available there rather than showing the few X windows it could see.
    if (IsWaylandSession())
        return nullptr;
    return X11ScreenCapture::Open();
}

} // namespace clavora
