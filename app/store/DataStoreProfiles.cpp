/*
 * Keeps named profiles in t_profile_data, with each method holding m_lock for its whole call. The
 * active profile is the row whose status is 1. SetActiveProfile clears status on every row before
 * setting one, and GetActiveProfile reads that row back.
 */
#include "store/DataStore.h"

#include "store/StoreQuery.h"

namespace clavora {

using namespace storequery;

namespace {

// Positional mapping of a SELECT * row, so indices 0 to 4 must follow the table's column order.
ProfileRecord ReadProfile(const SQLiteStatement& row)
{
    ProfileRecord record;
    record.profile = row.ColumnInt(0);
    record.name = ColumnString(row, 1);
    record.status = row.ColumnInt(2);
    record.app = ColumnString(row, 3);
    record.type = row.ColumnInt(4);
    return record;
}

} // namespace

int DataStore::InsertProfile(const std::string& name, const std::string& app)
{
    std::lock_guard lock(m_lock);
    // New profiles get status 0, so inserting one never makes it active.
    return Insert(
        m_db, "INSERT INTO t_profile_data(name, status, app, type) VALUES (?, ?, ?, ?);", name, 0, app, 0);
}

bool DataStore::DeleteProfile(int profile)
{
    std::lock_guard lock(m_lock);
    // Removes only the t_profile_data row; this method touches no other table.
    return RunOk(m_db, "DELETE FROM t_profile_data WHERE profile = ?", profile);
}

bool DataStore::RenameProfile(int profile, const std::string& name)
{
    std::lock_guard lock(m_lock);
    return RunOk(m_db, "UPDATE t_profile_data SET name = ? WHERE profile = ?", name, profile);
}

bool DataStore::SetProfileApp(int profile, const std::string& app)
{
    std::lock_guard lock(m_lock);
    return RunOk(m_db, "UPDATE t_profile_data SET app = ? WHERE profile = ?", app, profile);
}

bool DataStore::GetProfileName(int profile, std::string& name)
{
    std::lock_guard lock(m_lock);
    // Cleared before the query so that a profile with no row does not leave the caller's previous
    // text in place.
    name.clear();
    return ReadFirst(
        m_db, name, [](const SQLiteStatement& row) { return ColumnString(row, 0); },
        "SELECT name FROM t_profile_data WHERE profile = ?", profile);
}

int DataStore::ListProfiles(std::vector<ProfileRecord>& out)
{
    std::lock_guard lock(m_lock);
    return ReadRows(m_db, out, ReadProfile, "SELECT * FROM t_profile_data");
}

bool DataStore::SetActiveProfile(int profile)
{
    std::lock_guard lock(m_lock);
    return Atomically(m_db, [&] {
        // The result of the clearing update is ignored; only the second update decides what the
        // lambda returns.
        Run(m_db, "UPDATE t_profile_data SET status = ?", 0);
        return RunOk(m_db, "UPDATE t_profile_data SET status = ? WHERE profile = ?", 1, profile);
    });
}

int DataStore::GetActiveProfile()
{
    std::lock_guard lock(m_lock);
    return ReadInt(m_db, 0, "SELECT profile FROM t_profile_data WHERE status = ?", 1);
}

} // namespace clavora
