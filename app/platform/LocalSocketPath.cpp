#include "platform/LocalSocket.h"

#include "lumoui/Manager.h"

#include <cstdlib>

namespace clavora {

std::string RuntimeSocketPath(const std::string& suffix)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && *runtime == '/' ? runtime : "/tmp";
    return folder + "/" + lumo::Manager::GetDeviceName() + suffix;
}

} // namespace clavora
