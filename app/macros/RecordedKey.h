#pragma once

// Which Windows virtual key a key of the keyboard is stored as in a macro. Macro events keep
// Windows virtual-key codes on every platform, so a recorded macro plays the same keys wherever
// its exchange file is imported.

#include <cstdint>

namespace clavora {

// The virtual key of a page-qualified HID usage: the keypad's keys as the keypad's own
// (VK_NUMPAD0-9, VK_DECIMAL, and 108 for its Enter), each modifier as its left or right key,
// the volume, media and browser keys as their media virtual keys (166-183). 0 for a key
// without a virtual key.
int RecordedVirtualKey(std::uint32_t usage);

// The virtual key of a key event of the program's own window, from the virtual key the window
// reports and the HID usage in the event: the window names both Shift keys (and both Ctrl, both
// Alt keys, both Enter keys) alike, the usage tells which one it was.
int WindowKeyVirtualKey(int virtualKey, int usage);

} // namespace clavora
