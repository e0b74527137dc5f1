#pragma once

// ControlCommands - what clavoractl's requests do in the running program. Each command goes
// the way the matching click goes: a profile is selected in the profile list and the list's
// click notification is routed as the window routes it; a light mode, the brightness and
// speed sliders and the colour editor's hex field likewise; a macro is queued for the worker
// as its key queues it. So the window shows every change at once, and the keyboard is written
// exactly as for the click.
//
// Commands are refused (with a reason from the language file) when they cannot be done as a
// click could: no keyboard is connected, a name matches nothing or more than one row, or a
// mode has no such setting or the value is out of its range. Everything is checked before
// anything changes. Window thread only.

#include "ctl/ControlProtocol.h"

#include <string>
#include <vector>

namespace lumo {
class DListBox;
}

namespace clavora {

class KeyboardDlg;

class ControlCommands {
public:
    explicit ControlCommands(KeyboardDlg& dlg);

    // True when the request changes something and a click could not be made now either: a
    // dialog or the wait box is open over the window, the worker has it disabled, or a
    // command is running. Requests that only read never wait.
    bool MustWait(const std::vector<std::string>& words) const;
    // Parses and runs one request; may run the wait box's modal loop until the keyboard has
    // been written.
    control::Reply Execute(const std::vector<std::string>& words);

private:
    using Handler = control::Reply (ControlCommands::*)(const control::Command&);
    struct Entry {
        const char* name; // as control::Command::Name gives it
        Handler handler;
        bool needsKeyboard;
        bool clicks; // goes the way of a click, so waits until one could be made
    };
    static const std::vector<Entry>& Handlers();
    // The handler of a request; null when there is none.
    static const Entry* Find(const std::vector<std::string>& words, std::optional<control::Command>& command,
        std::string& error);

    control::Reply Status(const control::Command& command);
    control::Reply ProfileList(const control::Command& command);
    control::Reply ProfileSwitch(const control::Command& command);
    control::Reply LightMode(const control::Command& command);
    control::Reply MacroList(const control::Command& command);
    control::Reply MacroPlay(const control::Command& command);
    control::Reply Quit(const control::Command& command);

    // The row of `list` a name or id (the row's data) names; refused when none or several do.
    // `noneText`: the reason shown when nothing matches.
    std::optional<int> FindRow(const lumo::DListBox* list, const std::string& reference, int noneText,
        control::Reply& refusal) const;
    // Selects the row and routes the list's click notification, as a click on the row does.
    void ClickRow(lumo::DListBox* list, unsigned listId, int row);
    void AddLightRecord(control::Reply& reply) const;

    KeyboardDlg& m_dlg;
    bool m_running = false;
};

} // namespace clavora
