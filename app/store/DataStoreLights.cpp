/*
 * Stores lighting modes per profile in t_light_data and per-key colours in t_key_light_data, each
 * public method holding m_lock for its whole call. The active mode is a status flag:
 * MarkActiveLightMode sets it to 1 on one profile and mode after clearing it everywhere, and its
 * callers run both updates inside Atomically. The custom key-colour set is replaced by deleting it
 * and inserting the new set in one Atomically call.
 */
#include "store/DataStore.h"

#include "store/StoreQuery.h"

namespace clavora {

using namespace storequery;

namespace {

// Maps a SELECT * row by position, so indices 0 to 12 must follow t_light_data's column order; a
// column added or moved in the table shifts every field after it.
LightRecord ReadLight(const SQLiteStatement& row)
{
    LightRecord record;
    record.light_id = row.ColumnInt(0);
    record.profile = row.ColumnInt(1);
    record.name = ColumnString(row, 2);
    record.mode = row.ColumnInt(3);
    record.brightness = row.ColumnInt(4);
    record.speed = row.ColumnInt(5);
    record.direction = row.ColumnInt(6);
    record.colorful = row.ColumnInt(7);
    record.colorindex = row.ColumnInt(8);
    record.color_value = row.ColumnInt(9);
    record.config_func = row.ColumnInt(10);
    record.reserved = row.ColumnInt(11);
    record.status = row.ColumnInt(12);
    return record;
}

// Same positional mapping for t_key_light_data, columns 0 to 4.
KeyLight ReadKeyLight(const SQLiteStatement& row)
{
    KeyLight record;
    record.keylight_id = row.ColumnInt(0);
    record.profile = row.ColumnInt(1);
    record.light_id = row.ColumnInt(2);
    record.key_code = row.ColumnInt(3);
    record.key_rgb = row.ColumnInt(4);
    return record;
}

constexpr const char* kDeleteKeyLightSet = "DELETE FROM t_key_light_data WHERE light_id = ?";
constexpr const char* kInsertLight
    = "INSERT INTO t_light_data(profile, name, mode, brightness, speed, direction, colorful, colorindex, "
      "color_value, config_func, reserved, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";

// Binds in the order of kInsertLight's column list. light_id is left out; InsertLight returns the
// new row id instead.
int BindLight(SQLiteStatement& s, const LightRecord& l)
{
    return BindAll(s, l.profile, l.name, l.mode, l.brightness, l.speed, l.direction, l.colorful, l.colorindex,
        l.color_value, l.config_func, l.reserved, l.status);
}

// Both statements of marking the active mode; callers hold the lock.
bool MarkActiveLightMode(SQLiteDB& db, int profile, int mode)
{
    // Clears status on every row of every profile, not only this one. This statement's result is
    // ignored, and only the second update decides the return value.
    Run(db, "UPDATE t_light_data SET status = ?", 0);
    return RunOk(db, "UPDATE t_light_data SET status = ? WHERE profile = ? and mode = ?", 1, profile, mode);
}

} // namespace

int DataStore::CountLights(int profile)
{
    std::lock_guard lock(m_lock);
    return ReadInt(m_db, 0, "select count(*) FROM t_light_data WHERE profile = ?", profile);
}

int DataStore::InsertLight(const LightRecord& l)
{
    std::lock_guard lock(m_lock);
    // Wraps the one record in a vector so the batch insert and BindLight can be reused. Runs
    // outside Atomically and returns 0 when the insert fails.
    return InsertEach(m_db, kInsertLight, std::vector { l }, BindLight) ? m_db.LastInsertRowId() : 0;
}

bool DataStore::SeedLights(const std::vector<LightRecord>& lights, int activeMode)
{
    std::lock_guard lock(m_lock);
    // The active mark goes to profile 1, whatever profile the seeded lights carry.
    return Atomically(
        m_db, [&] { return InsertEach(m_db, kInsertLight, lights, BindLight) && MarkActiveLightMode(m_db, 1, activeMode); });
}

bool DataStore::UpdateLight(const LightRecord& l)
{
    std::lock_guard lock(m_lock);
    // Finds the row by profile and mode, not by light_id. Name and status are left alone, so an
    // update never changes which mode is active.
    return RunOk(m_db,
        "UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, colorful = ?, colorindex = ?, "
        "color_value = ?, config_func = ?, reserved = ? WHERE profile = ? AND mode = ?",
        l.brightness, l.speed, l.direction, l.colorful, l.colorindex, l.color_value, l.config_func,
        l.reserved, l.profile, l.mode);
}

bool DataStore::SetActiveLightMode(int profile, int mode)
{
    std::lock_guard lock(m_lock);
    return Atomically(m_db, [&] { return MarkActiveLightMode(m_db, profile, mode); });
}

int DataStore::GetActiveLightMode(int profile)
{
    std::lock_guard lock(m_lock);
    return ReadInt(m_db, 0, "SELECT mode FROM t_light_data WHERE profile = ? and status = ?", profile, 1);
}

bool DataStore::GetLight(int profile, int mode, LightRecord& out)
{
    std::lock_guard lock(m_lock);
    return ReadFirst(
        m_db, out, ReadLight, "SELECT * FROM t_light_data WHERE profile = ? AND mode = ?", profile, mode);
}

int DataStore::ListLights(int profile, std::vector<LightRecord>& out)
{
    std::lock_guard lock(m_lock);
    return ReadRows(m_db, out, ReadLight, "SELECT * FROM t_light_data WHERE profile = ?", profile);
}

bool DataStore::InsertKeyLightsLocked(const std::vector<KeyLight>& lights, std::optional<int> light_id)
{
    // Takes no lock, so callers must hold m_lock. A given light_id replaces each record's own;
    // nullopt keeps them.
    return InsertEach(m_db,
        "INSERT INTO t_key_light_data(profile, light_id, key_code, key_rgb) VALUES (?, ?, ?, ?);", lights,
        [&](SQLiteStatement& s, const KeyLight& k) {
            BindAll(s, k.profile, light_id.value_or(k.light_id), k.key_code, k.key_rgb);
        });
}

int DataStore::InsertKeyLights(const std::vector<KeyLight>& lights)
{
    std::lock_guard lock(m_lock);
    // All or nothing: half a colour set would be sent to the keyboard as if it were whole.
    bool ok = Atomically(m_db, [&] { return InsertKeyLightsLocked(lights, std::nullopt); });
    // Counts the input, not rows read back: three records give 3, while an empty vector gives 0,
    // the same as a failure.
    return ok ? static_cast<int>(lights.size()) : 0;
}

bool DataStore::DeleteCustomKeyLights()
{
    std::lock_guard lock(m_lock);
    return RunOk(m_db, kDeleteKeyLightSet, kCustomKeyLightSet);
}

int DataStore::ListKeyLights(int light_id, std::vector<KeyLight>& out)
{
    std::lock_guard lock(m_lock);
    // Filters by light_id only, so matching rows of every profile come back.
    return ReadRows(m_db, out, ReadKeyLight, "SELECT * FROM t_key_light_data WHERE light_id = ?", light_id);
}

bool DataStore::SaveCustomKeyLights(const std::vector<KeyLight>& lights)
{
    std::lock_guard lock(m_lock);
    return Atomically(m_db, [&] {
        // Every record is stored under kCustomKeyLightSet, whatever light_id it carries.
        return RunOk(m_db, kDeleteKeyLightSet, kCustomKeyLightSet)
            && InsertKeyLightsLocked(lights, kCustomKeyLightSet);
    });
}

} // namespace clavora
