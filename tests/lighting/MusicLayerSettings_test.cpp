/*
 * Tests the music layer settings kept in a DataStore. LoadMusicLayer seeds defaults on the first
 * load, choosing them by whether the keyboard shows many colours. StoreMusicLayer writes a layer
 * back and passes its values to a Visualizer. The gain slider moves five gain units per step.
 */
#include "lighting/music/MusicLayerSettings.h"
#include "support/StoreWithTexts.h"

#include <gtest/gtest.h>

namespace clavora::music {
namespace {

class MusicLayerSettingsTest : public test::StoreWithTexts { };

TEST_F(MusicLayerSettingsTest, GainSliderStandsForAFifth)
{
    // Gain is position × 5: 54 gives 270.
    EXPECT_EQ(GainFromPosition(54), 270);
    EXPECT_EQ(GainFromPosition(0), 0);
    EXPECT_EQ(GainFromPosition(200), 1000);
    EXPECT_EQ(PositionFromGain(300), 60);
    // 272 / 5 = 54.4, truncated to 54.
    EXPECT_EQ(PositionFromGain(272), 54);
}

// The first load seeds the layer by the keyboard's colours; a second finds it and inserts nothing.
void ExpectSeeded(DataStore& store, bool rgb)
{
    MusicLayer layer;
    ASSERT_TRUE(LoadMusicLayer(store, "Music", rgb, layer));
    // Mode 17 is seeded for many colours and 1 for one colour.
    EXPECT_EQ(layer.foremode, rgb ? 17 : 1);
    EXPECT_EQ(layer.fore_amplitude, 300);
    EXPECT_EQ(layer.backmode, 0);
    EXPECT_EQ(layer.backb_right, 100);
    EXPECT_EQ(layer.deviceindex, 0);
    // A second load with the opposite colour flag still returns the first seeding and adds no row.
    ASSERT_TRUE(LoadMusicLayer(store, "Music", !rgb, layer));
    EXPECT_EQ(store.CountMusicLayers(), 1);
    EXPECT_EQ(layer.foremode, rgb ? 17 : 1);
}

TEST_F(MusicLayerSettingsTest, FirstLoadSeedsAColourWheelForManyColours) { ExpectSeeded(Store(), true); }
TEST_F(MusicLayerSettingsTest, FirstLoadSeedsWhiteForOneColour) { ExpectSeeded(Store(), false); }

TEST_F(MusicLayerSettingsTest, StoringGivesTheVisualizerTheValues)
{
    MusicLayer layer;
    ASSERT_TRUE(LoadMusicLayer(Store(), "Music", true, layer));
    layer.foremode = 13;
    layer.fore_amplitude = GainFromPosition(54);
    layer.backmode = 9;
    layer.backb_right = 40;
    Visualizer visualizer;
    // Storing both writes the layer and hands the visualizer its parameters, the gain as a float.
    ASSERT_TRUE(StoreMusicLayer(Store(), layer, &visualizer));
    MusicLayer stored;
    ASSERT_TRUE(LoadMusicLayer(Store(), "Music", true, stored));
    EXPECT_EQ(stored.fore_amplitude, 270);
    EXPECT_EQ(stored.foremode, 13);
    EXPECT_EQ(stored.backmode, 9);
    EXPECT_EQ(stored.backb_right, 40);
    const VisualizerParams params = visualizer.GetParams();
    EXPECT_FLOAT_EQ(params.gain, 270.0f);
    EXPECT_EQ(params.foreground, 13);
    EXPECT_EQ(params.background, 9);
    EXPECT_EQ(params.backgroundPercent, 40);
}

} // namespace
} // namespace clavora::music
