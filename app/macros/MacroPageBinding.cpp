/*
 * Connects the macro page's controls to MacroPageModel and MacroEventEditor, passing this object
 * to both for the view and host interfaces it implements. The notification handlers route list,
 * capture-field, click, menu and recorder messages to the model or the editor. The view methods
 * test each control pointer before using it and fall back to doing nothing or to a neutral value.
 * ApplyEnabled derives every enabled state from two flags, recording and editing, and runs again
 * whenever either flag or the delay type changes. Recording installs a callback on the key filter
 * that posts each key back to the window as one message.
 */
#include "macros/MacroPageBinding.h"

#include "device/KeyFilter.h"
#include "lumoui/CImageButton.h"
#include "lumoui/CRecordList.h"
#include "lumoui/MTabCtrl.h"
#include "lumoui/Messages.h"
#include "lumoui/WindowApi.h"
#include "mainwnd/CUIMessageBox.h"
#include "mainwnd/ControlIds.h"
#include "mainwnd/CursorMenu.h"
#include "mainwnd/KeyboardDlg.h"
#include "mainwnd/PageKit.h"
#include "store/MacroEvent.h"
#include "store/MacroRecord.h"

#include <array>
#include <chrono>
#include <cstdlib>

namespace clavora {

namespace {

// Text id of the paste menu's single entry.
constexpr int kTextPasteCopy = 32;

// A recorded key travels to the window in one message: the usage and the press in wParam, the
// time in lParam.
static_assert(sizeof(lumo::WPARAM) >= 8 && sizeof(lumo::LPARAM) >= 8, "a recorded key needs 64-bit message parameters");
// The press rides in bit 32, above the usage in the low 32 bits: usage 4 pressed travels as
// 0x1'0000'0004.
constexpr lumo::WPARAM kPressedBit = lumo::WPARAM { 1 } << 32;

int NumberOf(const lumo::MEdit* edit)
{
    // An empty or non-numeric title reads as 0, and "12ms" reads as 12, as atoi does.
    return edit ? std::atoi(edit->GetTitle().c_str()) : 0;
}

void SetNumber(lumo::MEdit* edit, int value)
{
    if (edit)
        edit->SetTitle(std::to_string(value));
}

// The position of the checked button of a radio group, counted from `first`; `first` when none
// is checked.
template <size_t N>
int CheckedChoice(const std::array<lumo::CRadioButton*, N>& group, int first)
{
    // With the second of three buttons checked and `first` 5, the result is 6.
    for (size_t i = 0; i < N; ++i) {
        if (group[i] && group[i]->GetCheck())
            return first + static_cast<int>(i);
    }
    return first;
}

std::uint64_t MonotonicMicroseconds()
{
    // A steady clock, so the times it gives never go back when the wall clock is set.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

} // namespace

MacroPageBinding::MacroPageBinding(KeyboardDlg& dlg, MacroPageControls& controls)
    : m_dlg(dlg)
    , m_c(controls)
    , m_names(controls.list)
    , m_model(dlg.GetStore(), m_names, *this, *this, *this)
    , m_editor(m_model, *this, *this)
{
}

void MacroPageBinding::Prepare()
{
    // The page starts with editing off, the start button shown and the stop button hidden.
    EnableEditing(false);
    ShowRecording(false);
}

// --- Notifications --------------------------------------------------------------------------------

lumo::LRESULT MacroPageBinding::OnMacroList(lumo::UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    // Gives 1 for each code handled here and 0 for the rest.
    switch (code) {
    case lumo::NOTIFY_PRESS:
        m_model.Select(static_cast<int>(wParam));
        return 1;
    case lumo::NOTIFY_RCLICK:
        m_model.OnListRightClick();
        return 1;
    case lumo::NOTIFY_EDITEND:
        m_model.EndRename(static_cast<int>(lParam));
        return 1;
    default:
        return 0;
    }
}

lumo::LRESULT MacroPageBinding::OnKeyCapture(lumo::UINT code)
{
    if (code == lumo::NOTIFY_EDITBEGIN) {
        m_editor.BeginKeyCapture();
        return 1;
    }
    if (code == lumo::NOTIFY_EDITEND) {
        m_editor.EndKeyCapture();
        return 1;
    }
    return 0;
}

bool MacroPageBinding::OnWindowKey(lumo::UINT message, lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    if (!m_editor.IsCapturing())
        return false;
    // Only presses reach the editor; releases are swallowed as well.
    if (message == lumo::WM_KEYDOWN || message == lumo::WM_SYSKEYDOWN) {
        // The usage sits in lParam at KEY_LPARAM_USAGE_SHIFT; only its low 8 bits are kept.
        const int usage = static_cast<int>((static_cast<std::uint32_t>(lParam) >> lumo::KEY_LPARAM_USAGE_SHIFT) & 0xFF);
        m_editor.OnWindowKey(static_cast<int>(wParam), usage);
    }
    // Every key goes to the capture: none types into the field or moves the focus.
    return true;
}

lumo::LRESULT MacroPageBinding::OnClick(lumo::UINT id)
{
    switch (id) {
    case ctl::kMacroNew:
        m_model.New();
        break;
    case ctl::kMacroDelete:
        m_model.Delete();
        break;
    case ctl::kMacroCopy:
        m_model.Copy();
        break;
    case ctl::kMacroRename:
        m_model.Rename();
        break;
    case ctl::kEventUp:
        m_model.MoveEvent(-1);
        break;
    case ctl::kEventDown:
        m_model.MoveEvent(1);
        break;
    case ctl::kEventDelete:
        m_model.DeleteEvent();
        break;
    case ctl::kInsertEvent:
        // The editor builds the row from the fields and calls back into Insert, SetDelay and
        // Select below.
        m_editor.Insert();
        break;
    case ctl::kMacroSave:
        m_model.SaveEvents();
        break;
    case ctl::kRecordStart:
        m_model.StartRecording();
        break;
    case ctl::kRecordStop:
        m_model.StopRecording();
        break;
    default:
        // Import and export belong to the exchange files.
        return 0;
    }
    return 1;
}

lumo::LRESULT MacroPageBinding::OnMenuCommand(lumo::LPARAM item)
{
    // Gives 1 only when the model handled the item.
    return m_model.OnMenuCommand(static_cast<int>(item)) ? 1 : 0;
}

lumo::LRESULT MacroPageBinding::OnRecorderKey(lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    // Undoes the packing done in SetRecording: the low 32 bits are the usage, bit 32 is the press,
    // and lParam is the time in microseconds.
    m_model.OnRecorderKey(static_cast<std::uint32_t>(wParam & 0xFFFFFFFFu), (wParam & kPressedBit) != 0,
        static_cast<std::uint64_t>(lParam));
    return 1;
}

// --- IEventListView -------------------------------------------------------------------------------

void MacroPageBinding::Clear()
{
    if (m_c.events)
        m_c.events->DeleteAllItems();
}

int MacroPageBinding::Count() const
{
    return m_c.events ? m_c.events->GetItemCount() : 0;
}

std::vector<EventRow> MacroPageBinding::Rows() const
{
    std::vector<EventRow> rows;
    if (!m_c.events)
        return rows;
    // Copies each item's text, type, value and delay, in list order.
    for (const lumo::RecordItem* item : m_c.events->GetRecordItems())
        rows.push_back({ item->text, item->type, item->value, item->delay });
    return rows;
}

void MacroPageBinding::Insert(int index, const EventRow& row)
{
    if (!m_c.events)
        return;
    // With five rows and an insert at 1, the row lands at 5 and four swaps move it down to 1.
    int at = m_c.events->AddString(row.text, row.type, row.value, row.delay);
    // The list only appends: the new row moves up to its place.
    for (; at > index && at > 0; --at)
        m_c.events->SwapItem(at, at - 1);
    m_c.events->EnsureVisible(at);
    m_c.events->UpdateControl(true);
}

void MacroPageBinding::Remove(int index)
{
    if (m_c.events)
        m_c.events->DeleteItem(index);
}

void MacroPageBinding::Swap(int a, int b)
{
    if (!m_c.events)
        return;
    m_c.events->SwapItem(a, b);
    m_c.events->UpdateControl(true);
}

void MacroPageBinding::SetDelay(int index, int delay)
{
    if (!m_c.events)
        return;
    const std::vector<lumo::RecordItem*> items = m_c.events->GetRecordItems();
    // An index outside the list is ignored.
    if (index < 0 || index >= static_cast<int>(items.size()))
        return;
    // The last row's delay is set through UpdateDelayTime; an earlier row's item is changed in
    // place and the list redrawn.
    if (index == static_cast<int>(items.size()) - 1) {
        m_c.events->UpdateDelayTime(delay);
        return;
    }
    items[static_cast<size_t>(index)]->delay = delay;
    m_c.events->UpdateControl(true);
}

int MacroPageBinding::Selection() const
{
    return m_c.events ? m_c.events->GetCurSel() : -1;
}

void MacroPageBinding::Select(int index)
{
    if (!m_c.events)
        return;
    // An index the list rejects leaves nothing selected, not the old selection.
    if (!m_c.events->SetCurSel(index))
        m_c.events->SetCurSel(-1);
    // Scrolls only when something ended up selected.
    if (m_c.events->GetCurSel() >= 0)
        m_c.events->EnsureVisible(m_c.events->GetCurSel());
}

// --- IMacroFieldsView -----------------------------------------------------------------------------

int MacroPageBinding::PlayCount() const
{
    return NumberOf(m_c.playCount);
}

void MacroPageBinding::SetPlayCount(int count)
{
    SetNumber(m_c.playCount, count);
}

int MacroPageBinding::DelayType() const
{
    // A group with nothing checked reads as kDelayRecorded.
    return CheckedChoice(m_c.delayKinds, kDelayRecorded);
}

void MacroPageBinding::SetDelayType(int type)
{
    // A type below kDelayRecorded wraps to a huge size_t and fails the bound check, just as one
    // past the group does.
    const size_t index = static_cast<size_t>(type - kDelayRecorded);
    if (index < m_c.delayKinds.size() && m_c.delayKinds[index])
        m_c.delayKinds[index]->SetCheck(true);
    // The fixed-delay field's state depends on the delay type, so all enabled states are worked
    // out again.
    ApplyEnabled();
}

int MacroPageBinding::FixedDelay() const
{
    return NumberOf(m_c.fixedDelay);
}

void MacroPageBinding::SetFixedDelay(int ms)
{
    SetNumber(m_c.fixedDelay, ms);
}

int MacroPageBinding::EventKind() const
{
    return CheckedChoice(m_c.eventKinds, kEventKindKey);
}

void MacroPageBinding::ResetEventKind()
{
    // Slot 0 is the kind that EventKind reports as kEventKindKey.
    if (m_c.eventKinds[0])
        m_c.eventKinds[0]->SetCheck(true);
}

int MacroPageBinding::EventAction() const
{
    const long action = m_c.eventAction ? m_c.eventAction->GetCurData() : 0;
    // Anything but key-up reads as key-down, including a missing control.
    return action == kMacroEventKeyUp ? kMacroEventKeyUp : kMacroEventKeyDown;
}

int MacroPageBinding::MouseButton() const
{
    return m_c.mouseButtons ? static_cast<int>(m_c.mouseButtons->GetCurData()) : 0;
}

std::string MacroPageBinding::MouseButtonName() const
{
    // The shown text of the current choice; a missing control gives an empty name.
    return m_c.mouseButtons ? m_c.mouseButtons->GetItemText(m_c.mouseButtons->GetCurSel()) : std::string();
}

int MacroPageBinding::EventNumber() const
{
    return NumberOf(m_c.eventNumber);
}

void MacroPageBinding::SetCapturedKeyName(const std::string& name)
{
    if (m_c.keyCapture)
        m_c.keyCapture->SetTitle(name);
}

// --- IMacroPageHost -------------------------------------------------------------------------------

void MacroPageBinding::ShowMessage(int text, int title)
{
    ShowMessageBox(Text(text), m_dlg.GetSafeHwnd(), Text(title), kMessageBoxOk);
}

void MacroPageBinding::ArmKeyFilter()
{
    m_dlg.ArmKeyFilter();
}

void MacroPageBinding::RefreshKeyPage()
{
    m_dlg.GetKeyPage().Reload();
}

const std::vector<std::string>& MacroPageBinding::BlockedWords() const
{
    return m_dlg.GetBlockedWords();
}

void MacroPageBinding::EnableEditing(bool enable)
{
    // Kept so ApplyEnabled can combine it with the recording flag.
    m_editing = enable;
    ApplyEnabled();
}

void MacroPageBinding::ShowRecording(bool recording)
{
    m_recording = recording;
    Show(m_c.recordStart, !recording);
    Show(m_c.recordStop, recording);
    // Disabling the tab bar keeps the user on this page until recording stops.
    Enable(m_dlg.frame.tabBar, !recording);
    ApplyEnabled();
}

void MacroPageBinding::ApplyEnabled()
{
    // Recording overrides editing: while it runs, the stop button is the only control set here
    // that stays enabled.
    const bool idle = !m_recording;
    const bool editing = idle && m_editing;
    Enable(m_c.list, idle);
    Enable(m_c.listButtons[0], idle); // new
    Enable(m_c.listButtons[3], idle); // import
    for (size_t i : { 1u, 2u, 4u, 5u }) // delete, copy, export, rename
        Enable(m_c.listButtons[i], editing);
    for (lumo::MControl* control : std::initializer_list<lumo::MControl*> { m_c.keyCapture, m_c.eventAction,
             m_c.mouseButtons, m_c.eventNumber, m_c.insert, m_c.playCount, m_c.recordStart, m_c.events, m_c.save })
        Enable(control, editing);
    for (auto* radio : m_c.eventKinds)
        Enable(radio, editing);
    for (auto* radio : m_c.delayKinds)
        Enable(radio, editing);
    for (auto* button : m_c.eventButtons)
        Enable(button, editing);
    // The fixed-delay field is enabled only while editing with the fixed delay kind checked.
    Enable(m_c.fixedDelay, editing && DelayType() == kDelayFixed);
    Enable(m_c.recordStop, m_recording);
}

bool MacroPageBinding::SetRecording(bool on)
{
    KeyFilter* filter = m_dlg.GetKeyFilter();
    // Without a key filter, starting and stopping both report false.
    if (!filter)
        return false;
    if (!on)
        return filter->SetRecorder({});
    const lumo::HWND window = m_dlg.GetSafeHwnd();
    // Runs on a thread of the key filter's link, with the filter busy: hand the key over and go.
    const bool recording = filter->SetRecorder([window](const PhysicalKeyEvent& event) {
        // A key that carries no time is stamped with the steady clock's time when the callback
        // runs.
        const std::uint64_t time = event.timeUs != 0 ? event.timeUs : MonotonicMicroseconds();
        // Posted rather than sent, so the filter's thread does not wait for the window;
        // OnRecorderKey unpacks it.
        lumo::PostMessageW(window, msg::kRecorderKey, lumo::WPARAM { event.usage } | (event.pressed ? kPressedBit : 0),
            static_cast<lumo::LPARAM>(time));
    });
    // When the filter refuses the callback, an empty one is set so that no recorder stays
    // installed.
    if (!recording)
        filter->SetRecorder({});
    return recording;
}

void MacroPageBinding::ShowPasteMenu()
{
    // The chosen command comes back to the main window as its macro list menu message.
    ShowCursorMenu(m_dlg.GetSafeHwnd(), msg::kMacroListMenu,
        { { Text(kTextPasteCopy), static_cast<lumo::UINT>(MacroPageModel::kMenuPasteCopy) } });
}

} // namespace clavora
