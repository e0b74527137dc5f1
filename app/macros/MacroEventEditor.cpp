/*
 * Holds the key caught between the capture field's begin and end, and turns the fields into an
 * edit of the event list when Insert is called. A key or mouse row goes after the selection and
 * becomes the selection; a delay instead changes a row that is already there. Each edit that is
 * made ends with the page saving its events.
 */
#include "macros/MacroEventEditor.h"

#include "description/KeyCodes.h"
#include "macros/MacroPageModel.h"
#include "macros/RecordedKey.h"

#include <algorithm>

namespace clavora {

MacroEventEditor::MacroEventEditor(MacroPageModel& page, IEventListView& events, IMacroFieldsView& fields)
    : m_page(page)
    , m_events(events)
    , m_fields(fields)
{
}

void MacroEventEditor::BeginKeyCapture()
{
    m_capturing = true;
    // Zero means no key, so Insert refuses a key event until a playable key is caught.
    m_key = 0;
    m_keyName.clear();
    m_fields.SetCapturedKeyName(std::string());
}

void MacroEventEditor::EndKeyCapture()
{
    m_capturing = false;
}

bool MacroEventEditor::OnWindowKey(int virtualKey, int usage)
{
    if (!m_capturing)
        return false;
    const CapturedKey key = GetCapturedKeyName(WindowKeyVirtualKey(virtualKey, usage));
    // Only keys a macro can play are taken; the field keeps its key for any other.
    if (key.name.empty() || VirtualKeyToKeyCode(key.virtualKey) == 0)
        return true;
    m_key = key.virtualKey;
    m_keyName = key.name;
    m_fields.SetCapturedKeyName(key.name);
    return true;
}

void MacroEventEditor::Insert()
{
    // Returns without editing when GetSelectedMacro gives 0 or less, or while recording.
    if (m_page.GetSelectedMacro() <= 0 || m_page.IsRecording())
        return;
    const int selected = m_events.Selection();
    EventRow row;
    switch (m_fields.EventKind()) {
    case kEventKindKey: {
        if (m_key == 0)
            return;
        // The list names keys as recording does; the capture field's name where that has none.
        const std::string name = GetKeyCodeName(VirtualKeyToKeyCode(m_key));
        row = { name.empty() ? m_keyName : name, m_fields.EventAction(), m_key, 0 };
        break;
    }
    case kEventKindMouse:
        row = { m_fields.MouseButtonName(), m_fields.EventAction(), m_fields.MouseButton(), 0 };
        break;
    case kEventKindDelay: {
        // Without a selection the last row gets the delay; an empty list gets none.
        const int target = selected >= 0 ? selected : m_events.Count() - 1;
        if (target < 0)
            return;
        // A typed 120000 is stored as 99999, and a negative number as 0.
        m_events.SetDelay(target, std::clamp(m_fields.EventNumber(), 0, kMaxDelayMs));
        m_page.SaveEvents();
        return;
    }
    default:
        return;
    }
    // A mouse choice whose value is 0 adds nothing.
    if (row.value == 0)
        return;
    // With row 2 selected the new row goes to 3; without a selection it is appended.
    const int at = selected >= 0 ? selected + 1 : m_events.Count();
    m_events.Insert(at, row);
    m_events.Select(at);
    m_page.SaveEvents();
}

} // namespace clavora
