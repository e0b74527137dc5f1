/*
 * Carries out the macro page's operations on the store and the view interfaces. List changes go to
 * the DataStore first and reach the name list only when the store accepts them. Showing a macro
 * loads its record into the fields and its events into the event list. Every edit of that list is
 * read back whole from the view and written with ReplaceMacroEvents, then the host re-arms the key
 * filter. In this file m_selected is set only by Show and ShowNone, and every operation acts on
 * it; recording runs through m_recorder, which writes into the same event list that StopRecording
 * saves.
 */
#include "macros/MacroPageModel.h"

#include "mainwnd/DisplayNames.h"
#include "mainwnd/NameRules.h"
#include "startup/Language.h"
#include "store/DataStore.h"

#include <algorithm>

namespace clavora {

namespace {

constexpr int kTextMacroWord = 331;
constexpr int kTextEmptyName = 330;
constexpr int kTextBlockedName = 621;
constexpr int kTitleName = 33;
constexpr int kResetFixedDelay = 10;

std::string Text(int number)
{
    return LoadLangString(kLangSection, number);
}

// Only the three known delay types pass; Show leaves the radio at its reset value for any other
// stored type, and StartRecording falls back to recorded delays.
bool IsDelayType(int type)
{
    return type == kDelayRecorded || type == kDelayNone || type == kDelayFixed;
}

} // namespace

MacroPageModel::MacroPageModel(DataStore& store, INameListView& list, IEventListView& events, IMacroFieldsView& fields,
    IMacroPageHost& host)
    : m_store(store)
    , m_list(list)
    , m_events(events)
    , m_fields(fields)
    , m_host(host)
    , m_recorder(events)
{
}

std::string MacroPageModel::DisplayText(const std::string& stored)
{
    return MacroDisplayName(stored, GetCurrentLanguage(), Text(kTextMacroWord));
}

// --- The macro list ------------------------------------------------------------------------------

void MacroPageModel::Fill()
{
    // What was recorded so far is kept before the page forgets its macro.
    StopRecording();
    m_list.Clear();
    m_copySource = 0;
    ShowNone();
    std::vector<MacroRecord> macros;
    m_store.ListMacros(macros);
    for (const MacroRecord& macro : macros)
        m_list.Add(DisplayText(macro.name), macro.macro_id);
}

void MacroPageModel::Select(int row)
{
    // Each row's data is a macro id; row -1 or a row whose data is not positive ends in ShowNone,
    // so the page never keeps showing a macro after the selection is gone.
    const int macro = row >= 0 ? m_list.RowData(row) : 0;
    if (macro > 0)
        Show(macro);
    else
        ShowNone();
}

void MacroPageModel::New()
{
    const std::string name = FirstFreeNumberedName(Text(kTextMacroWord), RowTexts(m_list));
    const int id = m_store.CreateMacro(name);
    // When the store refuses the macro, the list stays as it was.
    if (id <= 0)
        return;
    m_list.Add(DisplayText(name), id);
    m_list.Select(m_list.Count() - 1);
    Show(id);
}

void MacroPageModel::ShowImported(int macro, const std::string& name, bool select)
{
    m_list.Add(DisplayText(name), macro);
    // While recording, an import is only listed: showing it would clear the event list the
    // recorder is writing into.
    if (!select || IsRecording())
        return;
    m_list.Select(m_list.Count() - 1);
    Show(macro);
}

void MacroPageModel::Delete()
{
    if (!HasMacro())
        return;
    // The row is found by its macro id before the store forgets the macro.
    const int row = RowOfData(m_list, m_selected);
    if (!m_store.DeleteMacro(m_selected))
        return;
    if (row >= 0)
        m_list.Remove(row);
    // Keys that played it do their own job again.
    m_host.RefreshKeyPage();
    m_host.ArmKeyFilter();
    // The row before it is shown, so the page never edits a macro it does not show.
    const int shown = std::max(row - 1, 0);
    m_list.Select(shown);
    Select(m_list.Selection());
}

void MacroPageModel::Copy()
{
    if (!HasMacro())
        return;
    // One copy is stored at once; the remembered source lets the list's menu paste more copies
    // until Show clears it.
    m_copySource = m_selected;
    InsertCopy(m_copySource);
}

void MacroPageModel::OnListRightClick()
{
    // The list selects the row under the mouse; the page goes on showing its own macro.
    m_list.Select(RowOfData(m_list, m_selected));
    // The menu is offered only after Copy.
    if (m_copySource > 0)
        m_host.ShowPasteMenu();
}

bool MacroPageModel::OnMenuCommand(int command)
{
    if (command != kMenuPasteCopy)
        return false;
    // While recording nothing is pasted, but the command still counts as handled.
    if (m_copySource > 0 && !IsRecording())
        InsertCopy(m_copySource);
    return true;
}

int MacroPageModel::InsertCopy(int source)
{
    MacroRecord macro;
    if (!m_store.GetMacro(source, macro))
        return 0;
    std::vector<MacroEvent> events;
    m_store.ListMacroEvents(source, events);
    // The copy is named after its source with " -" added, numbered by FirstFreeNumberedName among
    // the listed row texts; the record keeps the source's play settings.
    macro.name = FirstFreeNumberedName(macro.name + " -", RowTexts(m_list));
    const int id = m_store.InsertMacro(macro);
    if (id <= 0)
        return 0;
    // A copy without its events would look like a copy and play nothing.
    if (!m_store.ReplaceMacroEvents(id, events)) {
        // The record is removed again, so a failed copy leaves neither an empty macro nor a list
        // row.
        m_store.DeleteMacro(id);
        return 0;
    }
    m_list.Add(DisplayText(macro.name), id);
    return id;
}

void MacroPageModel::Rename()
{
    if (HasMacro() && m_list.Selection() >= 0)
        m_list.OpenEditor();
}

void MacroPageModel::EndRename(int row)
{
    row = EditedRow(m_list, row);
    if (row < 0)
        return;
    const int id = m_list.RowData(row);
    const std::string name = m_list.RowText(row);
    // The blocked-word check comes before the empty check. A store refusal leaves refusal at 0, so
    // the old name is put back without a message; an empty name gets the old name back and the
    // message kTextEmptyName.
    int refusal = 0;
    if (ContainsBlockedWord(name, m_host.BlockedWords()))
        refusal = kTextBlockedName;
    else if (name.empty())
        refusal = kTextEmptyName;
    else if (m_store.RenameMacro(id, name)) {
        m_list.SetRowText(row, DisplayText(name));
        return;
    }
    // The old name is back in the row before the message says why.
    MacroRecord stored;
    if (m_store.GetMacro(id, stored))
        m_list.SetRowText(row, DisplayText(stored.name));
    if (refusal)
        m_host.ShowMessage(refusal, kTitleName);
}

// --- Showing a macro -----------------------------------------------------------------------------

void MacroPageModel::Show(int macro)
{
    m_selected = macro;
    m_copySource = 0;
    // The fields are reset before the stored values are applied, so values the record lacks or
    // that fail a check stay at their reset values.
    m_host.EnableEditing(true);
    ResetFields();
    MacroRecord record;
    if (m_store.GetMacro(macro, record)) {
        m_fields.SetPlayCount(record.play_times);
        if (IsDelayType(record.delay_type))
            m_fields.SetDelayType(record.delay_type);
        // Only a fixed delay shows its stored time; other types leave the field at
        // kResetFixedDelay.
        if (record.delay_type == kDelayFixed)
            m_fields.SetFixedDelay(record.delay_time);
    }
    m_events.Clear();
    std::vector<MacroEvent> events;
    m_store.ListMacroEvents(macro, events);
    for (const MacroEvent& event : events)
        m_events.Insert(m_events.Count(), { event.desc, event.type, event.value, event.delay_time });
}

void MacroPageModel::ShowNone()
{
    m_selected = 0;
    m_host.EnableEditing(false);
    // No settings of a macro that is gone stay in sight.
    ResetFields();
    m_events.Clear();
}

void MacroPageModel::ResetFields()
{
    m_fields.ResetEventKind();
    m_fields.SetPlayCount(kMinPlayTimes);
    m_fields.SetDelayType(kDelayRecorded);
    m_fields.SetFixedDelay(kResetFixedDelay);
}

// --- The selected macro --------------------------------------------------------------------------

void MacroPageModel::SavePlaySettings()
{
    if (!HasMacro())
        return;
    // An empty field (0) is stored as 1. The clamped count is written back so the field shows what
    // was stored.
    const int count = std::clamp(m_fields.PlayCount(), kMinPlayTimes, kMaxPlayTimes);
    m_fields.SetPlayCount(count);
    const int type = m_fields.DelayType();
    int delay = kDefaultDelayTime;
    // Types other than fixed store kDefaultDelayTime as their time.
    if (type == kDelayFixed) {
        // Recorded delays stay within what a recording can measure.
        delay = std::clamp(m_fields.FixedDelay(), 0, MacroRecorder::kMaxDelayMs);
        m_fields.SetFixedDelay(delay);
    }
    m_store.UpdateMacroPlayback(m_selected, count, type, delay);
    m_host.ArmKeyFilter();
}

void MacroPageModel::MoveEvent(int by)
{
    const int row = m_events.Selection();
    const int target = row + by;
    // With 3 rows, row 2 moved by +1 gives target 3, which equals Count, so nothing moves and
    // nothing is saved.
    if (!HasMacro() || row < 0 || target < 0 || target >= m_events.Count())
        return;
    m_events.Swap(row, target);
    m_events.Select(target);
    SaveEvents();
}

void MacroPageModel::DeleteEvent()
{
    const int row = m_events.Selection();
    if (!HasMacro() || row < 0)
        return;
    m_events.Remove(row);
    // The same index now selects the row that moved up into it; after deleting the last row it is
    // past the end and selects none.
    m_events.Select(row);
    SaveEvents();
}

void MacroPageModel::SaveEvents()
{
    if (!HasMacro())
        return;
    const std::vector<EventRow> rows = m_events.Rows();
    std::vector<MacroEvent> events;
    events.reserve(rows.size());
    for (const EventRow& row : rows) {
        MacroEvent event;
        event.macro_id = m_selected;
        event.type = row.type;
        // Each event's record_index is its position in the list, 0 to n-1, so the list's order is
        // the stored order.
        event.record_index = static_cast<int>(events.size());
        event.desc = row.text;
        event.value = row.value;
        event.delay_time = row.delay;
        events.push_back(std::move(event));
    }
    m_store.ReplaceMacroEvents(m_selected, events);
    m_host.ArmKeyFilter();
}

// --- Recording -----------------------------------------------------------------------------------

void MacroPageModel::StartRecording()
{
    if (!HasMacro() || IsRecording())
        return;
    // An unknown delay type records as measured delays; a fixed delay is clamped to
    // 0..kMaxDelayMs, as SavePlaySettings does.
    const int type = IsDelayType(m_fields.DelayType()) ? m_fields.DelayType() : kDelayRecorded;
    const int fixed = type == kDelayFixed ? std::clamp(m_fields.FixedDelay(), 0, MacroRecorder::kMaxDelayMs)
                                          : kDefaultDelayTime;
    m_recorder.Start(type, fixed);
    m_host.ShowRecording(true);
    // When the key filter cannot record, the recorder and the page's recording look are rolled
    // back together.
    if (!m_host.SetRecording(true)) {
        // Nothing would be recorded: the page says so by not recording.
        m_recorder.Stop();
        m_host.ShowRecording(false);
    }
}

void MacroPageModel::StopRecording()
{
    if (!IsRecording())
        return;
    // The key filter is released first; keys that arrive after the recorder stops are ignored by
    // it, and the rows are saved only after the page is unlocked.
    m_host.SetRecording(false);
    m_recorder.Stop();
    m_host.ShowRecording(false);
    SaveEvents();
}

void MacroPageModel::OnRecorderKey(std::uint32_t usage, bool pressed, std::uint64_t timeUs)
{
    m_recorder.OnKey(usage, pressed, timeUs);
}

} // namespace clavora
