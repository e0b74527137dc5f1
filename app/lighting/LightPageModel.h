#pragma once

// LightPageModel - the light page's rules: the list of built-in light modes (seeded into the
// store from the model's description the first time), showing a mode with exactly the
// controls its parameter flags name, and every change of a parameter: stored in the mode's
// light record at once, then written to the keyboard by the light task. The colour editor
// (ColourEditor) and the per-key custom mode (CustomLightModel) are parts of it; the six area
// rows of a zone mode live in the record's fields (AreaColours).
//
// The light task is asked for through the host, which keeps at most one waiting (it reads
// the newest record when it runs). Buttons and sliders show the wait box; the multicolour box
// and the colour editor do not, as in use they change often. A drag moves the picture's
// preview only; its release is the change.
//
// A change that cannot be stored is not sent: the page shows the stored settings again.
// Runs on the window thread.

#include "lighting/ColourEditor.h"
#include "lighting/CustomLightModel.h"
#include "lighting/LightPageViews.h"
#include "store/LightRecord.h"

#include <string>
#include <vector>

namespace clavora {

class DataStore;
struct KeyboardModel;

class LightPageModel {
public:
    // The colour the editor shows for a multicolour mode.
    static constexpr lumo::COLORREF kMulticolourEditorColour = 0x0000FF;
    // The swatch restoring the defaults checks (red).
    static constexpr int kDefaultSwatch = 1;

    LightPageModel(DataStore& store, ILightControlsView& controls, IColourEditorView& editor,
        ILightPictureView& picture, ILightPageHost& host);

    // --- Modes ---------------------------------------------------------------------------------
    // Seeds the store from the model's modes when it holds none, fills the list (without the
    // music-only modes over a wireless connection) and shows the active mode, or the first one.
    void BuildModeList(const KeyboardModel& model);
    // Shows a mode and makes it the active one; false (nothing shown) when it has no record.
    bool ShowMode(int mode);
    // A click on a mode in the list: shown, then written to the keyboard unless the music or
    // screen light mode takes over.
    bool SelectMode(int mode);
    int GetCurrentMode() const { return m_record.mode; }
    int GetCurrentFlags() const { return m_shown ? m_record.config_func : 0; }

    // --- Parameters (a released slider, a clicked button) ---------------------------------------
    void OnBrightness(int value);
    void OnSpeed(int value);
    // The speed slider moving: the preview follows, nothing is stored.
    void OnSpeedMoving(int value);
    void OnDirection(LightDirection direction);
    // Button `index` (0-7) of preset group 0-2.
    void OnPreset(int group, int index);
    void OnMulticolour(bool checked);
    // A click on the mode's colour button: its colour, as a single colour.
    void OnModeColour();
    // Button `index` (0-6) of area row 0-5.
    void OnAreaColour(int row, int index);

    // --- Colour editor --------------------------------------------------------------------------
    // `finished`: the wheel was released, the slider let go, the field's edit ended. Only a
    // finished input chooses the colour; others keep the editor's parts in step.
    void OnWheel(lumo::COLORREF colour, bool finished);
    void OnRgbSlider(int channel, int value, bool finished);
    void OnRgbField(int channel, const std::string& text, bool finished);
    void OnHexField(const std::string& text, bool finished);
    void OnSwatch(lumo::COLORREF colour);

    // --- Per-key colours and slots --------------------------------------------------------------
    // A finished click or rubber band on the picture.
    void OnPictureClick();
    // A slot of the list (0-2) chosen, or applied again.
    void OnCustomSlot(int slot);
    int GetCustomSlot() const { return m_custom.GetSlot(); }

    // --- Restoring the defaults -------------------------------------------------------------------
    // The slot list back to its first entry (the picture shows set 128 again); nothing is sent.
    void ResetCustomSlot();
    void CheckDefaultSwatch();

private:
    // The current mode's record, read again; false when it cannot be.
    bool ReadCurrent(LightRecord& record);
    // Stores an edit of the current record and asks for the light task; false (and the
    // stored settings shown again) when it cannot be stored.
    template <class Edit> bool Change(Edit edit, bool waitBox);
    // The chosen colour: the paint colour in the custom mode, else the mode's single colour.
    void ChooseColour(lumo::COLORREF colour);
    void ShowPicture();
    void ShowPreview();
    void ShowLivePicture();
    void ShowAreas();
    int Option() const;
    bool Has(int flag) const { return m_shown && (m_record.config_func & flag) != 0; }

    DataStore& m_store;
    ILightControlsView& m_controls;
    ILightPictureView& m_picture;
    ILightPageHost& m_host;
    ColourEditor m_editor;
    CustomLightModel m_custom;
    // The shown mode's record as last stored.
    LightRecord m_record;
    bool m_shown = false;
};

} // namespace clavora
