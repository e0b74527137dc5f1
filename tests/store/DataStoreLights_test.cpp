/*
 * Tests the store's light data against a fresh store from StoreTest: one record per profile and
 * light mode, the per-key colour sets grouped by light_id, and the music layer. Light modes carry
 * a status column in which at most one row is marked active, set by SeedLights or
 * SetActiveLightMode and read back by GetActiveLightMode. Key light sets are written in bulk and
 * dropped or replaced as a set.
 */
#include "StoreTestSupport.h"

namespace clavora::test {
namespace {

using LightsTest = StoreTest;

// Builds a record for one profile and mode with the name "300" plus the mode (mode 5 gives "305")
// and fixed settings: brightness 4, speed 3, direction 1, colorful 0, colorindex 2, colour
// 0x00FF00, config_func 0x33, reserved 0. light_id and status are both 0.
LightRecord Light(int profile, int mode)
{
    return LightRecord { 0, profile, std::to_string(300 + mode), mode, 4, 3, 1, 0, 2, 0x00FF00, 0x33, 0, 0 };
}

TEST_F(LightsTest, InsertCountGetAndList)
{
    EXPECT_EQ(Store().CountLights(1), 0);
    // InsertLight hands back the new row id, which is positive. GetLight is looked up by profile
    // and mode, not by this id.
    const int id = Store().InsertLight(Light(1, 5));
    ASSERT_GT(id, 0);
    ASSERT_GT(Store().InsertLight(Light(1, 2)), 0);
    ASSERT_GT(Store().InsertLight(Light(2, 5)), 0);
    EXPECT_EQ(Store().CountLights(1), 2);

    LightRecord stored;
    ASSERT_TRUE(Store().GetLight(1, 5, stored));
    LightRecord expected = Light(1, 5);
    expected.light_id = id;
    EXPECT_EQ(stored, expected);
    EXPECT_FALSE(Store().GetLight(1, 9, stored));

    std::vector<LightRecord> lights;
    // ListLights returns the count and keeps insertion order, so mode 5 comes before mode 2.
    // Profile 2's row is not included.
    ASSERT_EQ(Store().ListLights(1, lights), 2);
    EXPECT_EQ(lights[0].mode, 5);
    EXPECT_EQ(lights[1].mode, 2);
}

TEST_F(LightsTest, UpdateWritesTheEightSettingsOfOneModeOnly)
{
    ASSERT_GT(Store().InsertLight(Light(1, 5)), 0);
    ASSERT_GT(Store().InsertLight(Light(1, 6)), 0);
    // The name and status differ from the stored row as well, so the checks below can show that
    // UpdateLight only touches the eight settings of profile 1, mode 5.
    LightRecord changed { 0, 1, "other name", 5, 9, 8, 7, 1, 6, 0x123456, 0x101, 3, 1 };
    ASSERT_TRUE(Store().UpdateLight(changed));

    LightRecord stored;
    ASSERT_TRUE(Store().GetLight(1, 5, stored));
    EXPECT_EQ(stored.name, "305");
    EXPECT_EQ(stored.status, 0);
    EXPECT_EQ((std::vector<int> { stored.brightness, stored.speed, stored.direction, stored.colorful,
                  stored.colorindex, stored.color_value, stored.config_func, stored.reserved }),
        (std::vector<int> { 9, 8, 7, 1, 6, 0x123456, 0x101, 3 }));
    // Mode 6 of the same profile keeps the brightness of 4 it was inserted with.
    ASSERT_TRUE(Store().GetLight(1, 6, stored));
    EXPECT_EQ(stored.brightness, 4);
}

TEST_F(LightsTest, SeedingInsertsEveryRecordAndActivatesOne)
{
    // The second argument names the mode to mark active. Mode 4 has a record here, so it becomes
    // the active one.
    ASSERT_TRUE(Store().SeedLights({ Light(1, 3), Light(1, 4), Light(1, 7) }, 4));
    std::vector<LightRecord> lights;
    ASSERT_EQ(Store().ListLights(1, lights), 3);
    EXPECT_EQ(lights[2].name, "307");
    EXPECT_EQ(Store().GetActiveLightMode(1), 4);
    // A default mode without a record leaves none active.
    ASSERT_TRUE(Store().SeedLights({ Light(1, 8) }, 9));
    EXPECT_EQ(Store().GetActiveLightMode(1), 0);
    // Seeding again adds to the earlier rows rather than replacing them: 3 + 1 = 4.
    EXPECT_EQ(Store().CountLights(1), 4);
}

TEST_F(LightsTest, ActivatingAModeClearsEveryOtherRowOfEveryProfile)
{
    // Profile 2's rows start out active, yet activating mode 2 of profile 1 leaves only one active
    // row in the whole table.
    for (int mode : { 1, 2 }) {
        ASSERT_GT(Store().InsertLight(Light(1, mode)), 0);
        LightRecord other = Light(2, mode);
        other.status = 1;
        ASSERT_GT(Store().InsertLight(other), 0);
    }
    EXPECT_EQ(Store().GetActiveLightMode(1), 0);
    ASSERT_TRUE(Store().SetActiveLightMode(1, 2));
    EXPECT_EQ(Store().GetActiveLightMode(1), 2);
    EXPECT_EQ(Store().GetActiveLightMode(2), 0);
    RawDb db(Store().GetPath());
    EXPECT_EQ(db.Int("SELECT count(*) FROM t_light_data WHERE status <> 0"), 1);
}

TEST_F(LightsTest, KeyLightSets)
{
    std::vector<KeyLight> set128, set129;
    for (int code = 4; code < 8; ++code) {
        // Two sets of four keys (codes 4 to 7). Set 128 uses colour code * 0x10, so key 5 gets
        // 0x50.
        set128.push_back(KeyLight { 0, 1, 128, code, code * 0x10 });
        set129.push_back(KeyLight { 0, 1, 129, code, 0xFF });
    }
    EXPECT_EQ(Store().InsertKeyLights(set128), 4);
    EXPECT_EQ(Store().InsertKeyLights(set129), 4);
    // An empty set inserts nothing and returns 0.
    EXPECT_EQ(Store().InsertKeyLights({}), 0);

    std::vector<KeyLight> stored;
    ASSERT_EQ(Store().ListKeyLights(128, stored), 4);
    for (size_t i = 0; i < stored.size(); ++i) {
        KeyLight expected = set128[i];
        // keylight_id is assigned by the store, so it is copied before comparing. The rows come
        // back in insertion order.
        expected.keylight_id = stored[i].keylight_id;
        EXPECT_EQ(stored[i], expected);
    }

    // Only set 128 is removed; set 129 is kept.
    EXPECT_TRUE(Store().DeleteCustomKeyLights());
    EXPECT_EQ(Store().ListKeyLights(128, stored), 0);
    EXPECT_EQ(Store().ListKeyLights(129, stored), 4);
}

TEST_F(LightsTest, SavingTheCustomSetReplacesItAndStoresEveryEntryInIt)
{
    ASSERT_EQ(Store().InsertKeyLights({ KeyLight { 0, 1, 128, 4, 1 }, KeyLight { 0, 1, 128, 5, 2 } }), 2);
    ASSERT_EQ(Store().InsertKeyLights({ KeyLight { 0, 1, 130, 4, 3 } }), 1);
    // The second entry has light_id 0 but is read back under 128. Saving replaces the two earlier
    // entries of set 128 and leaves set 130 alone.
    ASSERT_TRUE(Store().SaveCustomKeyLights({ KeyLight { 0, 1, 128, 6, 7 }, KeyLight { 0, 1, 0, 7, 8 } }));

    std::vector<KeyLight> stored;
    ASSERT_EQ(Store().ListKeyLights(128, stored), 2);
    EXPECT_EQ(stored[0].key_code, 6);
    EXPECT_EQ(stored[1].key_code, 7);
    EXPECT_EQ(stored[1].light_id, 128);
    EXPECT_EQ(Store().ListKeyLights(130, stored), 1);
}

TEST_F(LightsTest, MusicLayer)
{
    EXPECT_EQ(Store().CountMusicLayers(), 0);
    EXPECT_EQ(Store().GetSelectedMusicLayer(), 0);
    // The new layer's id is 1. Its other fields take defaults: deviceindex 0, fore_amplitude 300,
    // backmode 0, backb_right 100, sel 0.
    ASSERT_EQ(Store().InsertMusicLayer("Music 1", 17), 1);
    EXPECT_EQ(Store().CountMusicLayers(), 1);
    MusicLayer layer;
    ASSERT_TRUE(Store().GetMusicLayer(1, layer));
    EXPECT_EQ(layer, (MusicLayer { 1, 1, "Music 1", 0, 17, 300, 0, 100, 0 }));
    EXPECT_FALSE(Store().GetMusicLayer(2, layer));

    ASSERT_TRUE(Store().SelectMusicLayer());
    EXPECT_EQ(Store().GetSelectedMusicLayer(), 1);
    // Layer 1 afterwards holds deviceindex 0, foremode 15, fore_amplitude 270, backmode 3 and
    // backb_right 40. sel stays 1 from SelectMusicLayer.
    ASSERT_TRUE(Store().UpdateMusicLayer(0, 15, 270, 3, 40));
    ASSERT_TRUE(Store().GetMusicLayer(1, layer));
    EXPECT_EQ(layer, (MusicLayer { 1, 1, "Music 1", 0, 15, 270, 3, 40, 1 }));
}

} // namespace
} // namespace clavora::test
