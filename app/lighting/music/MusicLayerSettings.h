#pragma once

// MusicLayerSettings - the visualizer's settings as the page shows them and the store keeps
// them (music layer 1): seeded the first time, read when the music mode is shown, written on
// every change of the page's controls. Window thread.

#include "lighting/music/Visualizer.h"
#include "store/MusicLayer.h"

#include <string>

namespace clavora {
class DataStore;
}

namespace clavora::music {

// The gain slider's position stands for a fifth of the stored gain.
inline constexpr int kGainPerPosition = 5;
inline constexpr int kRgbForeground = 17;   // the colour wheel, for keyboards of many colours
inline constexpr int kPlainForeground = 1;  // white

int GainFromPosition(int position);
int PositionFromGain(int gain);

// The stored layer, inserted first with the defaults when the store has none. False when it
// can be neither read nor made.
bool LoadMusicLayer(DataStore& store, const std::string& name, bool rgbKeyboard, MusicLayer& out);
// Stores the page's values (device index 0) and gives them to the visualizer.
bool StoreMusicLayer(DataStore& store, const MusicLayer& layer, Visualizer* visualizer);
// The visualizer takes the layer's gain and images.
void ApplyMusicLayer(const MusicLayer& layer, Visualizer& visualizer);

} // namespace clavora::music
