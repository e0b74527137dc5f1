/*
 * Builds a per-user socket path, using XDG_RUNTIME_DIR only when it is absolute, and otherwise a
 * /tmp name kept apart by the real uid.
 */
#include "platform/LocalSocket.h"

#include "lumoui/Manager.h"

#include <cstdlib>
#include <unistd.h>

namespace clavora {

std::string RuntimeSocketPath(const std::string& suffix)
{
    const std::string name = lumo::Manager::GetDeviceName();
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return std::string(runtime) + "/" + name + suffix;
    return "/tmp/" + name + "-" + std::to_string(::getuid()) + suffix;
}

} // namespace clavora
