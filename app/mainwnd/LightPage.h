#pragma once

// LightPage - the light page: the mode list on the left, the keyboard picture, and below it
// the parameters of the shown mode in three columns: the common ones (brightness, speed,
// direction, colour, the three preset rows, the custom slot list), the colour editor, and
// either the visualizer's controls or the six area rows.
//
//   Build, Layout, RefreshTexts    the page itself
//   ShowParameterControls          which controls a mode's parameter flags show
//   On...                          the notifications the main window routes here; the light
//                                  modes and per-key colours go on to LightPageBinding, the
//                                  visualizer's still do nothing and return 0
//   Restore...                     the steps restoring the defaults takes on this page
//   State set directly by routing  music mode, level gain, music colour (the capture period
//                                  goes to the main window's audio capture)

#include "device/protocol/ProtocolTypes.h"
#include "lighting/LightFlags.h"
#include "lighting/screen/ScreenAvailability.h"
#include "lumoui/Types.h"

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace lumo {
class MTabLayout;
} // namespace lumo

namespace clavora {

class KeyboardDlg;
class LightPageBinding;
namespace music {
class Visualizer;
}
struct LightPageControls;

class LightPage {
public:
    LightPage(KeyboardDlg& dlg, LightPageControls& controls);
    ~LightPage();

    void Build(lumo::MTabLayout* page);
    void Layout(const lumo::CRect& client);
    void RefreshTexts();

    // Shows exactly the controls the flags ask for (music controls of the feature-protocol
    // family only for device types 200-299) and hides the others.
    void ShowParameterControls(int flags, int deviceType);

    // The keyboard picture's place as the device description gives it.
    void SetPictureRect(const lumo::CRect& rect) { m_pictureRect = rect; }
    void SetSliderMaxima(int brightnessMax, int speedMax);
    // The visualizer's lists and sliders back to their start values.
    void ResetVisualizerControls();

    // --- Feature entry points ----------------------------------------------------------------
    // The stored light settings: the mode list (seeded when the store has none) and the
    // active mode with its controls.
    void Reload();
    // When the light tab is chosen: the same.
    void ReloadModeList();
    lumo::LRESULT OnModeList(lumo::UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam);
    lumo::LRESULT OnPicture(lumo::UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam);
    lumo::LRESULT OnColourWheel(lumo::UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam);
    lumo::LRESULT OnRgbEdit(lumo::UINT id, lumo::UINT code);
    lumo::LRESULT OnHexEdit(lumo::UINT code);
    lumo::LRESULT OnBrightnessOrSpeed(lumo::UINT id);
    // A slider being dragged (speed, red, green, blue): the page follows, nothing is stored.
    lumo::LRESULT OnSliderPosition(lumo::UINT id, lumo::WPARAM position);
    lumo::LRESULT OnDirection(lumo::UINT id);
    lumo::LRESULT OnPreset(lumo::UINT id);
    lumo::LRESULT OnMulticolour();
    lumo::LRESULT OnModeColour();
    lumo::LRESULT OnRgbSlider(lumo::UINT id);
    lumo::LRESULT OnSwatch(lumo::UINT id);
    lumo::LRESULT OnCustomSlots();
    // The button beside the slot list: the chosen slot again.
    lumo::LRESULT OnCustomSlotApply();
    lumo::LRESULT OnVisualizerControl(lumo::UINT id);
    lumo::LRESULT OnAreaColour(lumo::UINT id);

    // --- Restoring the defaults --------------------------------------------------------------
    // The custom slot list back to its first entry.
    void RestoreCustomSlot();
    // The colour editor's red swatch (127) checked.
    void RestoreDefaultSwatch();

    // --- Settings the routing stores itself --------------------------------------------------
    void OnMusicMode();    // 144: its current data
    void OnLevelGain();    // 146: position / 50
    void OnCapturePeriod(); // 148: its current data becomes the audio capture period, unless 0
    void OnMusicColour(lumo::UINT id); // 150-156: the index

    // The flags of the mode shown; 0 when none is.
    int GetShownFlags();
    // Colours streamed by the music effect on the picture (key code, colour).
    void PaintKeyColours(const std::vector<protocol::KeyColour>& colours);
    // The note that the screen light cannot read this desktop's screen, or that the user did
    // not share it, while its mode shows.
    void ShowScreenAvailability(screen::ScreenAvailability availability);
    // Every key in one colour; the picture is redrawn only when a key changes.
    void PaintAllKeys(lumo::COLORREF colour);
    // The visualizer the page's controls set; null until the capture starts.
    void SetVisualizer(music::Visualizer* visualizer) { m_visualizer = visualizer; }

    int GetMusicMode() const { return m_musicMode.load(); }
    double GetLevelGain() const { return m_levelGain.load(); }
    int GetMusicColourIndex() const { return m_musicColour.load(); }

private:
    void BuildModeArea(lumo::MTabLayout* page);
    void BuildCommonColumn(lumo::MTabLayout* page);
    void BuildColourEditor(lumo::MTabLayout* page);
    void BuildVisualizer(lumo::MTabLayout* page);
    void BuildAreas(lumo::MTabLayout* page);
    void FillLists();
    // The common column's rows that are shown follow each other without gaps.
    void LayoutCommonColumn(int top);
    void LayoutColourEditor(int top, int bottom);
    void LayoutRightColumn(int top);
    // The visualizer's controls from music layer 1 (seeded when missing), and the visualizer
    // from them.
    void LoadMusicControls();
    // The text of the screen light's note for the availability last shown.
    int ScreenNoteText() const;

    KeyboardDlg& m_dlg;
    LightPageControls& m_c;
    std::unique_ptr<LightPageBinding> m_binding;
    lumo::CRect m_pictureRect;
    int m_paramsTop = 0;
    // Brightness, speed, direction, colour, the three preset rows, the custom slots.
    std::array<bool, 8> m_commonRows {};

    // Read by the audio capture and the worker.
    std::atomic<int> m_musicMode { 1 };
    std::atomic<double> m_levelGain { 1.0 };
    std::atomic<int> m_musicColour { 0 };
    music::Visualizer* m_visualizer = nullptr;
    screen::ScreenAvailability m_screenAvailability = screen::ScreenAvailability::Unreadable;
};

} // namespace clavora
