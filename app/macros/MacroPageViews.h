#pragma once

// What the macro page's operations need from its controls and the window around them, as small
// interfaces: the macro list (a name list), the event list, the fields of the play settings and
// of the event editor, and the window (messages, the key filter, the key page, recording). The
// main window binds them to the real controls; tests bind them to recorders.

#include "mainwnd/NameListView.h"

#include <string>
#include <vector>

namespace clavora {

// The kinds of event the event editor inserts.
enum MacroEventKind : int {
    kEventKindKey = 1,
    kEventKindMouse = 2,
    kEventKindDelay = 3, // sets the delay of a row
};

// One row of the event list, as the store keeps an event: the key's name, 2 pressed or
// 3 released, the key as a Windows virtual-key code, the delay after it in ms.
struct EventRow {
    std::string text;
    int type = 0;
    int value = 0;
    int delay = 0;

    bool operator==(const EventRow&) const = default;
};

class IEventListView {
public:
    virtual ~IEventListView() = default;
    virtual void Clear() = 0;
    virtual int Count() const = 0;
    virtual std::vector<EventRow> Rows() const = 0;
    // Inserts before `index`; an index at or past the end appends.
    virtual void Insert(int index, const EventRow& row) = 0;
    virtual void Remove(int index) = 0;
    virtual void Swap(int a, int b) = 0;
    virtual void SetDelay(int index, int delay) = 0;
    // -1 when no row is selected.
    virtual int Selection() const = 0;
    // A row that does not exist selects none.
    virtual void Select(int index) = 0;
};

// The play settings (play count, delay radios, fixed delay) and the event editor's fields.
class IMacroFieldsView {
public:
    virtual ~IMacroFieldsView() = default;
    // The number a field holds; 0 when it holds none.
    virtual int PlayCount() const = 0;
    virtual void SetPlayCount(int count) = 0;
    // The checked delay radio (MacroDelayType); the fixed delay's field is enabled only with
    // the fixed delay checked.
    virtual int DelayType() const = 0;
    virtual void SetDelayType(int type) = 0;
    virtual int FixedDelay() const = 0;
    virtual void SetFixedDelay(int ms) = 0;

    // The event editor: the checked kind (MacroEventKind), the key's action (2 down, 3 up),
    // the chosen mouse button, the number field and the key capture field.
    virtual int EventKind() const = 0;
    virtual void ResetEventKind() = 0;
    virtual int EventAction() const = 0;
    // The mouse button as a virtual key (1 left, 2 right, 4 middle) and its name.
    virtual int MouseButton() const = 0;
    virtual std::string MouseButtonName() const = 0;
    virtual int EventNumber() const = 0;
    virtual void SetCapturedKeyName(const std::string& name) = 0;
};

class IMacroPageHost {
public:
    virtual ~IMacroPageHost() = default;
    // A message box with one OK button; both are language text numbers.
    virtual void ShowMessage(int text, int title) = 0;
    // Hands the current profile's assignments to the key filter.
    virtual void ArmKeyFilter() = 0;
    // Shows the current profile's assignments on the key page again.
    virtual void RefreshKeyPage() = 0;
    // Substrings a name must not contain (in lower case).
    virtual const std::vector<std::string>& BlockedWords() const = 0;
    // The controls that work on the selected macro.
    virtual void EnableEditing(bool enable) = 0;
    // While recording only the stop button works: the page's other controls and the tab bar
    // are disabled, and the start button gives way to the stop button.
    virtual void ShowRecording(bool recording) = 0;
    // Every key of every keyboard goes to the page (MacroPageModel::OnRecorderKey) and none to
    // the system, or they go back. False when the key filter cannot record.
    virtual bool SetRecording(bool on) = 0;
    // The macro list's menu, with its one command (paste a copy).
    virtual void ShowPasteMenu() = 0;
};

} // namespace clavora
