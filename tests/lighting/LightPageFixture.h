#pragma once

// The light page's rules over recorders and a store of their own, with a model offering one
// mode of each kind the shipped keyboards have.

#include "LightPageRecorders.h"

#include "description/KeyboardModel.h"
#include "lighting/LightFlags.h"
#include "lighting/LightPageModel.h"
#include "support/StoreWithTexts.h"

#include <string>

namespace clavora::test {

// Modes by number, with their parameter flags.
inline constexpr int kWave = 1;       // brightness, speed, left/right, presets 1
inline constexpr int kBreathing = 2;  // brightness, speed, colour button, presets 1
inline constexpr int kStatic = 4;     // brightness, colour editor, colour button
inline constexpr int kRain = 5;       // brightness, speed, up/down, presets 2
inline constexpr int kRipple = 6;     // brightness, speed, presets 3
inline constexpr int kZones = 7;      // brightness, area rows
inline constexpr int kPerKey = 8;     // brightness, per-key colours
inline constexpr int kMusic = 9;
inline constexpr int kScreen = 10;

class LightPageTest : public StoreWithTexts {
protected:
    static KeyboardModel Model();
    void Build() { page.BuildModeList(Model()); }
    static LightRecord Record(int mode);
    // Runs SQL on the store's file through a connection of its own (to plant faults).
    static void Plant(const std::string& sql);
    // A mode shown with the recorders' logs emptied.
    void Showing(int mode);

    ControlsRecorder controls;
    EditorRecorder editor;
    PictureRecorder picture;
    HostRecorder host;
    LightPageModel page { Store(), controls, editor, picture, host };
};

} // namespace clavora::test
