/*
 * Reads the name attribute of config.xml's config/software element and accepts it only as a single
 * path component: non-empty, at most 200 bytes, not "." or "..", and with no '/' or control byte.
 */
#include "startup/DeviceName.h"

#include "xml/XmlDocument.h"

namespace clavora {

namespace {

// Longer names would not fit the file names built from them.
constexpr size_t kMaxDeviceNameBytes = 200;

} // namespace

std::string ReadDeviceName(const std::string& configPath)
{
    XmlDocument config;
    if (!config.Load(configPath) || !config.FindElem("config") || !config.IntoElem()
        || !config.FindElem("software"))
        return {};
    std::string name = config.GetAttrib("name");
    return IsUsableDeviceName(name) ? name : std::string();
}

bool IsUsableDeviceName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxDeviceNameBytes || name == "." || name == "..")
        return false;
    for (char c : name) {
        if (c == '/' || static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    return true;
}

} // namespace clavora
