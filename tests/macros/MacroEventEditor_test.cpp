// The event editor: a key caught by the capture field from the window's own keys, and events
// inserted after the selected row or at the end, or a delay given to a row.

#include "MacroPageRecorders.h"

#include "macros/MacroEventEditor.h"
#include "macros/MacroPageModel.h"
#include "support/NameListRecorder.h"
#include "support/StoreWithTexts.h"

#include <gmock/gmock.h>

namespace clavora::test {

namespace {

using ::testing::ElementsAre;

constexpr int kDown = kMacroEventKeyDown;
constexpr int kUp = kMacroEventKeyUp;
// Windows virtual keys 65 for A and 16 for the generic Shift, paired below with the HID keyboard
// usages 0x04 for A and 0xE5 for right Shift.
constexpr int kVkA = 65;
constexpr int kVkShift = 16;
constexpr int kUsageA = 0x04;
constexpr int kUsageRightShift = 0xE5;

} // namespace

class MacroEventEditorTest : public StoreWithTexts {
protected:
    // Creates one macro, fills the page and selects its row in both the list and the page, as a
    // user press does, so every test starts with that macro shown.
    void SetUp() override
    {
        StoreWithTexts::SetUp();
        macro = Store().CreateMacro("M");
        page.Fill();
        list.Select(0);
        page.Select(0);
        ASSERT_EQ(page.GetSelectedMacro(), macro);
    }
    std::vector<EventRow> Stored()
    {
        std::vector<MacroEvent> stored;
        Store().ListMacroEvents(macro, stored);
        std::vector<EventRow> rows;
        for (const MacroEvent& event : stored)
            rows.push_back({ event.desc, event.type, event.value, event.delay_time });
        return rows;
    }
    // Wraps one window key in a begin/end pair, so the key is caught the way a user would catch
    // it.
    void Capture(int virtualKey, int usage)
    {
        editor.BeginKeyCapture();
        editor.OnWindowKey(virtualKey, usage);
        editor.EndKeyCapture();
    }

    int macro = 0;
    NameListRecorder list;
    EventListRecorder events;
    FieldsRecorder fields;
    MacroHostRecorder host;
    // Members are built in declaration order, so the recorders exist before the page, and the page
    // before the editor that holds it.
    MacroPageModel page { Store(), list, events, fields, host };
    MacroEventEditor editor { page, events, fields };
};

TEST_F(MacroEventEditorTest, TheCaptureFieldTakesKeysOnlyWhileItIsEdited)
{
    // Outside a capture the key is not consumed and nothing is caught.
    EXPECT_FALSE(editor.OnWindowKey(kVkA, kUsageA));
    EXPECT_EQ(editor.GetCapturedKey(), 0);

    editor.BeginKeyCapture();
    EXPECT_EQ(fields.capturedKeyName, "");
    EXPECT_TRUE(editor.OnWindowKey(kVkA, kUsageA));
    EXPECT_TRUE(editor.OnWindowKey(kVkShift, kUsageRightShift));
    // Shift's virtual key with the right Shift usage resolves to 161 (VK_RSHIFT), named RShift,
    // and it replaces the A caught before it.
    EXPECT_EQ(editor.GetCapturedKey(), 161);
    EXPECT_EQ(fields.capturedKeyName, "RShift");
    // A key no macro can play is swallowed and leaves the field as it is.
    EXPECT_TRUE(editor.OnWindowKey(12, 0));
    EXPECT_EQ(editor.GetCapturedKey(), 161);
    editor.EndKeyCapture();
    EXPECT_FALSE(editor.OnWindowKey(kVkA, kUsageA));
    EXPECT_EQ(editor.GetCapturedKey(), 161);
}

TEST_F(MacroEventEditorTest, InsertPutsTheEventAfterTheSelectedRowOrAtTheEnd)
{
    editor.Insert();
    EXPECT_THAT(events.rows, ::testing::IsEmpty()) << "no key captured yet";

    Capture(kVkA, kUsageA);
    // With no action set, the first insert is a key down; the second, set to key up, goes after it
    // and becomes selected.
    editor.Insert();
    fields.eventAction = kUp;
    editor.Insert();
    EXPECT_THAT(events.rows, ElementsAre(EventRow { "A", kDown, kVkA, 0 }, EventRow { "A", kUp, kVkA, 0 }));
    EXPECT_EQ(events.selection, 1);

    events.Select(0);
    fields.eventKind = kEventKindMouse;
    fields.mouseButton = 2;
    fields.mouseButtonName = "Right button";
    fields.eventAction = kDown;
    // With row 0 selected, the mouse event goes in at index 1; its value is the button number and
    // its text is the button name.
    editor.Insert();
    const std::vector<EventRow> expected { { "A", kDown, kVkA, 0 }, { "Right button", kDown, 2, 0 },
        { "A", kUp, kVkA, 0 } };
    EXPECT_EQ(events.rows, expected);
    EXPECT_EQ(events.selection, 1);
    EXPECT_EQ(Stored(), expected);
}

TEST_F(MacroEventEditorTest, ADelayGoesToTheSelectedRowOrTheLast)
{
    fields.eventKind = kEventKindDelay;
    fields.eventNumber = 250;
    editor.Insert();
    EXPECT_TRUE(Stored().empty()) << "no row to give it to";

    events.rows = { { "A", kDown, kVkA, 0 }, { "A", kUp, kVkA, 0 } };
    // With no row selected the delay goes to the last row, replacing that row's delay rather than
    // adding a row.
    editor.Insert();
    EXPECT_EQ(events.Delays(), (std::vector<int> { 0, 250 }));
    events.Select(0);
    fields.eventNumber = 40;
    // With row 0 selected, row 0's delay becomes 40 and the last row keeps 250.
    editor.Insert();
    EXPECT_EQ(events.Delays(), (std::vector<int> { 40, 250 }));
    EXPECT_EQ(Stored(), events.rows);
}

TEST_F(MacroEventEditorTest, NothingIsInsertedWhileRecording)
{
    Capture(kVkA, kUsageA);
    page.StartRecording();
    ASSERT_TRUE(page.IsRecording());
    editor.Insert();
    EXPECT_TRUE(events.rows.empty());
}

} // namespace clavora::test
