// A store file someone else wrote: any bytes where the model's database belongs. The store
// opens it or refuses it; whatever rows it holds, the key tables, the keyboard's macro slots
// and the software playback are built from them without reading past anything, and the
// playback releases every key it pressed.
#include "FuzzSupport.h"

#include "device/IVirtualKeys.h"
#include "device/KeyHandler.h"
#include "device/KeyTable.h"
#include "device/MacroPlayer.h"
#include "device/StoredMacro.h"
#include "device/protocol/FeatureCommands.h"
#include "store/DataStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace clavora;
using fuzz::Check;

// The virtual keyboard as the playback sees it: what is held now.
class HeldKeys final : public IVirtualKeys {
public:
    bool FindVirtualDevice() override { return true; }
    bool Key(int usage, bool pressed) override { return Hold(usage, pressed); }
    bool MouseButton(int bit, bool pressed) override { return Hold(0x10000 + bit, pressed); }
    bool Consumer(int usage, bool pressed) override { return Hold(0x20000 + usage, pressed); }
    bool SystemControl(int usage, bool pressed) override { return Hold(0x30000 + usage, pressed); }
    void ResetReports() override { held.clear(); }

    std::set<int> held;
    std::size_t writes = 0;

private:
    bool Hold(int what, bool pressed)
    {
        ++writes;
        if (pressed)
            held.insert(what);
        else
            held.erase(what);
        return true;
    }
};

// Time moves only by the pauses asked for.
class StillClock final : public DeviceClock {
public:
    void Pause(int ms) override { m_now += std::chrono::milliseconds(ms > 0 ? ms : 0); }
    TimePoint Now() override { return m_now; }
    void PauseUntil(TimePoint deadline) override { m_now = std::max(m_now, deadline); }

private:
    TimePoint m_now {};
};

const std::string& DbPath()
{
    static const std::string path = [] {
        char folder[] = "/tmp/clavora-store-fuzz-XXXXXX";
        Check(mkdtemp(folder) != nullptr);
        setenv("XDG_DATA_HOME", folder, 1);
        return DataStore::GetPathForModel("Fuzz");
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DataStore& store = DataStore::GetInstance();
    store.Close();
    const std::string& path = DbPath();
    store.DeleteForDevice("Fuzz");
    mkdir(path.substr(0, path.rfind('/')).c_str(), 0700);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (!store.OpenForDevice("Fuzz"))
        return 0;

    std::vector<ProfileRecord> profiles;
    store.ListProfiles(profiles);
    profiles.push_back({});
    profiles.back().profile = 1;
    for (const ProfileRecord& profile : profiles) {
        for (int layer = 0; layer < 2; ++layer) {
            std::vector<KeyAssignment> assignments;
            store.ListKeyAssignments(profile.profile, layer, assignments);
            std::vector<std::uint16_t> codes;
            for (const KeyAssignment& assignment : assignments) {
                KeyHandler::ActionOf(assignment);
                codes.push_back(static_cast<std::uint16_t>(assignment.key_code));
            }
            const KeyTable table = BuildKeyTable(codes);
            Check(ParseKeyTable(table).size() <= kKeyTableEntries);
        }
    }

    std::vector<MacroRecord> macros;
    store.ListMacros(macros);
    HeldKeys keys;
    StillClock clock;
    MacroPlayer player(keys, store, clock);
    for (const MacroRecord& macro : macros) {
        const StoredMacro stored = LoadStoredMacro(store, macro.macro_id);
        protocol::UploadSlotMacro(4, 1, 3, macro.macro_id, stored.found ? &stored.data : nullptr);
        // A play count of millions or a delay of weeks is the file's business; a stop ends
        // it like the worker's, after as many reports or waits as a user would sit through.
        keys.writes = 0;
        std::size_t checks = 0;
        player.PlayMacro(macro.macro_id, [&] { return keys.writes < 4096 && ++checks < 100000; });
        Check(keys.held.empty());
    }
    store.Close();
    return 0;
}
