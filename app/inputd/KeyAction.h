#pragma once

// What the key filter does with a watched key, decided by the program when it arms the filter
// and carried out by the filter itself on the thread that reads the keyboard, so a remapped key
// costs no more than a key passed through.

#include <cstdint>

namespace clavora {

enum class KeyActionKind : std::uint8_t {
    Swallow = 0,  // the key does nothing (disabled, or a function without an output)
    Key = 1,      // value = keyboard usage 0-255
    Consumer = 2, // value = consumer control usage
    Mouse = 3,    // value = mouse button bit 0-7
    Notify = 4,   // the program is told (macros, shortcuts); nothing is written
    System = 5,   // value = system control usage (keys passed through)
};
inline constexpr std::uint8_t kLastKeyActionKind = static_cast<std::uint8_t>(KeyActionKind::System);

struct KeyAction {
    KeyActionKind kind = KeyActionKind::Swallow;
    std::uint16_t value = 0;
    bool operator==(const KeyAction&) const = default;
};

// One entry of the armed table: a keyboard usage, the kind byte its events are reported with,
// and what it does.
struct WatchedKeyAction {
    std::uint16_t keyCode = 0;
    std::uint8_t kind = 0;
    KeyAction action;
    bool operator==(const WatchedKeyAction&) const = default;
};

// A watched key event the program is told about: key code, the kind byte of its table entry,
// bit 0 of pressed = press.
struct FilterKeyEvent {
    std::uint16_t keyCode = 0;
    std::uint8_t kind = 0;
    std::uint8_t pressed = 0;
};

} // namespace clavora
