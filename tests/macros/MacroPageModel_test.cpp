// The macro page's operations on a store of their own, with the page's controls and the window
// as recorders: naming, the list's operations, play settings, event list editing, recording.

#include "MacroPageRecorders.h"

#include "device/IKeySource.h"
#include "macros/MacroPageModel.h"
#include "startup/Language.h"
#include "support/NameListRecorder.h"
#include "support/StoreWithTexts.h"

#include <gmock/gmock.h>

#include <tuple>

namespace clavora::test {

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kVkA = 65;
constexpr int kVkB = 66;
constexpr int kDown = kMacroEventKeyDown;
constexpr int kUp = kMacroEventKeyUp;

} // namespace

class MacroPageModelTest : public StoreWithTexts {
protected:
    // A stored macro with events, its settings as given.
    int AddMacro(const std::string& name, const std::vector<EventRow>& rows, int playTimes = 1,
        int delayType = kDelayRecorded, int delayTime = 0)
    {
        // Builds the record with the given play settings, then stores its events in one replace
        // call.
        MacroRecord macro;
        macro.name = name;
        macro.play_times = playTimes;
        macro.delay_type = delayType;
        macro.delay_time = delayTime;
        const int id = Store().InsertMacro(macro);
        std::vector<MacroEvent> events;
        for (const EventRow& row : rows)
            events.push_back({ 0, id, row.type, static_cast<int>(events.size()), row.text, row.value, row.delay });
        EXPECT_TRUE(Store().ReplaceMacroEvents(id, events));
        return id;
    }
    MacroRecord Stored(int id)
    {
        MacroRecord macro;
        Store().GetMacro(id, macro);
        return macro;
    }
    std::vector<EventRow> StoredEvents(int id)
    {
        std::vector<MacroEvent> events;
        Store().ListMacroEvents(id, events);
        std::vector<EventRow> rows;
        for (const MacroEvent& event : events) {
            // Every save is expected to renumber the record indexes from 0 with no gaps.
            EXPECT_EQ(event.record_index, static_cast<int>(rows.size()));
            rows.push_back({ event.desc, event.type, event.value, event.delay_time });
        }
        return rows;
    }
    // Stores a key assignment that plays the macro on the given profile, fn layer and key; a
    // result that is not positive fails the test.
    void Bind(int profile, int layer, int key, int macro)
    {
        KeyAssignment row;
        row.profile = profile;
        row.fn_layer = layer;
        row.key_code = key;
        row.macro_type = kKeyFunctionMacro;
        row.macro_value = macro;
        ASSERT_GT(Store().SaveKeyAssignment(row), 0);
    }
    size_t Assignments(int profile, int layer)
    {
        std::vector<KeyAssignment> rows;
        return static_cast<size_t>(Store().ListKeyAssignments(profile, layer, rows));
    }
    // A press on the row of a macro.
    void Click(int macro)
    {
        // Selects the row in the list first, then tells the page, the same order a user press
        // gives.
        const int row = RowOfData(list, macro);
        list.Select(row);
        page.Select(row);
    }

    // A key press with delay 12 followed by its release, used as the events of a macro.
    const std::vector<EventRow> kTap { { "A", kDown, kVkA, 12 }, { "A", kUp, kVkA, 0 } };

    NameListRecorder list;
    EventListRecorder events;
    FieldsRecorder fields;
    MacroHostRecorder host;
    // Declared after the recorders it takes, which are built first because members are built in
    // declaration order.
    MacroPageModel page { Store(), list, events, fields, host };
};

TEST_F(MacroPageModelTest, ImportedMacrosAreListedAndShownWhenAsked)
{
    const int first = AddMacro("Macro 1", kTap);
    page.Fill();
    Click(first);
    const int kept = AddMacro("宏 5", kTap, 3);
    // False lists the macro without selecting it; the stored name 宏 5 is shown as Macro 5 in the
    // fixture's language.
    page.ShowImported(kept, "宏 5", false);
    EXPECT_EQ(list.Texts(), (std::vector<std::string> { "Macro 1", "Macro 5" })) << "shown like every other name";
    EXPECT_EQ(page.GetSelectedMacro(), first) << "a macro file's macro is listed only";

    const int shown = AddMacro("Imported", kTap, 7);
    // True also selects the new third row and shows its events and play count.
    page.ShowImported(shown, "Imported", true);
    EXPECT_EQ(list.selection, 2);
    EXPECT_EQ(page.GetSelectedMacro(), shown);
    EXPECT_EQ(events.rows, kTap);
    EXPECT_EQ(fields.playCount, 7);
}

// --- Naming ---------------------------------------------------------------------------------------

TEST_F(MacroPageModelTest, NewMacrosTakeTheSmallestFreeNumber)
{
    page.Fill();
    EXPECT_FALSE(host.editing);
    // With no macros, the numbers 1 and 2 are free; each new macro becomes selected and puts the
    // host into editing.
    page.New();
    page.New();
    EXPECT_EQ(list.Texts(), (std::vector<std::string> { "Macro 1", "Macro 2" }));
    const int second = list.RowData(1);
    EXPECT_EQ(page.GetSelectedMacro(), second);
    EXPECT_EQ(list.selection, 1);
    EXPECT_TRUE(host.editing);
    const MacroRecord stored = Stored(second);
    // The defaults are one play, delay type 1 (kDelayRecorded, as the play-settings cases store
    // it), no delay and no links.
    EXPECT_EQ(std::make_tuple(stored.play_times, stored.delay_type, stored.delay_time, stored.link_count),
        std::make_tuple(1, 1, 0, 0));

    Click(list.RowData(0));
    page.Delete();
    // Deleting Macro 1 frees number 1 again; the new macro takes it but is appended after Macro 2.
    page.New();
    EXPECT_EQ(list.Texts(), (std::vector<std::string> { "Macro 2", "Macro 1" }));
    EXPECT_EQ(Stored(list.RowData(1)).name, "Macro 1");
}

TEST_F(MacroPageModelTest, CopiesAreNumberedAfterTheirMacro)
{
    const int macro = AddMacro("Macro 3", kTap, 4, kDelayFixed, 25);
    page.Fill();
    Click(macro);
    page.Copy();
    page.Copy();
    EXPECT_EQ(list.Texts(), (std::vector<std::string> { "Macro 3", "Macro 3 - 1", "Macro 3 - 2" }));
    const int copy = list.RowData(1);
    const MacroRecord stored = Stored(copy);
    // The copy keeps play count 4, delay type 3 (kDelayFixed) and delay 25.
    EXPECT_EQ(std::make_tuple(stored.play_times, stored.delay_type, stored.delay_time), std::make_tuple(4, 3, 25));
    EXPECT_EQ(StoredEvents(copy), kTap);
    // The page goes on showing the macro copied.
    EXPECT_EQ(page.GetSelectedMacro(), macro);
    EXPECT_EQ(page.GetCopySource(), macro);
}

TEST_F(MacroPageModelTest, DisplayNamesFollowTheLanguage)
{
    struct Case {
        int language;
        const char* stored;
        const char* shown;
    } cases[] = {
        { 1033, "宏 2", "Macro 2" },
        { 1033, "Macro 7", "Macro 7" },
        { 1033, "Fire", "Fire" },
        { 2052, "Macro 5", "宏 5" },
        { 2052, "宏 5", "宏 5" },
        { 1036, "Macro 5", "Macro 5" },
    };
    // 1033 and 2052 are the English and Simplified Chinese language ids. Numbered names are shown
    // in the current language's form and other names as stored, while 1036 keeps the stored form.
    for (const Case& c : cases) {
        SetCurrentLanguage(c.language);
        EXPECT_EQ(MacroPageModel::DisplayText(c.stored), c.shown) << c.language << " " << c.stored;
    }
}

TEST_F(MacroPageModelTest, RenameKeepsTheOldNameForRefusedNames)
{
    const int macro = AddMacro("Old", kTap);
    AddMacro("Taken", {});
    page.Fill();
    Click(macro);
    page.Rename();
    EXPECT_EQ(list.editorsOpened, 1);
    struct Case {
        const char* typed;
        std::pair<int, int> message; // {0, 0}: none
        const char* stored;
    } cases[] = {
        { "Sbx", { 621, 33 }, "Old" },
        { "中国宏", { 621, 33 }, "Old" },
        { "", { 330, 33 }, "Old" },
        { "Taken", { 0, 0 }, "Taken" }, // two macros may carry one name
        { "Sniper", { 0, 0 }, "Sniper" },
    };
    // A refused name puts the old name back in both the store and the row, and sends one message
    // pair; the empty name sends a different first number. An accepted name is stored and sends
    // nothing, even when another macro already uses it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host.messages.clear();
        list.rows[0].text = c.typed; // what the in-place editor left in the row
        page.EndRename(0);
        EXPECT_EQ(Stored(macro).name, c.stored);
        EXPECT_EQ(list.rows[0].text, c.stored);
        if (c.message.first)
            EXPECT_THAT(host.messages, ElementsAre(c.message));
        else
            EXPECT_THAT(host.messages, IsEmpty());
    }
}

// --- The list ---------------------------------------------------------------------------------------

TEST_F(MacroPageModelTest, SelectingShowsTheMacroAndItsEvents)
{
    const int fixed = AddMacro("Fixed", kTap, 7, kDelayFixed, 45);
    const int plain = AddMacro("Plain", {}, 2, kDelayNone, 10);
    page.Fill();
    Click(fixed);
    // Delay type 3 is kDelayFixed, shown with its fixed delay of 45.
    EXPECT_EQ(std::make_tuple(fields.playCount, fields.delayType, fields.fixedDelay), std::make_tuple(7, 3, 45));
    EXPECT_EQ(events.rows, kTap);

    fields.eventKind = kEventKindDelay;
    Click(plain);
    EXPECT_EQ(std::make_tuple(fields.playCount, fields.delayType, fields.fixedDelay), std::make_tuple(2, 2, 10));
    // Selecting another macro resets the event kind to key; delay type 2 is kDelayNone.
    EXPECT_EQ(fields.eventKind, kEventKindKey);
    EXPECT_THAT(events.rows, IsEmpty());
    EXPECT_TRUE(host.editing);

    // −1 clears the selection: no macro is selected, editing ends and the fields go back to 1 play
    // and delay type 1.
    page.Select(-1);
    EXPECT_EQ(page.GetSelectedMacro(), 0);
    EXPECT_FALSE(host.editing);
    EXPECT_EQ(std::make_tuple(fields.playCount, fields.delayType), std::make_tuple(1, 1));
}

TEST_F(MacroPageModelTest, DeleteRemovesTheKeysOfEveryProfileAndShowsTheRowBefore)
{
    const int first = AddMacro("First", kTap);
    const int bound = AddMacro("Bound", {});
    const int other = AddMacro("Other", {});
    Bind(1, 0, 4, bound);
    Bind(2, 0, 5, bound);
    Bind(2, 1, 6, bound);
    Bind(1, 0, 7, other);
    page.Fill();
    Click(bound);
    page.Delete();
    // All three bindings of the deleted macro are gone across profiles and layers; only Other's
    // binding on profile 1, layer 0 is left.
    EXPECT_EQ(Assignments(1, 0), 1u);
    EXPECT_EQ(Assignments(2, 0), 0u);
    EXPECT_EQ(Assignments(2, 1), 0u);
    MacroRecord gone;
    EXPECT_FALSE(Store().GetMacro(bound, gone));
    EXPECT_THAT(StoredEvents(bound), IsEmpty());
    EXPECT_EQ(host.keyPageRefreshes, 1);
    EXPECT_GE(host.arms, 1);
    // The row before the deleted one, First at 0, becomes selected and its events are shown.
    EXPECT_EQ(list.Texts(), (std::vector<std::string> { "First", "Other" }));
    EXPECT_EQ(list.selection, 0);
    EXPECT_EQ(page.GetSelectedMacro(), first);
    EXPECT_EQ(events.rows, kTap);

    // The first row has none before it: the new first row is shown; the last leaves nothing.
    page.Delete();
    EXPECT_EQ(page.GetSelectedMacro(), other);
    page.Delete();
    EXPECT_EQ(page.GetSelectedMacro(), 0);
    EXPECT_THAT(list.rows, IsEmpty());
    EXPECT_FALSE(host.editing);
    EXPECT_THAT(events.rows, IsEmpty());
}

TEST_F(MacroPageModelTest, PasteMenuOffersFurtherCopiesUntilAnotherMacroIsShown)
{
    const int macro = AddMacro("Combo", kTap);
    const int other = AddMacro("Other", {});
    page.Fill();
    Click(macro);
    page.OnListRightClick();
    EXPECT_EQ(host.pasteMenus, 0) << "nothing copied yet";
    page.Copy();
    // The right click selected another row; the page still shows its macro.
    list.Select(RowOfData(list, other));
    page.OnListRightClick();
    EXPECT_EQ(host.pasteMenus, 1);
    // Showing the menu puts the list selection back on the macro the page shows.
    EXPECT_EQ(list.selection, RowOfData(list, macro));
    // Copy made Combo - 1 and the paste makes Combo - 2, both after Other; 606 is not a command
    // the page handles, so it returns false.
    EXPECT_TRUE(page.OnMenuCommand(MacroPageModel::kMenuPasteCopy));
    EXPECT_EQ(list.Texts(), (std::vector<std::string> { "Combo", "Other", "Combo - 1", "Combo - 2" }));
    EXPECT_EQ(StoredEvents(list.RowData(3)), kTap);
    EXPECT_FALSE(page.OnMenuCommand(606));

    Click(other);
    page.OnListRightClick();
    // Showing another macro ends the offer, so no second menu opens.
    EXPECT_EQ(host.pasteMenus, 1);
    // A copy source deleted meanwhile pastes nothing.
    Click(macro);
    page.Copy();
    Store().DeleteMacro(macro);
    page.OnMenuCommand(MacroPageModel::kMenuPasteCopy);
    // The second copy added Combo - 3, making five rows, and pasting the deleted source adds none.
    EXPECT_EQ(list.Count(), 5);
}

TEST_F(MacroPageModelTest, OperationsWithoutAMacroDoNothing)
{
    AddMacro("Only", kTap);
    page.Fill();
    // Fill selects no macro, so each call below must leave the list, the events and the host
    // untouched, even with an event row selected.
    events.rows = kTap;
    events.selection = 0;
    page.Delete();
    page.Copy();
    page.Rename();
    page.SavePlaySettings();
    page.MoveEvent(1);
    page.DeleteEvent();
    page.SaveEvents();
    page.StartRecording();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.editorsOpened, 0);
    EXPECT_EQ(host.arms, 0);
    EXPECT_FALSE(host.recording);
    EXPECT_EQ(events.rows, kTap);
}

// --- The selected macro ---------------------------------------------------------------------------

TEST_F(MacroPageModelTest, PlaySettingsAreClampedAndStored)
{
    const int macro = AddMacro("M", kTap);
    page.Fill();
    Click(macro);
    // Counts are held to 1–99. For delay types other than fixed, the stored delay is 10 whatever
    // the field holds. The fixed delay is held to 31000, and the clamped count and delay are
    // written back to the fields.
    struct Case {
        int count;
        int type;
        int fixed;
        int shownCount;
        std::tuple<int, int, int> stored; // play_times, delay_type, delay_time
    } cases[] = {
        { 0, kDelayRecorded, 55, 1, { 1, 1, 10 } },
        { 250, kDelayNone, 55, 99, { 99, 2, 10 } },
        { 7, kDelayFixed, 55, 7, { 7, 3, 55 } },
        { 99, kDelayFixed, 40000, 99, { 99, 3, 31000 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        fields.playCount = c.count;
        fields.delayType = c.type;
        fields.fixedDelay = c.fixed;
        const int arms = host.arms;
        page.SavePlaySettings();
        EXPECT_EQ(fields.playCount, c.shownCount);
        const MacroRecord stored = Stored(macro);
        EXPECT_EQ(std::make_tuple(stored.play_times, stored.delay_type, stored.delay_time), c.stored);
        // Each save rearms the host once.
        EXPECT_EQ(host.arms, arms + 1);
    }
    EXPECT_EQ(fields.fixedDelay, 31000);
}

TEST_F(MacroPageModelTest, EventListEditsAreSavedWhole)
{
    const std::vector<EventRow> rows { { "A", kDown, kVkA, 1 }, { "B", kDown, kVkB, 2 }, { "A", kUp, kVkA, 3 },
        { "B", kUp, kVkB, 4 } };
    const int macro = AddMacro("M", rows);
    page.Fill();
    Click(macro);

    events.Select(1);
    // Row 1 moves up to 0, the whole list is stored and the selection follows the row.
    page.MoveEvent(-1);
    EXPECT_EQ(events.selection, 0);
    EXPECT_EQ(StoredEvents(macro), (std::vector<EventRow> { rows[1], rows[0], rows[2], rows[3] }));
    page.MoveEvent(-1); // at the top: nothing moves
    page.MoveEvent(1);
    page.MoveEvent(1);
    // Starting from [B↓, A↓, A↑, B↑], two moves down carry the selected row from 0 to 2: first
    // [A↓, B↓, A↑, B↑], then [A↓, A↑, B↓, B↑].
    EXPECT_EQ(events.selection, 2);
    EXPECT_EQ(StoredEvents(macro), (std::vector<EventRow> { rows[0], rows[2], rows[1], rows[3] }));

    // Deleting row 2 (B↓) leaves B↑ at index 2, still selected; deleting that too leaves two rows,
    // so index 2 no longer exists.
    page.DeleteEvent();
    EXPECT_EQ(events.selection, 2) << "the selection keeps its index";
    EXPECT_EQ(StoredEvents(macro), (std::vector<EventRow> { rows[0], rows[2], rows[3] }));
    page.DeleteEvent();
    EXPECT_EQ(events.selection, -1) << "no row is left at that index";

    // The delay edited in the list, then the save button.
    events.rows[0].delay = 777;
    const int arms = host.arms;
    // SaveEvents stores the list as it stands, including the delay edited in place.
    page.SaveEvents();
    EXPECT_EQ(StoredEvents(macro), (std::vector<EventRow> { { "A", kDown, kVkA, 777 }, rows[2] }));
    EXPECT_EQ(host.arms, arms + 1);
}

// --- Recording ------------------------------------------------------------------------------------

TEST_F(MacroPageModelTest, RecordingAppendsTheKeysAndStopSavesThem)
{
    const int macro = AddMacro("M", { { "B", kDown, kVkB, 0 } });
    page.Fill();
    Click(macro);
    fields.delayType = kDelayFixed;
    fields.fixedDelay = 20;
    page.StartRecording();
    EXPECT_TRUE(page.IsRecording());
    EXPECT_TRUE(host.recording);
    EXPECT_TRUE(host.recordingShown);
    const std::uint32_t a = MakeUsage(kKeyboardPage, 4);
    // Usage 4 on the keyboard page is A (virtual key 65); the key down and up are held in the list
    // until the stop.
    page.OnRecorderKey(a, true, 1'000'000);
    page.OnRecorderKey(a, false, 1'500'000);
    EXPECT_THAT(StoredEvents(macro), ElementsAre(EventRow { "B", kDown, kVkB, 0 })) << "saved only at the stop";

    page.StopRecording();
    EXPECT_FALSE(host.recording);
    EXPECT_FALSE(host.recordingShown);
    // With fixed delay 20, each event but the last gets 20 instead of the recorded gap, the
    // existing B included; the last gets 0.
    EXPECT_EQ(StoredEvents(macro),
        (std::vector<EventRow> { { "B", kDown, kVkB, 20 }, { "A", kDown, kVkA, 20 }, { "A", kUp, kVkA, 0 } }));
    page.OnRecorderKey(a, true, 2'000'000);
    // A key that arrives after the stop is not appended.
    EXPECT_EQ(events.Count(), 3) << "keys posted before the stop arrive after it";
}

TEST_F(MacroPageModelTest, RecordingThatCannotStartShowsTheStartButtonAgain)
{
    const int macro = AddMacro("M", {});
    page.Fill();
    Click(macro);
    host.recorderWorks = false;
    // The host refuses to start, so the page does not enter recording, the start button is shown
    // again and keys are dropped.
    page.StartRecording();
    EXPECT_FALSE(page.IsRecording());
    EXPECT_FALSE(host.recordingShown);
    page.OnRecorderKey(MakeUsage(kKeyboardPage, 4), true, 1);
    EXPECT_THAT(events.rows, IsEmpty());
}

TEST_F(MacroPageModelTest, FillingTheListEndsARecordingAndKeepsItsEvents)
{
    const int macro = AddMacro("M", {});
    page.Fill();
    Click(macro);
    page.StartRecording();
    page.OnRecorderKey(MakeUsage(kKeyboardPage, 4), true, 1);
    // Refilling stops the recording, saves the one caught key and clears the selection.
    page.Fill();
    EXPECT_FALSE(page.IsRecording());
    EXPECT_FALSE(host.recording);
    EXPECT_EQ(StoredEvents(macro), (std::vector<EventRow> { { "A", kDown, kVkA, 0 } }));
    EXPECT_EQ(page.GetSelectedMacro(), 0);
}

} // namespace clavora::test
