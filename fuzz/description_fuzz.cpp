// config.xml and a model's description file as the program loads them at start, one of them
// replaced by the input (byte 0 even: config.xml, odd: the description of the first model),
// the other the shipped one. Whatever they say, the lists and the model come out consistent:
// every key has a place in the grid maps it claims, and nothing is read past its end.
#include "FuzzSupport.h"

#include "description/DeviceDescription.h"
#include "platform/Paths.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace clavora;
using fuzz::Check;
namespace fs = std::filesystem;

// The program's folder for the run: the shipped config.xml and descriptions, copied once.
const fs::path& AppFolder()
{
    static const fs::path folder = [] {
        char name[] = "/tmp/clavora-description-fuzz-XXXXXX";
        Check(mkdtemp(name) != nullptr);
        fs::create_directories(fs::path(name) / "layouts");
        setenv("XDG_CONFIG_HOME", name, 1);
        setenv("XDG_DATA_HOME", name, 1);
        SetAppFolderOverride(name);
        return fs::path(name);
    }();
    return folder;
}

void Install(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const fs::path& folder = AppFolder();
    const fs::path shipped = fs::path(__FILE__).parent_path().parent_path() / "data";
    Install(shipped / "config.xml", folder / "config.xml");
    Install(shipped / "layouts" / "halcyon104.xml", folder / "layouts" / "halcyon104.xml");
    const fs::path target = data[0] % 2 == 0 ? folder / "config.xml" : folder / "layouts" / "halcyon104.xml";
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    }

    DeviceDescription description;
    description.LoadDeviceList();
    for (const DeviceEntry& entry : description.GetDeviceList())
        description.LoadDeviceDescription(entry.device_type);
    const KeyboardModel& model = description.GetModel();
    Check(model.rowCount >= 0 && model.columnCount >= 0);
    Check(model.keyIndexMap.size() == model.lightIndexMap.size());
    for (int row = -1; row <= model.rowCount; ++row) {
        for (int column = -1; column <= model.columnCount; ++column)
            model.GridAt(row, column);
    }
    for (const KeyItem& key : model.keys)
        model.KeyIndexOf(key.code);
    return 0;
}
