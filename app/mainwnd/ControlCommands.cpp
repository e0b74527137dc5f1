/*
 * Turns clavoractl requests into the same actions the main window's clicks take. Find parses the
 * words with control::ParseCommand and looks up the command's name in a static table of handlers,
 * each flagged with whether it needs a keyboard and whether it clicks. MustWait and Execute both
 * go through Find. Execute refuses unknown commands, and keyboard commands while no interface is
 * found, and keeps m_running set while a handler runs. Reading handlers build records from the
 * dialog's lists and the store. Acting handlers locate a row with FindRow, then select it or set a
 * slider or the hex field, and route the matching notification through KeyboardDlg::OnMessage.
 */
#include "mainwnd/ControlCommands.h"

#include "lighting/LightFlags.h"
#include "lumoui/WindowApi.h"
#include "mainwnd/ControlIds.h"
#include "mainwnd/KeyboardDlg.h"
#include "mainwnd/PageKit.h"
#include "store/DataStore.h"
#include "store/LightRecord.h"

#include <algorithm>
#include <cstdio>

namespace clavora {

using control::Command;
using control::Record;
using control::Reply;

namespace {

// Reasons a request is refused; "%s" and "%d" stand for the name or the limit.
constexpr int kTextNoKeyboard = 960;
constexpr int kTextNoProfile = 962;
constexpr int kTextNoLightMode = 963;
constexpr int kTextNoMacro = 964;
constexpr int kTextSeveralMatch = 965;
constexpr int kTextNoBrightness = 966;
constexpr int kTextNoSpeed = 967;
constexpr int kTextNoColour = 968;
constexpr int kTextBrightnessRange = 969;
constexpr int kTextSpeedRange = 970;
constexpr int kTextNoVirtualKeyboard = 971;
constexpr int kTextUnknownCommand = 974;

// Replaces only the first "%s" and then the first "%d" with the same value; for example, "no %s"
// with "Foo" gives "no Foo".
std::string WithValue(std::string text, const std::string& value)
{
    if (const size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, value);
    if (const size_t at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// Lowers only ASCII A-Z and leaves every other byte as it is, so case-insensitive matching covers
// only those letters.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// Reads red from the lowest byte, as in a Windows COLORREF, and prints RRGGBB. For example,
// 0x00FF8000 gives "0080FF". Eight bytes hold the six digits and the terminator.
std::string ColourText(int colorref)
{
    const auto value = static_cast<unsigned>(colorref);
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    return text;
}

// The rows whose entry satisfies `matches`.
template <class Match> std::vector<int> RowsWhere(const lumo::DListBox* list, Match matches)
{
    std::vector<int> rows;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if (matches(row))
            rows.push_back(row);
    }
    return rows;
}

} // namespace

ControlCommands::ControlCommands(KeyboardDlg& dlg) : m_dlg(dlg) { }

const std::vector<ControlCommands::Entry>& ControlCommands::Handlers()
{
    // Fields are name, handler, needsKeyboard and clicks. Status and quit neither need a keyboard
    // nor wait; the two list commands only read, while switch, mode and play click.
    static const std::vector<Entry> handlers {
        { "status", &ControlCommands::Status, false, false },
        { "profile list", &ControlCommands::ProfileList, true, false },
        { "profile switch", &ControlCommands::ProfileSwitch, true, true },
        { "light mode", &ControlCommands::LightMode, true, true },
        { "macro list", &ControlCommands::MacroList, true, false },
        { "macro play", &ControlCommands::MacroPlay, true, true },
        // As the quit message of other processes: it ends the program whatever is open.
        { "quit", &ControlCommands::Quit, false, false },
    };
    return handlers;
}

const ControlCommands::Entry* ControlCommands::Find(const std::vector<std::string>& words,
    std::optional<Command>& command, std::string& error)
{
    // ParseCommand fills error on failure; the name is then empty, and no entry has an empty name.
    command = control::ParseCommand(words, error);
    const std::string name = command ? command->Name() : std::string();
    for (const Entry& entry : Handlers()) {
        if (name == entry.name)
            return &entry;
    }
    // If parsing succeeded but no entry matched, the unknown name becomes the error text.
    if (error.empty())
        error = name;
    return nullptr;
}

bool ControlCommands::MustWait(const std::vector<std::string>& words) const
{
    std::optional<Command> command;
    std::string error;
    const Entry* entry = Find(words, command, error);
    // Unknown and read-only commands never wait. m_running keeps clicking requests back while
    // another handler, for example one inside the wait box's modal loop, is still running.
    return entry && entry->clicks && (m_running || m_dlg.IsWaitBoxOpen() || !m_dlg.IsWindowEnabled());
}

Reply ControlCommands::Execute(const std::vector<std::string>& words)
{
    std::optional<Command> command;
    std::string error;
    const Entry* entry = Find(words, command, error);
    if (!entry)
        return Reply::Refused(WithValue(Text(kTextUnknownCommand), error));
    if (entry->needsKeyboard && !m_dlg.IsInterfaceFound())
        return Reply::Refused(Text(kTextNoKeyboard));
    m_running = true;
    // Find returns an entry only when a parsed command's name matched, so *command holds a value
    // here.
    Reply reply = (this->*entry->handler)(*command);
    m_running = false;
    return reply;
}

// --- Reading ---------------------------------------------------------------------------------------

Reply ControlCommands::Status(const Command&)
{
    Reply reply;
    reply.ok = true;
    const bool attached = m_dlg.IsInterfaceFound();
    const int deviceType = m_dlg.GetCurrentDeviceType();
    std::string model;
    // If several devices share the type, the last one's name wins; if none matches, the model
    // stays empty.
    for (const DeviceEntry& device : m_dlg.GetDescription().GetDeviceList()) {
        if (device.device_type == deviceType)
            model = device.name;
    }
    // A detached keyboard reports "0", an empty model and type 0.
    reply.records.push_back({ "keyboard", { attached ? "1" : "0", attached ? model : "", std::to_string(attached ? deviceType : 0) } });
    // A detached keyboard uses mode -1, so connection stays empty unless the mode list has an
    // entry for -1.
    const int mode = attached ? m_dlg.GetConnectionMode() : -1;
    std::string connection;
    for (const DeviceEntry& entry : m_dlg.GetDescription().GetModeList()) {
        if (entry.device_type == deviceType && entry.mode == mode)
            connection = entry.desc;
    }
    reply.records.push_back({ "connection", { std::to_string(mode), connection } });
    // Without a keyboard, the reply holds only the keyboard and connection records.
    if (!attached)
        return reply;
    const lumo::DListBox* profiles = m_dlg.keys.profileList;
    const int profile = m_dlg.GetCurrentProfile();
    // The profile is found by item data, not by position. Its row name is used when present, and
    // the third field marks it as current.
    const int row = profiles ? profiles->FindItemData(profile) : -1;
    reply.records.push_back({ "profile", { std::to_string(profile), row >= 0 ? profiles->GetItemText(row) : "", "1" } });
    AddLightRecord(reply);
    return reply;
}

void ControlCommands::AddLightRecord(Reply& reply) const
{
    const lumo::DListBox* modes = m_dlg.light.modes;
    // No light record is added when the mode list is missing, when nothing is selected, or when
    // the store has no entry for that mode.
    if (!modes || modes->GetCurSel() < 0)
        return;
    // The mode id is the selected row's data, not its index.
    const int mode = static_cast<int>(modes->GetCurData());
    LightRecord record;
    if (!m_dlg.GetStore().GetLight(light::kLightProfile, mode, record))
        return;
    reply.records.push_back({ "light",
        { std::to_string(mode), modes->GetItemText(modes->GetCurSel()), std::to_string(record.brightness),
          std::to_string(record.speed), ColourText(record.color_value), record.colorful ? "1" : "0" } });
}

Reply ControlCommands::ProfileList(const Command&)
{
    Reply reply;
    reply.ok = true;
    const lumo::DListBox* profiles = m_dlg.keys.profileList;
    // The third field is "1" only for the current profile's row.
    for (int row = 0; profiles && row < profiles->GetItemCount(); ++row) {
        const long id = profiles->GetItemData(row);
        reply.records.push_back({ "profile",
            { std::to_string(id), profiles->GetItemText(row), id == m_dlg.GetCurrentProfile() ? "1" : "0" } });
    }
    return reply;
}

Reply ControlCommands::MacroList(const Command&)
{
    Reply reply;
    reply.ok = true;
    std::vector<MacroRecord> macros;
    m_dlg.GetStore().ListMacros(macros);
    const lumo::DListBox* list = m_dlg.macros.list;
    // Every stored macro is listed; one missing from the list falls back to its stored name.
    for (const MacroRecord& macro : macros) {
        // The name as the macro list shows it.
        const int row = list ? list->FindItemData(macro.macro_id) : -1;
        reply.records.push_back({ "macro",
            { std::to_string(macro.macro_id), row >= 0 ? list->GetItemText(row) : macro.name,
              std::to_string(macro.play_times) } });
    }
    return reply;
}

// --- Acting ------------------------------------------------------------------------------------------

std::optional<int> ControlCommands::FindRow(const lumo::DListBox* list, const std::string& reference, int noneText,
    Reply& refusal) const
{
    std::vector<int> rows;
    if (list) {
        // A number names an id first; then the shown name, exactly, then in any letter case.
        if (const std::optional<int> id = control::ParseNumber(reference))
            rows = RowsWhere(list, [&](int row) { return list->GetItemData(row) == *id; });
        if (rows.empty())
            rows = RowsWhere(list, [&](int row) { return list->GetItemText(row) == reference; });
        if (rows.empty())
            rows = RowsWhere(list, [&](int row) { return Lower(list->GetItemText(row)) == Lower(reference); });
    }
    // A null list yields no rows, so the noneText refusal follows.
    if (rows.size() == 1)
        return rows.front();
    refusal = Reply::Refused(WithValue(Text(rows.empty() ? noneText : kTextSeveralMatch), reference));
    return std::nullopt;
}

void ControlCommands::ClickRow(lumo::DListBox* list, unsigned listId, int row)
{
    // The row is selected and scrolled into view before the notification, so the handler sees it
    // as the current selection; the row also goes as wParam.
    list->SetCurSel(row);
    list->EnsureVisible(row);
    m_dlg.OnMessage(listId, lumo::NOTIFY_CLICK, static_cast<lumo::WPARAM>(row), 0);
}

Reply ControlCommands::ProfileSwitch(const Command& command)
{
    Reply reply;
    const std::optional<int> row = FindRow(m_dlg.keys.profileList, command.arguments[0], kTextNoProfile, reply);
    if (!row)
        return reply;
    ClickRow(m_dlg.keys.profileList, ctl::kProfileList, *row);
    reply.ok = true;
    return reply;
}

Reply ControlCommands::LightMode(const Command& command)
{
    Reply reply;
    lumo::DListBox* modes = m_dlg.light.modes;
    const std::optional<int> row = FindRow(modes, command.arguments[0], kTextNoLightMode, reply);
    if (!row)
        return reply;
    // The store is keyed by the row's data, the mode id.
    const int mode = static_cast<int>(modes->GetItemData(*row));
    LightRecord record;
    // A mode shown in the list but with no stored record is refused as unknown.
    if (!m_dlg.GetStore().GetLight(light::kLightProfile, mode, record))
        return Reply::Refused(WithValue(Text(kTextNoLightMode), command.arguments[0]));

    // Every value is checked before the first click, so a refusal changes nothing.
    struct Setting {
        const char* option;
        int flag;
        lumo::MSlider* slider;
        unsigned id;
        int missingText;
        int rangeText;
    };
    const Setting sliders[] {
        { "brightness", light::kBrightness, m_dlg.light.brightness, ctl::kBrightness, kTextNoBrightness, kTextBrightnessRange },
        { "speed", light::kSpeed, m_dlg.light.speed, ctl::kSpeed, kTextNoSpeed, kTextSpeedRange },
    };
    for (const Setting& setting : sliders) {
        const auto value = command.options.find(setting.option);
        if (value == command.options.end())
            continue;
        // config_func holds bit flags for the settings this mode supports.
        if (!(record.config_func & setting.flag) || !setting.slider)
            return Reply::Refused(Text(setting.missingText));
        const int max = setting.slider->GetMaxProgress();
        // Only the upper bound is checked here. For example, with a maximum of 4, a brightness of
        // 7 is refused, naming 4.
        if (*control::ParseNumber(value->second) > max)
            return Reply::Refused(WithValue(Text(setting.rangeText), std::to_string(max)));
    }
    const auto colour = command.options.find("colour");
    // A colour needs both the mode's colour-editor flag and the hex field.
    if (colour != command.options.end() && (!(record.config_func & light::kColourEditor) || !m_dlg.light.hexEdit))
        return Reply::Refused(Text(kTextNoColour));

    // The mode is clicked when it changes, or when nothing else is asked: choosing the shown
    // mode again writes it again, as a click on it does.
    if (modes->GetCurSel() != *row || command.options.empty())
        ClickRow(modes, ctl::kModeList, *row);
    // Runs after any mode click, so the values land on the chosen mode. For example, "speed" alone
    // on the shown mode only moves the speed slider.
    for (const Setting& setting : sliders) {
        const auto value = command.options.find(setting.option);
        if (value == command.options.end())
            continue;
        // A slider let go at the position.
        setting.slider->SetProgress(*control::ParseNumber(value->second));
        // The slider's id is routed as a click, the notification a released slider produces.
        m_dlg.OnMessage(setting.id, lumo::NOTIFY_CLICK, 0, 0);
    }
    if (colour != command.options.end()) {
        // The colour typed into the hex field, and the field left.
        m_dlg.light.hexEdit->SetEditText(colour->second);
        // Routed as NOTIFY_EDITEND, as when the field loses focus after typing.
        m_dlg.OnMessage(ctl::kHexEdit, lumo::NOTIFY_EDITEND, 0, 0);
    }
    reply.ok = true;
    return reply;
}

Reply ControlCommands::MacroPlay(const Command& command)
{
    Reply reply;
    const std::optional<int> row = FindRow(m_dlg.macros.list, command.arguments[0], kTextNoMacro, reply);
    if (!row)
        return reply;
    // Checked after the row lookup, so an unknown macro is refused for its name first.
    if (!m_dlg.GetKeyFilter())
        return Reply::Refused(Text(kTextNoVirtualKeyboard));
    // Queued as a press of a key that plays it queues it.
    m_dlg.GetMacroPlayQueue().Append(static_cast<int>(m_dlg.macros.list->GetItemData(*row)));
    reply.ok = true;
    return reply;
}

Reply ControlCommands::Quit(const Command&)
{
    // The same message another process's "quit" becomes; it ends the program once this
    // answer is on its way.
    lumo::PostMessageW(m_dlg.GetSafeHwnd(), msg::kQuit, 0, msg::kQuitParam);
    Reply reply;
    reply.ok = true;
    return reply;
}

} // namespace clavora
