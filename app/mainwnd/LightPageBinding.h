#pragma once

// LightPageBinding - the light page's rules (LightPageModel, lighting/) on the main window's
// real controls: the mode list (71), the keyboard picture (72), the parameter controls, the
// colour editor, the custom slot list and the area rows. The light page hands the
// notifications of those controls here.
//
// Every action runs to its end before the wait box a light write asked for shows: the box
// runs a modal loop, in which other messages may change the page.

#include "lighting/LightPageModel.h"
#include "lumoui/Types.h"

namespace clavora {

class KeyboardDlg;
class LightPage;
struct LightPageControls;

class LightPageBinding final : private ILightControlsView,
                               private IColourEditorView,
                               private ILightPictureView,
                               private ILightPageHost {
public:
    LightPageBinding(KeyboardDlg& dlg, LightPageControls& controls, LightPage& page);

    // The mode list from the store, with the active mode shown.
    void Reload();

    lumo::LRESULT OnModeList(lumo::UINT code, lumo::WPARAM wParam);
    lumo::LRESULT OnPicture(lumo::UINT code);
    lumo::LRESULT OnColourWheel(lumo::UINT code, lumo::LPARAM colour);
    lumo::LRESULT OnRgbEdit(lumo::UINT id, lumo::UINT code);
    lumo::LRESULT OnHexEdit(lumo::UINT code);
    // A released slider: brightness, speed, or one of the colour editor's.
    lumo::LRESULT OnSliderReleased(lumo::UINT id);
    // A slider being dragged.
    lumo::LRESULT OnSliderMoving(lumo::UINT id, int position);
    lumo::LRESULT OnDirection(lumo::UINT id);
    lumo::LRESULT OnPreset(lumo::UINT id);
    lumo::LRESULT OnMulticolour();
    lumo::LRESULT OnModeColour();
    lumo::LRESULT OnSwatch(lumo::UINT id);
    lumo::LRESULT OnCustomSlots();
    lumo::LRESULT OnAreaColour(lumo::UINT id);

    LightPageModel& Model() { return m_model; }

private:
    // Runs a page action, then the wait box it asked for.
    template <class Action> lumo::LRESULT Act(Action action);

    // ILightControlsView
    void SetModeList(const std::vector<ModeEntry>& entries) override;
    void SelectModeEntry(int mode) override;
    void ShowControlsFor(int flags) override;
    void SetBrightness(int value) override;
    void SetSpeed(int value) override;
    void CheckDirection(LightDirection direction) override;
    void CheckPreset(int group, int index) override;
    void SetModeColour(lumo::COLORREF colour) override;
    void SetMulticolour(bool checked) override;
    void CheckArea(int row, int index) override;
    void SelectCustomSlot(int index) override;
    void CheckSwatch(int index) override;
    // IColourEditorView
    void ShowSliders(int red, int green, int blue) override;
    void ShowField(int channel, const std::string& text) override;
    void ShowHex(const std::string& text) override;
    // ILightPictureView
    std::vector<PictureKey> GetKeys() const override;
    void ShowPreview(const std::vector<uint8_t>& frames, int speed, bool multicolour, lumo::COLORREF colour) override;
    void SetPreviewSpeed(int speed) override;
    void ShowKeyColours(const std::vector<KeyColour>& colours, bool paintable, lumo::COLORREF paint) override;
    void SetPaintColour(lumo::COLORREF colour) override;
    void SetKeyColour(int code, lumo::COLORREF colour) override;
    void ClearChecks() override;
    void Redraw() override;
    // ILightPageHost
    int DeviceType() const override;
    int ConnectionMode() const override;
    void SetLightState(int mode, int option) override;
    void RequestLightWrite(bool newMode, bool waitBox) override;
    void QueueKeyColours() override;
    void SendCustomLightSelection(const LightRecord& record, int slot) override;

    KeyboardDlg& m_dlg;
    LightPageControls& m_c;
    LightPage& m_page;
    LightPageModel m_model;
    bool m_waitBoxWanted = false;
};

} // namespace clavora
