// clavoractl: controls the running Clavora program over its instance socket.

#include "ctl/ControlTool.h"
#include "lumoui/Manager.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "startup/DeviceName.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace clavora;
    // The program's own config.xml names the socket: the tool sits in the program's folder.
    std::string name = ReadDeviceName(GetAppFolder() + "config.xml");
    if (name.empty())
        name = lumo::Manager::GetDeviceName();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return ControlTool(SingleInstance::SocketPath(name)).Run(arguments, std::cout, std::cerr);
}
