#pragma once

// MacroPageModel - the macro page's work on macros: the list of macros (new, delete, copy and
// paste, rename), showing the selected macro, saving its play settings and its event list, and
// recording. Every change is saved to the store at once; the event list on the page is the
// editing copy, written back whole after each change, and the key filter is re-armed after each
// save so macro keys play what is stored.
//
// The selected macro is the one the page shows: operations that need a macro act on it, and do
// nothing without one. The copy source is the macro last copied; the list's menu pastes further
// copies of it until another macro is shown. Window thread only.

#include "device/MacroPlayer.h"
#include "macros/MacroPageViews.h"
#include "macros/MacroRecorder.h"

#include <cstdint>

namespace clavora {

class DataStore;

class MacroPageModel {
public:
    // The macro list menu's one command.
    static constexpr int kMenuPasteCopy = 610;
    static constexpr int kMinPlayTimes = 1;
    // Playback holds any stored count to the same limit.
    static constexpr int kMaxPlayTimes = MacroPlayer::kMaxPlayTimes;
    // What the play settings store as delay_time with recorded or no delays.
    static constexpr int kDefaultDelayTime = 10;

    MacroPageModel(DataStore& store, INameListView& list, IEventListView& events, IMacroFieldsView& fields,
        IMacroPageHost& host);

    // --- The macro list --------------------------------------------------------------------------
    // Every stored macro by its shown name; nothing selected.
    void Fill();
    // A press on the list: the row's macro becomes the selected one (-1: none).
    void Select(int row);
    // A new macro with the first free "<word> <n>" name, selected.
    void New();
    // A macro an import stored: listed last, and selected (and shown) when asked.
    void ShowImported(int macro, const std::string& name, bool select);
    // Deletes the selected macro and every key that plays it; the row before it is shown.
    void Delete();
    // Stores a copy of the selected macro and remembers it for the paste command.
    void Copy();
    // A right click on the list: the menu, once a macro was copied.
    void OnListRightClick();
    // A command of the list's menu; false for one the page does not know.
    bool OnMenuCommand(int command);
    void Rename();
    // The in-place edit of `row` ended with its new text in the row.
    void EndRename(int row);

    int GetSelectedMacro() const { return m_selected; }
    int GetCopySource() const { return m_copySource; }

    // --- The selected macro --------------------------------------------------------------------
    // Stores the play count (limited to 1-99, also in its field), the delay type and time.
    void SavePlaySettings();
    // Moves the selected event up or down by one, keeping it selected.
    void MoveEvent(int by);
    void DeleteEvent();
    // Writes the whole event list back.
    void SaveEvents();

    // --- Recording -----------------------------------------------------------------------------
    void StartRecording();
    // Ends a recording (if one runs) and saves what it recorded.
    void StopRecording();
    bool IsRecording() const { return m_recorder.IsRecording(); }
    // A key event the key filter handed over while recording.
    void OnRecorderKey(std::uint32_t usage, bool pressed, std::uint64_t timeUs);

    // The shown name of a stored macro name under the current language.
    static std::string DisplayText(const std::string& stored);

private:
    void Show(int macro);
    void ShowNone();
    void ResetFields();
    // Stores a copy of the macro and lists it; its id, or 0 when nothing was stored.
    int InsertCopy(int source);
    bool HasMacro() const { return m_selected > 0; }

    DataStore& m_store;
    INameListView& m_list;
    IEventListView& m_events;
    IMacroFieldsView& m_fields;
    IMacroPageHost& m_host;
    MacroRecorder m_recorder;
    int m_selected = 0;
    int m_copySource = 0;
};

} // namespace clavora
