#pragma once

// What the light page's rules need from the controls and the window around them, as small
// interfaces: the parameter controls, the colour editor, the keyboard picture, and the
// window's device work. The main window binds them to its real controls; tests bind them to
// recorders.

#include "lighting/LightDirection.h"
#include "lumoui/Types.h"
#include "store/LightRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace clavora {

// One entry of the mode list.
struct ModeEntry {
    std::string text;
    int mode = 0;
    bool operator==(const ModeEntry&) const = default;
};

class ILightControlsView {
public:
    virtual ~ILightControlsView() = default;
    virtual void SetModeList(const std::vector<ModeEntry>& entries) = 0;
    virtual void SelectModeEntry(int mode) = 0;
    // Shows exactly the controls the parameter flags name and hides the others.
    virtual void ShowControlsFor(int flags) = 0;
    virtual void SetBrightness(int value) = 0;
    virtual void SetSpeed(int value) = 0;
    virtual void CheckDirection(LightDirection direction) = 0;
    // Checks button `index` of preset group 0-2; an index outside the group checks none.
    virtual void CheckPreset(int group, int index) = 0;
    // The mode's colour button and the multicolour box.
    virtual void SetModeColour(lumo::COLORREF colour) = 0;
    virtual void SetMulticolour(bool checked) = 0;
    // Checks button `index` of area row 0-5.
    virtual void CheckArea(int row, int index) = 0;
    // The custom slot list's entry (0-2).
    virtual void SelectCustomSlot(int index) = 0;
    // Checks one of the colour editor's swatches (0-8).
    virtual void CheckSwatch(int index) = 0;
};

class IColourEditorView {
public:
    virtual ~IColourEditorView() = default;
    virtual void ShowSliders(int red, int green, int blue) = 0;
    // Channel 0 red, 1 green, 2 blue.
    virtual void ShowField(int channel, const std::string& text) = 0;
    virtual void ShowHex(const std::string& text) = 0;
};

// A key of the keyboard picture, in the picture's order.
struct PictureKey {
    int code = 0;
    lumo::CRect rect;
    lumo::COLORREF colour = 0;
    bool checked = false;
};

struct KeyColour {
    int code = 0;
    lumo::COLORREF colour = 0;
};

class ILightPictureView {
public:
    virtual ~ILightPictureView() = default;
    virtual std::vector<PictureKey> GetKeys() const = 0;
    // The animated preview: frames as BuildPreviewFrames gives them (none: the keys stay
    // lit), the speed they pass at, the mode's colour or multicolour.
    virtual void ShowPreview(const std::vector<uint8_t>& frames, int speed, bool multicolour,
        lumo::COLORREF colour) = 0;
    virtual void SetPreviewSpeed(int speed) = 0;
    // Every key in its own colour: `colours` for the keys they name, 0 for the others. With
    // `paintable`, clicks and rubber bands paint keys in `paint`.
    virtual void ShowKeyColours(const std::vector<KeyColour>& colours, bool paintable, lumo::COLORREF paint) = 0;
    virtual void SetPaintColour(lumo::COLORREF colour) = 0;
    virtual void SetKeyColour(int code, lumo::COLORREF colour) = 0;
    // No key checked or selected.
    virtual void ClearChecks() = 0;
    virtual void Redraw() = 0;
};

class ILightPageHost {
public:
    virtual ~ILightPageHost() = default;
    virtual int DeviceType() const = 0;
    // Of the attached keyboard; -1 when unknown.
    virtual int ConnectionMode() const = 0;
    // The mode and option the light task reads.
    virtual void SetLightState(int mode, int option) = 0;
    // Asks for the light task. `newMode`: the next light write selects the mode. `waitBox`:
    // show the wait box while the task that was queued for this runs.
    virtual void RequestLightWrite(bool newMode, bool waitBox) = 0;
    // The custom per-key colours to the keyboard, with the wait box.
    virtual void QueueKeyColours() = 0;
    // Selects a custom scheme on a report-protocol keyboard at once.
    virtual void SendCustomLightSelection(const LightRecord& record, int slot) = 0;
};

} // namespace clavora
