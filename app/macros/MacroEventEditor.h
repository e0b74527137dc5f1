#pragma once

// MacroEventEditor - the event editor beside the event list. The key capture field takes one key
// from the program's own window while it is being edited (no keyboard is grabbed for it); Insert
// puts the chosen key or mouse button, pressed or released, after the selected event (or at the
// end), or gives the selected event (or the last) the typed delay. The list is saved like after
// any other edit. Window thread only.

#include <string>

namespace clavora {

class IEventListView;
class IMacroFieldsView;
class MacroPageModel;

class MacroEventEditor {
public:
    // Longest delay the editor sets, as many digits as the event list's own delay editor takes.
    static constexpr int kMaxDelayMs = 99999;

    MacroEventEditor(MacroPageModel& page, IEventListView& events, IMacroFieldsView& fields);

    // The capture field's editing began: it is cleared and catches the next keys.
    void BeginKeyCapture();
    void EndKeyCapture();
    bool IsCapturing() const { return m_capturing; }
    // A key pressed in the window (its virtual key and HID usage, as the window reports them).
    // True when the capture field took it.
    bool OnWindowKey(int virtualKey, int usage);
    int GetCapturedKey() const { return m_key; }

    void Insert();

private:
    MacroPageModel& m_page;
    IEventListView& m_events;
    IMacroFieldsView& m_fields;
    bool m_capturing = false;
    int m_key = 0; // virtual key
    std::string m_keyName;
};

} // namespace clavora
