/*
 * Helpers for `LightPageTest`. They build a feature keyboard model (type 201) with nine modes and
 * read a mode's stored record for profile 1. They also run SQL, such as fault triggers, on the
 * store's file through a separate connection, and show a mode with the recorders' logs emptied.
 */
#include "LightPageFixture.h"

#include "store/SQLiteDB.h"

#include <sqlite3.h>

namespace clavora::test {

KeyboardModel LightPageTest::Model()
{
    using namespace light;
    KeyboardModel model;
    // 201 lies in the 200–299 feature range used by the direction encoding.
    model.deviceType = 201;
    model.defaultMode = kWave;
    // These defaults are the brightness 4 and speed 3 that a freshly seeded record is expected to
    // hold.
    model.defaultBrightness = 4;
    model.defaultSpeed = 3;
    model.brightnessMax = 4;
    model.speedMax = 4;
    // List order is not mode order: zones (7) comes before per-key (8), so seeded records and mode
    // entries follow this list.
    model.lightModes = {
        { "401", kWave, kBrightness | kSpeed | kDirectionLeftRight | kPresets1 },
        { "402", kBreathing, kBrightness | kSpeed | kColourButton | kPresets1 },
        { "404", kStatic, kBrightness | kColourEditor | kColourButton },
        { "405", kRain, kBrightness | kSpeed | kDirectionUpDown | kPresets2 },
        { "406", kRipple, kBrightness | kSpeed | kPresets3 },
        { "410", kZones, kBrightness | kAreas },
        { "407", kPerKey, kBrightness | kCustomColours },
        { "408", kMusic, light::kMusic },
        { "409", kScreen, light::kScreen },
    };
    return model;
}

LightRecord LightPageTest::Record(int mode)
{
    LightRecord record;
    // Reports a failed read but still returns the default-constructed record.
    EXPECT_TRUE(Store().GetLight(1, mode, record)) << "mode " << mode;
    return record;
}

void LightPageTest::Plant(const std::string& sql)
{
    SQLiteDB db;
    // A second connection on the same file, so planted triggers apply to the page's own writes.
    ASSERT_TRUE(db.Open(Store().GetPath().c_str(), "", SQLITE_OPEN_READWRITE));
    ASSERT_EQ(db.Exec(sql.c_str()), SQLITE_OK) << sql;
}

void LightPageTest::Showing(int mode)
{
    // Builds only when no mode list has been recorded yet, so tests can start with `Showing`
    // alone.
    if (controls.entries.empty())
        Build();
    ASSERT_TRUE(page.ShowMode(mode));
    // Clears the host logs so a test's assertions see only what its own actions cause.
    host.writes.clear();
    host.keyColourWrites = 0;
    host.selections.clear();
}

} // namespace clavora::test
