#include "LightPageFixture.h"

#include <gmock/gmock.h>

#include <map>

namespace clavora::test {

namespace {

using ::testing::ElementsAre;
using Colours = std::map<int, lumo::COLORREF>;

} // namespace

class CustomLightTest : public LightPageTest {
protected:
    // Set `light_id` as stored, by key.
    static Colours StoredSet(int lightId = 128)
    {
        std::vector<KeyLight> lights;
        Store().ListKeyLights(lightId, lights);
        Colours colours;
        for (const KeyLight& light : lights) {
            EXPECT_EQ(light.profile, 1);
            EXPECT_EQ(light.light_id, lightId);
            colours[light.key_code] = static_cast<lumo::COLORREF>(light.key_rgb);
        }
        return colours;
    }
    // A click on a key: the picture toggles it, then the page hears of the click.
    void Click(int code)
    {
        if (picture.mode == PictureRecorder::Mode::Paint)
            picture.Toggle(code);
        page.OnPictureClick();
    }
    // A rubber band over these keys.
    void Band(std::initializer_list<int> codes)
    {
        for (PictureKey& key : picture.keys)
            key.checked = std::find(codes.begin(), codes.end(), key.code) != codes.end();
        page.OnPictureClick();
    }
};

TEST_F(CustomLightTest, EachPaintStoresEveryKeyOfThePictureAndWritesThem)
{
    Showing(kPerKey);
    EXPECT_EQ(picture.mode, PictureRecorder::Mode::Paint);
    EXPECT_EQ(picture.paint, 0x0000FFu);
    page.OnSwatch(0xFF0000);
    EXPECT_EQ(picture.paint, 0xFF0000u);
    EXPECT_EQ(Record(kPerKey).color_value, 0xFF0000);
    // A paint colour sends nothing.
    EXPECT_TRUE(host.writes.empty());
    EXPECT_EQ(host.keyColourWrites, 0);

    Click(5);
    EXPECT_EQ(StoredSet(), (Colours { { 4, 0 }, { 5, 0xFF0000 }, { 6, 0 }, { 7, 0 }, { 8, 0 }, { 9, 0 } }));
    EXPECT_EQ(host.keyColourWrites, 1);
    Band({ 7, 8 });
    EXPECT_EQ(StoredSet(), (Colours { { 4, 0 }, { 5, 0xFF0000 }, { 6, 0 }, { 7, 0xFF0000 }, { 8, 0xFF0000 }, { 9, 0 } }));
    EXPECT_FALSE(picture.keys[3].checked);
    // A second click takes the colour back off.
    Click(5);
    EXPECT_EQ(StoredSet()[5], 0u);
    EXPECT_EQ(host.keyColourWrites, 3);
    // Shown again, the picture holds the stored set.
    Showing(kWave);
    Showing(kPerKey);
    EXPECT_EQ(picture.Colours(), (Colours { { 4, 0 }, { 5, 0 }, { 6, 0 }, { 7, 0xFF0000 }, { 8, 0xFF0000 }, { 9, 0 } }));
}

TEST_F(CustomLightTest, APaintThatCannotBeStoredKeepsTheOldSchemeEverywhere)
{
    Showing(kPerKey);
    Click(4);
    ASSERT_EQ(StoredSet()[4], 0x0000FFu);
    host.keyColourWrites = 0;
    // The fifth insert of the next save fails, after the old set was deleted.
    Plant("CREATE TRIGGER fault BEFORE INSERT ON t_key_light_data WHEN NEW.key_code = 8 "
          "BEGIN SELECT RAISE(ABORT, 'x'); END");
    Band({ 5, 6, 7, 8, 9 });
    const Colours old { { 4, 0x0000FF }, { 5, 0 }, { 6, 0 }, { 7, 0 }, { 8, 0 }, { 9, 0 } };
    EXPECT_EQ(StoredSet(), old);
    EXPECT_EQ(picture.Colours(), old);
    EXPECT_EQ(host.keyColourWrites, 0);
}

TEST_F(CustomLightTest, SlotsOfReportKeyboardsAreSelectedAtOnceAndShownReadOnly)
{
    host.deviceType = 101;
    Build();
    Store().InsertKeyLights({ KeyLight { 0, 1, 129, 6, 0x00FF00 } });
    Showing(kPerKey);
    Click(4);
    page.OnCustomSlot(1);
    EXPECT_THAT(host.selections, ElementsAre(HostRecorder::Selection { kPerKey, 1 }));
    EXPECT_EQ(host.lightOption, 1);
    EXPECT_EQ(picture.mode, PictureRecorder::Mode::Colours);
    EXPECT_EQ(picture.Colours()[6], 0x00FF00u);
    EXPECT_EQ(picture.Colours()[4], 0u);
    // Nothing painted here replaces set 128.
    Band({ 5 });
    EXPECT_EQ(StoredSet(), (Colours { { 4, 0x0000FF }, { 5, 0 }, { 6, 0 }, { 7, 0 }, { 8, 0 }, { 9, 0 } }));
    EXPECT_EQ(host.keyColourWrites, 1);
    EXPECT_TRUE(host.writes.empty());

    page.OnCustomSlot(0);
    EXPECT_EQ(host.selections.back(), (HostRecorder::Selection { kPerKey, 0 }));
    EXPECT_EQ(picture.mode, PictureRecorder::Mode::Paint);
    EXPECT_EQ(picture.Colours()[4], 0x0000FFu);
    page.OnCustomSlot(3);
    page.OnCustomSlot(-1);
    EXPECT_EQ(host.selections.size(), 2u);
    EXPECT_EQ(page.GetCustomSlot(), 0);
}

TEST_F(CustomLightTest, FeatureKeyboardsTakeTheSlotWithTheLightMode)
{
    Showing(kPerKey);
    page.OnCustomSlot(2);
    EXPECT_TRUE(host.selections.empty());
    EXPECT_EQ(host.lightMode, kPerKey);
    EXPECT_EQ(host.lightOption, 2);
    EXPECT_THAT(host.writes, ElementsAre(HostRecorder::Write { false, true }));
    // The slot is the option of the per-key mode only.
    page.ShowMode(kWave);
    EXPECT_EQ(host.lightOption, 0);
    page.ShowMode(kPerKey);
    EXPECT_EQ(host.lightOption, 2);
    // Keyboards without a protocol get nothing.
    host.deviceType = 300;
    host.writes.clear();
    page.OnCustomSlot(1);
    EXPECT_TRUE(host.writes.empty());
    EXPECT_TRUE(host.selections.empty());
}

} // namespace clavora::test
