/*
 * Reads and writes the visualizer's page settings in the store and passes them to a Visualizer,
 * converting the gain slider's position to and from the stored gain.
 */
#include "lighting/music/MusicLayerSettings.h"

#include "store/DataStore.h"

namespace clavora::music {
namespace {

constexpr int kPageLayer = 1;
constexpr int kDefaultDevice = 0;

} // namespace

// Position 54 gives gain 270; gain 272 reads back as position 54 because the division truncates.
int GainFromPosition(int position) { return position * kGainPerPosition; }
int PositionFromGain(int gain) { return gain / kGainPerPosition; }

bool LoadMusicLayer(DataStore& store, const std::string& name, bool rgbKeyboard, MusicLayer& out)
{
    // Only a store with no music layers at all is seeded; either way page layer 1 is read, and the
    // result comes from that read.
    if (store.CountMusicLayers() == 0)
        store.InsertMusicLayer(name, rgbKeyboard ? kRgbForeground : kPlainForeground);
    return store.GetMusicLayer(kPageLayer, out);
}

bool StoreMusicLayer(DataStore& store, const MusicLayer& layer, Visualizer* visualizer)
{
    // The visualizer takes the values before the write, so it follows the page even when the store
    // update fails.
    if (visualizer)
        ApplyMusicLayer(layer, *visualizer);
    return store.UpdateMusicLayer(kDefaultDevice, layer.foremode, layer.fore_amplitude, layer.backmode, layer.backb_right);
}

void ApplyMusicLayer(const MusicLayer& layer, Visualizer& visualizer)
{
    visualizer.SetGain(static_cast<float>(layer.fore_amplitude));
    visualizer.SetImages(layer.foremode, layer.backmode, layer.backb_right);
}

} // namespace clavora::music
