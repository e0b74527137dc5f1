#pragma once

// KeyHandler - turns the key assignments of the current profile into the key filter's table,
// and does what the filter cannot do by itself when a watched key is reported: a shortcut's key
// sequence, or a macro queued for the device worker.
//
// Keys given another key, a media function or a mouse button are carried out by the filter
// on the thread that reads the keyboard; only macros and shortcuts come here. The key map is
// replaced only while the filter monitor is stopped (the monitor thread is the only reader).

#include "inputd/KeyAction.h"
#include "store/KeyAssignment.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace clavora {

class IVirtualKeys;
class MacroPlayQueue;

using KeyMap = std::unordered_map<std::uint16_t, KeyAssignment>;

class KeyHandler {
public:
    using Sleep = std::function<void(std::chrono::milliseconds)>;

    static constexpr std::chrono::milliseconds kShortcutStepPause{10};

    // The sleep paces shortcut sequences; empty means the real clock.
    KeyHandler(IVirtualKeys& keys, MacroPlayQueue& macros, Sleep sleep = {});

    // Only while the filter monitor is stopped.
    void SetKeyMap(KeyMap map);
    const KeyMap& GetKeyMap() const { return m_keyMap; }

    // The filter monitor's callback (through a MonitorProxy). Always 0, so later proxies see
    // the event too.
    int OnFilterKey(std::uint8_t kind, std::uint16_t keyCode, std::uint8_t pressed);

    // What the filter does with a key of this assignment.
    static KeyAction ActionOf(const KeyAssignment& assignment);
    // The mouse button bit of a mouse function value, -1 for values without one.
    static int MouseButtonBit(int value);

private:
    void PlayShortcut(int number);

    IVirtualKeys& m_keys;
    MacroPlayQueue& m_macros;
    Sleep m_sleep;
    KeyMap m_keyMap; // read by the monitor thread; replaced only while it is stopped
};

} // namespace clavora
