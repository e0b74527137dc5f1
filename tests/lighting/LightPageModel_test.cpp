/*
 * Tests `LightPageModel` over the recorders and a store. Building seeds one record per mode, all
 * or nothing, and lists the modes the connection allows. Showing a mode fills the controls, editor
 * and picture from its record and tells the host the mode. Changing a parameter stores it first
 * and only then asks the host for a write. A refused control, an out-of-range value or a failed
 * store update sends nothing.
 */
#include "LightPageFixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>

namespace clavora::test {

namespace {

using ::testing::ElementsAre;
using Write = HostRecorder::Write;

// Reduces mode entries to their mode numbers for counting.
std::vector<int> Modes(const std::vector<ModeEntry>& entries)
{
    std::vector<int> modes;
    for (const ModeEntry& entry : entries)
        modes.push_back(entry.mode);
    return modes;
}

} // namespace

TEST_F(LightPageTest, AFreshStoreGetsOneRecordPerModeWithTheDefaults)
{
    Build();
    std::vector<LightRecord> records;
    // Nine modes give nine records, returned in the model's list order, as the loop below compares
    // by index.
    ASSERT_EQ(Store().ListLights(1, records), 9);
    const KeyboardModel model = Model();
    for (size_t i = 0; i < records.size(); ++i) {
        const LightRecord& r = records[i];
        SCOPED_TRACE(r.mode);
        EXPECT_EQ(r.name, model.lightModes[i].name);
        EXPECT_EQ(r.mode, model.lightModes[i].mode);
        EXPECT_EQ(r.config_func, model.lightModes[i].attribute);
        // Seeded values: brightness 4 and speed 3 from the model, multicolour on and colour
        // 0x0000FF.
        EXPECT_EQ(std::tie(r.profile, r.brightness, r.speed, r.direction, r.colorful, r.colorindex, r.color_value,
                      r.reserved),
            std::make_tuple(1, 4, 3, 0, 1, 0, 0x0000FF, 0));
        // Only the model's default mode is seeded active.
        EXPECT_EQ(r.status, r.mode == kWave ? 1 : 0);
    }
    // Entry names are the texts numbered by each mode's name, such as 401; entry 5 is zones
    // because of the list order.
    EXPECT_EQ(controls.entries.front(), (ModeEntry { Text(401), kWave }));
    EXPECT_EQ(controls.entries[5], (ModeEntry { Text(410), kZones }));
    EXPECT_EQ(controls.selectedMode, kWave);
    // A second build keeps what is stored.
    LightRecord changed = Record(kStatic);
    changed.brightness = 1;
    ASSERT_TRUE(Store().UpdateLight(changed));
    Build();
    EXPECT_EQ(Store().ListLights(1, records), 9);
    EXPECT_EQ(Record(kStatic).brightness, 1);
}

TEST_F(LightPageTest, SeedingIsAllOrNothing)
{
    // The trigger aborts the insert of mode 7, the sixth in the list.
    Plant("CREATE TRIGGER fault BEFORE INSERT ON t_light_data WHEN NEW.mode = 7 BEGIN SELECT RAISE(ABORT, 'x'); END");
    Build();
    // No record is left, so the five earlier inserts were undone too. The mode list stays empty
    // and the controls show no flags.
    EXPECT_EQ(Store().CountLights(1), 0);
    EXPECT_TRUE(controls.entries.empty());
    EXPECT_EQ(controls.flags, 0);
    Plant("DROP TRIGGER fault");
    // With the fault gone, the same build seeds all nine.
    Build();
    EXPECT_EQ(Store().CountLights(1), 9);
    EXPECT_EQ(controls.selectedMode, kWave);
}

TEST_F(LightPageTest, MusicOnlyModesAreLeftOutOverWirelessConnections)
{
    Build();
    // Music is made active first, to see what happens when it drops out of the list.
    ASSERT_TRUE(page.ShowMode(kMusic));
    for (int connection : { -1, 0, 1, 2 }) {
        host.connectionMode = connection;
        Build();
        // Connection modes 1 and 2 count as wireless; -1 and 0 do not.
        const bool wireless = connection == 1 || connection == 2;
        const std::vector<int> modes = Modes(controls.entries);
        EXPECT_EQ(std::count(modes.begin(), modes.end(), kMusic), wireless ? 0 : 1) << connection;
        EXPECT_EQ(modes.size(), wireless ? 8u : 9u);
        // An active mode that is not listed gives way to the first one.
        EXPECT_EQ(controls.selectedMode, wireless ? kWave : kMusic) << connection;
    }
}

TEST_F(LightPageTest, ShowingAModeFillsTheControlsItsFlagsName)
{
    Build();
    // The static record gets brightness 2, single colour 0x123456; rain gets speed 1, direction 2
    // and preset index 5.
    LightRecord stored = Record(kStatic);
    stored.brightness = 2;
    stored.colorful = 0;
    stored.color_value = 0x123456;
    Store().UpdateLight(stored);
    stored = Record(kRain);
    stored.speed = 1;
    stored.direction = 2;
    stored.colorindex = 5;
    Store().UpdateLight(stored);

    struct Case {
        int mode;
        int brightness;
        int speed;
        std::array<int, 3> presets;
        lumo::COLORREF editor;
        PictureRecorder::Mode picture;
        bool frames;
    } cases[] = {
        { kWave, 4, 3, { 0, -1, -1 }, 0x0000FF, PictureRecorder::Mode::Preview, true },
        { kStatic, 2, 3, { -1, -1, -1 }, 0x123456, PictureRecorder::Mode::Preview, false },
        { kRain, 4, 1, { -1, 5, -1 }, 0x0000FF, PictureRecorder::Mode::Preview, true },
        { kRipple, 4, 3, { -1, -1, 0 }, 0x0000FF, PictureRecorder::Mode::Preview, true },
        { kZones, 4, 3, { -1, -1, -1 }, 0x0000FF, PictureRecorder::Mode::Colours, false },
        // The per-key mode's editor shows its paint colour, multicolour or not.
        { kPerKey, 4, 3, { -1, -1, -1 }, 0x0000FF, PictureRecorder::Mode::Paint, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A fresh recorder each time, so anything not pushed for this mode stays at its sentinel.
        controls = ControlsRecorder {};
        picture.frames.clear();
        ASSERT_TRUE(page.ShowMode(c.mode));
        const LightRecord r = Record(c.mode);
        EXPECT_EQ(controls.flags, r.config_func);
        EXPECT_EQ(controls.selectedMode, c.mode);
        // Showing makes the mode active both in the store and on the host, with option 0.
        EXPECT_EQ(Store().GetActiveLightMode(1), c.mode);
        EXPECT_EQ(host.lightMode, c.mode);
        EXPECT_EQ(host.lightOption, 0);
        EXPECT_EQ(controls.brightness, c.brightness);
        EXPECT_EQ(controls.speed, c.speed);
        EXPECT_EQ(controls.presets, c.presets);
        EXPECT_EQ(controls.modeColour, static_cast<lumo::COLORREF>(r.color_value));
        EXPECT_EQ(controls.multicolour, r.colorful == 1);
        EXPECT_EQ(editor.hex, ColourEditor::FormatHex(c.editor));
        EXPECT_EQ(picture.mode, c.picture);
        EXPECT_EQ(!picture.frames.empty(), c.frames);
    }
    // Rain's stored 2 on a feature keyboard is the up button.
    ASSERT_TRUE(page.ShowMode(kRain));
    // Stored 2 on type 201 is Up for the up/down pair, and the picture takes the stored speed 1.
    EXPECT_EQ(controls.direction, LightDirection::Up);
    EXPECT_EQ(picture.speed, 1);
    // None of the shows asked for a write.
    EXPECT_TRUE(host.writes.empty());
}

TEST_F(LightPageTest, AModeWithoutRecordIsNotShownAndNothingIsSent)
{
    Showing(kWave);
    // Mode 42 has no record: false, and the selection and active mode are unchanged.
    EXPECT_FALSE(page.SelectMode(42));
    EXPECT_EQ(controls.selectedMode, kWave);
    EXPECT_EQ(Store().GetActiveLightMode(1), kWave);
    EXPECT_TRUE(host.writes.empty());
}

TEST_F(LightPageTest, SelectingAModeWritesItUnlessTheVisualizerOrScreenLightTakesOver)
{
    Build();
    for (int mode : { kWave, kStatic, kZones, kPerKey, kMusic, kScreen }) {
        SCOPED_TRACE(mode);
        host.writes.clear();
        ASSERT_TRUE(page.SelectMode(mode));
        EXPECT_EQ(Store().GetActiveLightMode(1), mode);
        // Music and screen become active but ask for no write. The others ask for a new-mode write
        // with a wait box.
        if (mode == kMusic || mode == kScreen)
            EXPECT_TRUE(host.writes.empty());
        else
            EXPECT_THAT(host.writes, ElementsAre(Write { true, true }));
    }
}

TEST_F(LightPageTest, TheLiveEffectsShowStillKeysInTheirStartingColour)
{
    // A keyboard lighting the music itself shows it in the level colour; the streamed effects
    // start black, without the preview animation a previous mode left behind.
    struct Case {
        int deviceType;
        int mode;
        lumo::COLORREF colour;
    };
    // Only device 201 in music mode shows yellow; the other three cases start all keys black.
    // Selecting wave first leaves a preview behind to be replaced.
    for (const Case& c : { Case { 201, kMusic, 0xFFFF00 }, Case { 201, kScreen, 0 }, Case { 101, kMusic, 0 },
             Case { 101, kScreen, 0 } }) {
        SCOPED_TRACE(testing::Message() << c.deviceType << " mode " << c.mode);
        host.deviceType = c.deviceType;
        Build();
        ASSERT_TRUE(page.SelectMode(kWave));
        ASSERT_TRUE(page.SelectMode(c.mode));
        EXPECT_EQ(picture.mode, PictureRecorder::Mode::Colours);
        for (const auto& [code, colour] : picture.Colours())
            EXPECT_EQ(colour, c.colour) << "key " << code;
    }
}

TEST_F(LightPageTest, EachParameterIsStoredThenWritten)
{
    // Each case names the mode to show, the action, the record field it must change, the value
    // expected there, and whether the write uses a wait box.
    struct Case {
        const char* name;
        int mode;
        std::function<void(LightPageModel&)> act;
        int LightRecord::*field;
        int value;
        bool waitBox;
    } cases[] = {
        { "brightness", kWave, [](LightPageModel& p) { p.OnBrightness(2); }, &LightRecord::brightness, 2, true },
        { "speed", kWave, [](LightPageModel& p) { p.OnSpeed(0); }, &LightRecord::speed, 0, true },
        { "left", kWave, [](LightPageModel& p) { p.OnDirection(LightDirection::Left); }, &LightRecord::direction, 1,
            true },
        { "right", kWave, [](LightPageModel& p) { p.OnDirection(LightDirection::Right); }, &LightRecord::direction, 2,
            true },
        { "up", kRain, [](LightPageModel& p) { p.OnDirection(LightDirection::Up); }, &LightRecord::direction, 2, true },
        { "white of group 1", kWave, [](LightPageModel& p) { p.OnPreset(0, 7); }, &LightRecord::colorindex, 7, true },
        { "group 3", kRipple, [](LightPageModel& p) { p.OnPreset(2, 3); }, &LightRecord::colorindex, 3, true },
        { "mode colour button", kBreathing, [](LightPageModel& p) { p.OnModeColour(); }, &LightRecord::colorful, 0,
            false },
        { "multicolour on", kBreathing, [](LightPageModel& p) { p.OnMulticolour(true); }, &LightRecord::colorful, 1,
            false },
        { "swatch", kStatic, [](LightPageModel& p) { p.OnSwatch(0x00FF00); }, &LightRecord::color_value, 0x00FF00,
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `Showing` empties the write log, so exactly one parameter write is expected.
        Showing(c.mode);
        c.act(page);
        EXPECT_EQ(Record(c.mode).*c.field, c.value);
        EXPECT_THAT(host.writes, ElementsAre(Write { false, c.waitBox }));
    }
}

TEST_F(LightPageTest, ControlsTheModeDoesNotOfferChangeNothing)
{
    // Static offers no speed, direction, presets or areas, and preset group 3 does not exist, so
    // none of these change the record.
    Showing(kStatic);
    const LightRecord before = Record(kStatic);
    page.OnSpeed(1);
    page.OnDirection(LightDirection::Left);
    page.OnPreset(0, 3);
    page.OnAreaColour(0, 2);
    page.OnPreset(3, 0);
    Showing(kWave);
    // Wave offers only left/right, so Up leaves direction 0. Preset index 8 sends no write either.
    page.OnDirection(LightDirection::Up);
    page.OnPreset(0, 8);
    LightRecord after = Record(kStatic);
    after.status = before.status; // showing another mode made that one active
    EXPECT_EQ(after, before);
    EXPECT_EQ(Record(kWave).direction, 0);
    EXPECT_TRUE(host.writes.empty());
}

TEST_F(LightPageTest, ReportKeyboardsStoreAndShowTheirOwnDirectionValues)
{
    // Type 101 stores Left as 0 and Right as 1.
    host.deviceType = 101;
    Showing(kWave);
    page.OnDirection(LightDirection::Left);
    EXPECT_EQ(Record(kWave).direction, 0);
    // Set to Right first, so the Left shown next must come from the stored 0.
    controls.direction = LightDirection::Right;
    page.ShowMode(kWave);
    EXPECT_EQ(controls.direction, LightDirection::Left);
    page.OnDirection(LightDirection::Right);
    EXPECT_EQ(Record(kWave).direction, 1);
    page.ShowMode(kWave);
    EXPECT_EQ(controls.direction, LightDirection::Right);
}

TEST_F(LightPageTest, TheEditorsColourIsASingleColour)
{
    Showing(kStatic);
    // Seeded records start multicolour.
    ASSERT_TRUE(controls.multicolour);
    // While dragging only the editor follows; the release chooses.
    page.OnRgbSlider(ColourEditor::kGreen, 128, false);
    // Red FF from the 0x0000FF shown, and green 80 from the dragged 128.
    EXPECT_EQ(editor.hex, "FF8000");
    EXPECT_EQ(Record(kStatic).color_value, 0x0000FF);
    EXPECT_TRUE(host.writes.empty());
    // The release stores 0x0080FF, turns multicolour off in the record and the controls, repaints
    // the preview in that colour and asks for one write without a wait box.
    page.OnRgbSlider(ColourEditor::kGreen, 128, true);
    LightRecord r = Record(kStatic);
    EXPECT_EQ(r.color_value, 0x0080FF);
    EXPECT_EQ(r.colorful, 0);
    EXPECT_FALSE(controls.multicolour);
    EXPECT_EQ(controls.modeColour, 0x0080FFu);
    EXPECT_EQ(picture.colour, 0x0080FFu);
    EXPECT_FALSE(picture.multicolour);
    EXPECT_THAT(host.writes, ElementsAre(Write { false, false }));

    // Typed fields and the hexadecimal one choose when their edit ends.
    page.OnHexField("00FF0", false);
    page.OnHexField("00FF00", false);
    EXPECT_EQ(Record(kStatic).color_value, 0x0080FF);
    page.OnHexField("00FF00", true);
    EXPECT_EQ(Record(kStatic).color_value, 0x00FF00);
    // 300 is clamped to 255 in blue, turning 0x00FF00 into 0xFFFF00.
    page.OnRgbField(ColourEditor::kBlue, "300", true);
    EXPECT_EQ(Record(kStatic).color_value, 0xFFFF00);
    EXPECT_EQ(editor.fields[2], "255");
    page.OnWheel(0x00FFFF, false);
    page.OnWheel(0x00FFFF, true);
    EXPECT_EQ(Record(kStatic).color_value, 0x00FFFF);
    // One write each for slider, hex, field and wheel.
    EXPECT_EQ(host.writes.size(), 4u);
    // A colour the mode already has is not written again.
    page.OnSwatch(0x00FFFF);
    EXPECT_EQ(host.writes.size(), 4u);
}

TEST_F(LightPageTest, TheMulticolourBoxDecidesWhatTheEditorShows)
{
    Showing(kStatic);
    page.OnSwatch(0x00FF00);
    page.OnMulticolour(true);
    EXPECT_EQ(Record(kStatic).colorful, 1);
    // In multicolour the editor shows "FF0000" (0x0000FF), not the stored 0x00FF00.
    EXPECT_EQ(editor.hex, "FF0000");
    EXPECT_TRUE(picture.multicolour);
    page.OnMulticolour(false);
    EXPECT_EQ(Record(kStatic).colorful, 0);
    EXPECT_EQ(editor.hex, "00FF00");
    // The single colour stayed stored while multicolour was on.
    EXPECT_EQ(Record(kStatic).color_value, 0x00FF00);
}

TEST_F(LightPageTest, ADraggedSpeedMovesOnlyThePreview)
{
    Showing(kWave);
    // Dragging moves only the preview speed; store and host are untouched until `OnSpeed`.
    page.OnSpeedMoving(0);
    EXPECT_EQ(picture.speed, 0);
    EXPECT_EQ(Record(kWave).speed, 3);
    EXPECT_TRUE(host.writes.empty());
    page.OnSpeed(1);
    EXPECT_EQ(picture.speed, 1);
    EXPECT_EQ(Record(kWave).speed, 1);
}

TEST_F(LightPageTest, AChangeThatCannotBeStoredIsNotSentAndTheStoredSettingsShowAgain)
{
    Showing(kWave);
    // Every update of a light record now aborts.
    Plant("CREATE TRIGGER fault BEFORE UPDATE ON t_light_data BEGIN SELECT RAISE(ABORT, 'x'); END");
    // The slider is left at 1 so the restore to the stored 4 can be seen.
    controls.brightness = 1; // the slider where the user left it
    page.OnBrightness(1);
    EXPECT_EQ(Record(kWave).brightness, 4);
    EXPECT_EQ(controls.brightness, 4);
    page.OnSwatch(0x00FF00);
    page.OnPreset(0, 2);
    // The preset control goes back to the stored index 0.
    EXPECT_EQ(controls.presets[0], 0);
    EXPECT_TRUE(host.writes.empty());
}

TEST_F(LightPageTest, AreaRowsShowAndStoreTheirNibbles)
{
    Build();
    LightRecord zones = Record(kZones);
    // 0x32 gives rows 1 and 2 indexes 2 and 3. 0xF0 gives row 0 index 0, and row 5 index 15, shown
    // as button 6.
    zones.direction = 0x32;
    zones.speed = 0xF0;
    Store().UpdateLight(zones);
    Showing(kZones);
    EXPECT_EQ(controls.areas, (std::array<int, 6> { 0, 2, 3, 0, 0, 6 }));
    // Six keys, one per band: each takes its row's colour.
    const std::map<int, lumo::COLORREF> bands { { 4, 0x0000FF }, { 5, 0x00FF00 }, { 6, 0xFFFF00 }, { 7, 0x0000FF },
        { 8, 0x0000FF }, { 9, 0xFFFFFF } };
    // The six picture keys sit one per band, keys 4–9, each coloured by its row's shown button.
    EXPECT_EQ(picture.Colours(), bands);

    page.OnAreaColour(2, 3);
    EXPECT_EQ(Record(kZones).direction, 0x32);
    page.OnAreaColour(2, 5);
    // Index 5 goes into the high nibble of 0x32, giving 0x52; key 6 turns 0xFF00FF.
    EXPECT_EQ(Record(kZones).direction, 0x52);
    EXPECT_EQ(picture.Colours()[6], 0xFF00FFu);
    page.OnAreaColour(3, 6);
    EXPECT_EQ(Record(kZones).colorindex, 6);
    // Each of the three calls above asked for a write; the last one, at least, is a non-new-mode
    // write with a wait box.
    EXPECT_EQ(host.writes.size(), 3u);
    EXPECT_EQ(host.writes.back(), (Write { false, true }));
    page.OnAreaColour(6, 0);
    page.OnAreaColour(0, 7);
    // Row 6 and button 7 are out of range and add no write.
    EXPECT_EQ(host.writes.size(), 3u);
}

TEST_F(LightPageTest, RestoringTheDefaultsResetsTheSlotListAndChecksTheRedSwatch)
{
    Showing(kPerKey);
    page.OnCustomSlot(2);
    ASSERT_EQ(page.GetCustomSlot(), 2);
    host.writes.clear();
    // Resetting puts the slot list, the page and the host option back to 0 and returns the picture
    // to painting, without a write.
    page.ResetCustomSlot();
    EXPECT_EQ(controls.slot, 0);
    EXPECT_EQ(page.GetCustomSlot(), 0);
    EXPECT_EQ(host.lightOption, 0);
    EXPECT_EQ(picture.mode, PictureRecorder::Mode::Paint);
    EXPECT_TRUE(host.writes.empty());
    page.CheckDefaultSwatch();
    // The default swatch is index 1.
    EXPECT_EQ(controls.swatch, 1);
}

} // namespace clavora::test
