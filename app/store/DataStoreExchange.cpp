#include "store/DataStore.h"

#include "store/StoreQuery.h"

#include <map>

namespace clavora {

using namespace storequery;

namespace {

constexpr const char* kInsertMacro = "INSERT INTO t_macro_data(play_times, delay_type, delay_time, "
                                     "link_count, name) VALUES (?, ?, ?, ?, ?);";
constexpr const char* kInsertMacroEvent
    = "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, "
      "delay_time) VALUES (?, ?, ?, ?, ?, ?);";

// A macro with its events under a new id; 0 when any of it could not be stored (the caller
// rolls back).
int InsertMacroWithEvents(SQLiteDB& db, const MacroWithEvents& m)
{
    const int id = Insert(db, kInsertMacro, m.macro.play_times, m.macro.delay_type, m.macro.delay_time,
        m.macro.link_count, m.macro.name);
    if (id == 0)
        return 0;
    int index = 0;
    const bool stored
        = InsertEach(db, kInsertMacroEvent, m.events, [&](SQLiteStatement& s, const MacroEvent& e) {
              BindAll(s, id, e.type, index++, e.desc, e.value, e.delay_time);
          });
    return stored ? id : 0;
}

} // namespace

int DataStore::ImportProfile(
    const std::string& name, const ProfileWithMacros& content, std::vector<int>& createdMacros)
{
    std::lock_guard lock(m_lock);
    std::vector<int> created;
    int profile = 0;
    const bool ok = Atomically(m_db, [&] {
        // A macro this store already has under the same name and id is the same macro; any
        // other becomes a new one, and keys that played its old id play the new one.
        std::map<int, int> newIds;
        for (const MacroWithEvents& m : content.macros) {
            const int known
                = ReadInt(m_db, 0, "SELECT count(*) FROM t_macro_data WHERE macro_id = ? and name = ?",
                    m.macro.macro_id, m.macro.name);
            if (known > 0)
                continue;
            const int id = InsertMacroWithEvents(m_db, m);
            if (id == 0)
                return false;
            newIds[m.macro.macro_id] = id;
            created.push_back(id);
        }
        profile = Insert(m_db, "INSERT INTO t_profile_data(name, status, app, type) VALUES (?, ?, ?, ?);",
            name, 0, std::string(), 0);
        if (profile == 0)
            return false;
        // Each key is saved as the key page saves one: its row replaced, and no row at all for
        // a function whose two values are 0.
        for (KeyAssignment key : content.keys) {
            if (key.key_code == 0)
                continue;
            if (key.macro_type == kKeyFunctionMacro) {
                if (const auto mapped = newIds.find(key.macro_value); mapped != newIds.end())
                    key.macro_value = mapped->second;
            }
            if (!RunOk(m_db,
                    "DELETE FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?",
                    profile, key.fn_layer, key.key_code))
                return false;
            if (key.macro_value == 0 && key.macro_value2 == 0)
                continue;
            if (Insert(m_db,
                    "INSERT INTO t_key_macro_data(profile, fn_layer, key_code, layout_value, layout_desc, "
                    "macro_type, macro_value, macro_value2, macro_value3, macro_desc) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                    profile, key.fn_layer, key.key_code, key.layout_value, key.layout_desc, key.macro_type,
                    key.macro_value, key.macro_value2, key.macro_value3, key.macro_desc)
                == 0)
                return false;
        }
        return true;
    });
    if (!ok)
        return 0;
    createdMacros = std::move(created);
    return profile;
}

int DataStore::ImportMacro(const MacroWithEvents& macro)
{
    std::lock_guard lock(m_lock);
    int id = 0;
    const bool ok = Atomically(m_db, [&] {
        id = InsertMacroWithEvents(m_db, macro);
        return id != 0;
    });
    return ok ? id : 0;
}

} // namespace clavora
