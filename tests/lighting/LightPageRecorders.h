/*
 * Test doubles for the four interfaces `LightPageModel` drives: mode controls, colour editor, key
 * picture and host window. Each override keeps the last value it received in a public field that
 * starts at a sentinel, such as -1, 0xFFFFFFFF or `Mode::None`, so a test can see whether a call
 * arrived. `PictureRecorder` also imitates the picture's own paint click. `HostRecorder` answers
 * with a settable device type and connection mode and logs each write request and slot selection.
 */
#pragma once

// Recorders standing in for the light page's controls, colour editor, keyboard picture and
// window.

#include "lighting/LightPageViews.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace clavora::test {

struct ControlsRecorder : ILightControlsView {
    void SetModeList(const std::vector<ModeEntry>& list) override { entries = list; }
    void SelectModeEntry(int mode) override { selectedMode = mode; }
    void ShowControlsFor(int shownFlags) override { flags = shownFlags; }
    void SetBrightness(int value) override { brightness = value; }
    void SetSpeed(int value) override { speed = value; }
    void CheckDirection(LightDirection shown) override { direction = shown; }
    // Indexes by group 0..2; a group never pushed stays -1.
    void CheckPreset(int group, int index) override { presets[static_cast<size_t>(group)] = index; }
    void SetModeColour(lumo::COLORREF colour) override { modeColour = colour; }
    void SetMulticolour(bool checked) override { multicolour = checked; }
    // Indexes by row 0..5; a row never pushed stays -1.
    void CheckArea(int row, int index) override { areas[static_cast<size_t>(row)] = index; }
    void SelectCustomSlot(int index) override { slot = index; }
    void CheckSwatch(int index) override { swatch = index; }

    std::vector<ModeEntry> entries;
    int selectedMode = -1;
    int flags = -1;
    int brightness = -1;
    int speed = -1;
    // Left is also a real answer, so tests that need to see a push set another value first.
    LightDirection direction = LightDirection::Left;
    std::array<int, 3> presets { -1, -1, -1 };
    // No 24-bit colour equals this, so an unset colour is visible.
    lumo::COLORREF modeColour = 0xFFFFFFFF;
    bool multicolour = false;
    std::array<int, 6> areas { -1, -1, -1, -1, -1, -1 };
    int slot = -1;
    int swatch = -1;
};

struct EditorRecorder : IColourEditorView {
    void ShowSliders(int red, int green, int blue) override
    {
        sliders = { red, green, blue };
        // Counted so a test can prove that a refused edit pushed nothing.
        ++sliderShows;
    }
    void ShowField(int channel, const std::string& text) override { fields[static_cast<size_t>(channel)] = text; }
    void ShowHex(const std::string& text) override { hex = text; }

    std::array<int, 3> sliders { -1, -1, -1 };
    std::array<std::string, 3> fields;
    std::string hex;
    int sliderShows = 0;
};

// A picture of a few keys in one row, 40 pixels apart.
struct PictureRecorder : ILightPictureView {
    // Key codes start at 4: with six keys, codes 4–9 at x 0, 40 … 200, each 36 wide.
    explicit PictureRecorder(int keyCount = 6)
    {
        for (int i = 0; i < keyCount; ++i)
            keys.push_back({ 4 + i, lumo::CRect(40 * i, 0, 40 * i + 36, 36), 0, false });
    }
    std::vector<PictureKey> GetKeys() const override { return keys; }
    void ShowPreview(const std::vector<uint8_t>& shownFrames, int shownSpeed, bool shownMulticolour,
        lumo::COLORREF shownColour) override
    {
        mode = Mode::Preview;
        frames = shownFrames;
        speed = shownSpeed;
        multicolour = shownMulticolour;
        colour = shownColour;
    }
    void SetPreviewSpeed(int shownSpeed) override { speed = shownSpeed; }
    void ShowKeyColours(const std::vector<KeyColour>& colours, bool canPaint, lumo::COLORREF shownPaint) override
    {
        // With `canPaint` the picture is in paint mode, otherwise it only shows colours. Every key
        // is first reset to 0 and unchecked, so keys missing from `colours` show 0.
        mode = canPaint ? Mode::Paint : Mode::Colours;
        paint = shownPaint;
        for (PictureKey& key : keys) {
            key.colour = 0;
            key.checked = false;
        }
        for (const KeyColour& c : colours)
            SetKeyColour(c.code, c.colour);
    }
    void SetPaintColour(lumo::COLORREF colour) override { paint = colour; }
    // A code that matches no key changes nothing.
    void SetKeyColour(int code, lumo::COLORREF colour) override
    {
        for (PictureKey& key : keys) {
            if (key.code == code)
                key.colour = colour;
        }
    }
    void ClearChecks() override
    {
        for (PictureKey& key : keys)
            key.checked = false;
    }
    void Redraw() override { }

    // What the picture does itself on a click in the paint mode.
    void Toggle(int code)
    {
        for (PictureKey& key : keys) {
            if (key.code == code)
                key.colour = key.colour ? 0 : paint;
        }
    }
    std::map<int, lumo::COLORREF> Colours() const
    {
        std::map<int, lumo::COLORREF> colours;
        for (const PictureKey& key : keys)
            colours[key.code] = key.colour;
        return colours;
    }

    // `None` until the first preview or key-colour show.
    enum class Mode { None, Preview, Paint, Colours };
    std::vector<PictureKey> keys;
    Mode mode = Mode::None;
    std::vector<uint8_t> frames;
    int speed = -1;
    bool multicolour = false;
    lumo::COLORREF colour = 0;
    lumo::COLORREF paint = 0;
};

struct HostRecorder : ILightPageHost {
    int DeviceType() const override { return deviceType; }
    int ConnectionMode() const override { return connectionMode; }
    // Records the mode and option the page last reported.
    void SetLightState(int mode, int option) override
    {
        lightMode = mode;
        lightOption = option;
    }
    // Appended rather than overwritten, so tests count the requests and check their order.
    void RequestLightWrite(bool newMode, bool waitBox) override { writes.push_back({ newMode, waitBox }); }
    void QueueKeyColours() override { ++keyColourWrites; }
    void SendCustomLightSelection(const LightRecord& record, int slot) override
    {
        selections.push_back({ record.mode, slot });
    }

    struct Write {
        bool newMode;
        bool waitBox;
        bool operator==(const Write&) const = default;
    };
    struct Selection {
        int mode;
        int slot;
        bool operator==(const Selection&) const = default;
    };
    // 201 is in the 200–299 feature range.
    int deviceType = 201;
    // 0 is not one of the wireless modes, so music modes stay listed.
    int connectionMode = 0;
    int lightMode = -1;
    int lightOption = -1;
    std::vector<Write> writes;
    // Counts key-colour queue requests; tests reset it to measure one action.
    int keyColourWrites = 0;
    std::vector<Selection> selections;
};

} // namespace clavora::test
