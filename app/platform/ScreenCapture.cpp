#include "platform/ScreenCapture.h"

#include "platform/PortalScreenCapture.h"
#include "platform/Settings.h"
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

CaptureOpening OpenScreenCapture(const GiveUp& giveUp)
{
    // An X client on a Wayland desktop would see only the few X windows there.
    if (IsWaylandSession()) {
        const PortalScreenCapture::TokenStore tokens {
            [] { return ReadSettingText(kSettingScreenCastToken); },
            [](const std::string& token) { WriteSetting(kSettingScreenCastToken, token); },
        };
        return PortalScreenCapture::Open({}, tokens, giveUp);
    }
    return { X11ScreenCapture::Open() };
}

} // namespace clavora
