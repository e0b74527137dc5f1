#include "device/KeyHandler.h"

#include "device/ConsumerUsage.h"
#include "device/IVirtualKeys.h"
#include "device/MacroPlayQueue.h"
#include "device/protocol/MacroEncoding.h"

#include <thread>

namespace clavora {

namespace {

// Key values below this are keyboard usages; 232-249 are the media and browser codes.
constexpr int kFirstMediaCode = 232;

} // namespace

KeyHandler::KeyHandler(IVirtualKeys& keys, MacroPlayQueue& macros, Sleep sleep)
    : m_keys(keys)
    , m_macros(macros)
    , m_sleep(std::move(sleep))
{
    if (!m_sleep)
        m_sleep = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
}

void KeyHandler::SetKeyMap(KeyMap map)
{
    m_keyMap = std::move(map);
}

int KeyHandler::MouseButtonBit(int value)
{
    switch (value) {
    case 1: return 0; // left
    case 2: return 2; // middle
    case 3: return 1; // right
    case 7: return 4; // fifth button
    case 8: return 3; // fourth button
    default: return -1;
    }
}

KeyAction KeyHandler::ActionOf(const KeyAssignment& assignment)
{
    const int value = assignment.macro_value;
    switch (assignment.macro_type) {
    case kKeyFunctionKey:
        if (value >= 0 && value < kFirstMediaCode)
            return {KeyActionKind::Key, static_cast<std::uint16_t>(value)};
        if (const int usage = ConsumerUsageOfKeyCode(value))
            return {KeyActionKind::Consumer, static_cast<std::uint16_t>(usage)};
        break;
    case kKeyFunctionMouse:
        if (const int bit = MouseButtonBit(value); bit >= 0)
            return {KeyActionKind::Mouse, static_cast<std::uint16_t>(bit)};
        break;
    case kKeyFunctionShortcut:
    case kKeyFunctionMacro:
        return {KeyActionKind::Notify, 0};
    default:
        break;
    }
    // Disabled, or a function without an output: the key is swallowed.
    return {KeyActionKind::Swallow, 0};
}

int KeyHandler::OnFilterKey(std::uint8_t, std::uint16_t keyCode, std::uint8_t pressed)
{
    const auto found = m_keyMap.find(keyCode);
    if (found == m_keyMap.end() || (pressed & 1) == 0)
        return 0; // macros and shortcuts start on the press; their release does nothing
    const KeyAssignment& assignment = found->second;
    switch (assignment.macro_type) {
    case kKeyFunctionShortcut:
        PlayShortcut(assignment.macro_value);
        break;
    case kKeyFunctionMacro:
        m_macros.Append(assignment.macro_value);
        break;
    default:
        break; // the filter has carried it out already
    }
    return 0;
}

void KeyHandler::PlayShortcut(int number)
{
    if (!m_keys.FindVirtualDevice())
        return;
    for (const protocol::ShortcutKey& stroke : protocol::ShortcutSequence(number)) {
        m_keys.Key(stroke.usage, stroke.press);
        m_sleep(kShortcutStepPause);
    }
    m_keys.ResetReports();
}

} // namespace clavora
