// Any settings.ini the program finds in its settings folder: reading never fails hard, and a
// write either lands (and reads back) or leaves a file it cannot understand exactly as it was.
#include "FuzzSupport.h"

#include "platform/Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace {

using namespace clavora;
using fuzz::Check;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

const std::string& SettingsPath()
{
    static const std::string path = [] {
        char folder[] = "/tmp/clavora-settings-fuzz-XXXXXX";
        Check(mkdtemp(folder) != nullptr);
        setenv("XDG_CONFIG_HOME", folder, 1);
        mkdir((std::string(folder) + "/Clavora").c_str(), 0700);
        return GetSettingsPath();
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = SettingsPath();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    ReadSetting(kSettingExitMode);
    ReadSetting(kSettingLanguage);
    ReadLanguageSetting();

    WriteSetting(kSettingExitMode, "1");
    const std::string after = ReadAll(path);
    Check(ReadSetting(kSettingExitMode) == 1 || after == bytes);
    return 0;
}
