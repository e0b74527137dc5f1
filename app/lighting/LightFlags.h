#pragma once

// The parameter flags of a light mode (its `config_func`): each names the controls the light
// page offers for the mode, and the three modes other parts of the page take over.

#include <cstdint>

namespace clavora::light {

inline constexpr int kBrightness = 0x0001;
inline constexpr int kSpeed = 0x0002;
inline constexpr int kDirectionLeftRight = 0x0004;
inline constexpr int kDirectionUpDown = 0x0008;
inline constexpr int kColourEditor = 0x0010;
inline constexpr int kColourButton = 0x0020;
inline constexpr int kPresets1 = 0x0040;
inline constexpr int kPresets2 = 0x0080;
inline constexpr int kCustomColours = 0x0100;
inline constexpr int kMusic = 0x0200;
inline constexpr int kScreen = 0x0400;
inline constexpr int kAreas = 0x0800;
inline constexpr int kPresets3 = 0x1000;

// The picture's colour while a keyboard lights the music effect itself.
inline constexpr uint32_t kMusicLevelColour = 0xFFFF00;

// Light settings are shared by every profile and kept under this one.
inline constexpr int kLightProfile = 1;

} // namespace clavora::light
