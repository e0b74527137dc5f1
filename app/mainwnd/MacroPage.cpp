/*
 * Builds the macro page's controls on a tab layout, places them for a client size and renews their
 * captions, then hands every notification on to MacroPageBinding. Build must run once before
 * anything else: it creates the controls into the shared MacroPageControls, fills the two combos
 * and only then calls the binding's Prepare. Layout keeps fixed x positions and lets bottom edges
 * and the editor's right edge follow the client size. The handlers hold no state of their own:
 * import and export go to the window's exchange binding, and all other handlers go to the binding
 * or its model.
 */
#include "mainwnd/MacroPage.h"

#include "macros/MacroPageBinding.h"
#include "lumoui/CArea.h"
#include "lumoui/CImageButton.h"
#include "lumoui/CRecordList.h"
#include "lumoui/CRadioButton.h"
#include "lumoui/MButton.h"
#include "lumoui/MComboBox.h"
#include "lumoui/MEdit.h"
#include "lumoui/MTabLayout.h"
#include "mainwnd/ControlIds.h"
#include "mainwnd/KeyboardDef.h"
#include "mainwnd/KeyboardDlg.h"
#include "mainwnd/PageKit.h"
#include "profiles/ExchangeBinding.h"

#include <array>

namespace clavora {

namespace {

using lumo::CRect;
using lumo::UINT;

// The column headers' text colour, given to StyleLabel together with centred alignment in
// BuildEventList.
constexpr lumo::ARGB kHeaderColour = 0xFFADADAD;

// Text ids, looked up through Text() both when building and again in RefreshTexts, so a language
// change renews every caption from the same tables.
constexpr int kTextListCaption = 300;
constexpr int kTextEventType = 336;
constexpr std::array<int, 3> kTextEventKinds { 319, 320, 321 };
constexpr int kTextInsert = 322;
// 217 new, 218 delete, 219 copy, 220 import, 221 export, 222 rename.
constexpr std::array<int, 6> kTextListButtons { 301, 302, 303, 305, 306, 310 };
constexpr int kTextPlayCount = 311;
constexpr int kTextDelay = 312;
constexpr std::array<int, 3> kTextDelayKinds { 313, 314, 315 };
constexpr int kTextRecordStart = 317;
constexpr int kTextRecordStop = 318;
constexpr int kTextEventListCaption = 333;
// Tooltips of 234 time, 235 up, 236 down, 237 delete.
constexpr std::array<int, 4> kTextEventButtons { 325, 326, 327, 328 };
constexpr std::array<int, 3> kTextHeaders { 323, 324, 325 };
constexpr int kTextSave = 329;
// The mouse buttons an event can press, with the Windows virtual keys events store them as.
struct MouseChoice {
    int text;
    long virtualKey;
};
// The mouse combo's items, in this order; each item carries its virtual key as item data, so the
// row's position does not matter to what is read back.
constexpr MouseChoice kMouseButtons[] { { 307, 1 }, { 308, 2 }, { 309, 4 } };

// One image per event button, in the same order as the button ids that count up from kEventTime.
constexpr std::array<const char*, 4> kEventButtonImages { "btn_record_time.png", "btn_record_up.png",
    "btn_record_down.png", "btn_record_del.png" };

// Event types of recorded events: 2 pressed, 3 released (the event list's own words).
constexpr long kEventPressed = 2;
constexpr long kEventReleased = 3;

// The texts the play count and fixed delay edits show when first built.
constexpr const char* kDefaultPlayCount = "1";
constexpr const char* kDefaultFixedDelay = "10";

} // namespace

// The binding gets the same window and controls; the controls are still empty here and are only
// filled by Build.
MacroPage::MacroPage(KeyboardDlg& dlg, MacroPageControls& controls)
    : m_dlg(dlg)
    , m_c(controls)
    , m_binding(std::make_unique<MacroPageBinding>(dlg, controls))
{
}

// Defined here, where MacroPageBinding is a complete type, because destroying the unique_ptr needs
// it.
MacroPage::~MacroPage() = default;

void MacroPage::Build(lumo::MTabLayout* page)
{
    // The four parts create the controls, FillLists needs the combos to exist, and Prepare comes
    // last so the binding sees every control with its items.
    BuildList(page);
    BuildEventEditor(page);
    BuildPlaySettings(page);
    BuildEventList(page);
    FillLists();
    m_binding->Prepare();
}

void MacroPage::BuildList(lumo::MTabLayout* page)
{
    m_c.listBack = MakeArea(page, ctl::kMacroListBack, 70);
    m_c.listCaption = MakeLabel(page, ctl::kMacroListCaption, Text(kTextListCaption), 16);
    m_c.list = MakeNameList(page, ctl::kMacroList);
    // The button ids count up from kMacroNew in the same order as kTextListButtons, so index i
    // pairs an id with its caption.
    for (size_t i = 0; i < m_c.listButtons.size(); ++i)
        m_c.listButtons[i] = MakeApplyButton(page, ctl::kMacroNew + static_cast<UINT>(i), Text(kTextListButtons[i]));
}

void MacroPage::BuildEventEditor(lumo::MTabLayout* page)
{
    m_c.eventTypeLabel = MakeLabel(page, ctl::kEventTypeLabel, Text(kTextEventType), 16);
    // The radios share the group "MACRO_EVENT", so checking one clears the others; the first one
    // starts checked.
    for (size_t i = 0; i < m_c.eventKinds.size(); ++i)
        m_c.eventKinds[i] = MakeRadio(page, ctl::kEventKindKey + static_cast<UINT>(i), Text(kTextEventKinds[i]), "MACRO_EVENT");
    if (m_c.eventKinds[0])
        m_c.eventKinds[0]->SetCheck(true);
    // Editing the field catches a key; the window hands it every key meanwhile.
    m_c.keyCapture = MakeEdit(page, ctl::kKeyCapture, std::string(), false);
    m_c.eventAction = MakeCombo(page, ctl::kEventAction);
    m_c.mouseButtons = MakeCombo(page, ctl::kMouseButtonList);
    // The number field is capped at the event list's delay limit.
    m_c.eventNumber = MakeEdit(page, ctl::kEventNumber, "0", true);
    if (m_c.eventNumber)
        m_c.eventNumber->SetLimitText(lumo::CRecordList::kDelayLimit);
    m_c.insert = MakeApplyButton(page, ctl::kInsertEvent, Text(kTextInsert));
}

void MacroPage::BuildPlaySettings(lumo::MTabLayout* page)
{
    m_c.playCountLabel = MakeLabel(page, ctl::kPlayCountLabel, Text(kTextPlayCount));
    m_c.playCount = MakeEdit(page, ctl::kPlayCount, kDefaultPlayCount, true);
    // The play count takes at most two characters.
    if (m_c.playCount)
        m_c.playCount->SetLimitText(2);
    m_c.delayLabel = MakeLabel(page, ctl::kDelayLabel, Text(kTextDelay));
    for (size_t i = 0; i < m_c.delayKinds.size(); ++i)
        m_c.delayKinds[i] = MakeRadio(page, ctl::kDelayRecorded + static_cast<UINT>(i), Text(kTextDelayKinds[i]), "DELAY_TIME");
    // The first delay kind starts checked, so the fixed delay edit starts disabled until
    // OnDelayKind sees the fixed kind.
    if (m_c.delayKinds[0])
        m_c.delayKinds[0]->SetCheck(true);
    m_c.fixedDelay = MakeEdit(page, ctl::kFixedDelay, kDefaultFixedDelay, true);
    if (m_c.fixedDelay) {
        m_c.fixedDelay->SetLimitText(lumo::CRecordList::kDelayLimit);
        m_c.fixedDelay->SetEnabled(false);
    }
    m_c.recordStart = MakeApplyButton(page, ctl::kRecordStart, Text(kTextRecordStart));
    m_c.recordStop = MakeApplyButton(page, ctl::kRecordStop, Text(kTextRecordStop));
}

void MacroPage::BuildEventList(lumo::MTabLayout* page)
{
    m_c.eventListBack = MakeArea(page, ctl::kEventListBack, 70);
    m_c.eventListCaption = MakeLabel(page, ctl::kEventListCaption, Text(kTextEventListCaption), 16);
    for (size_t i = 0; i < m_c.eventButtons.size(); ++i) {
        // Button i gets id kEventTime + i, image i and tooltip text i; a failed creation leaves a
        // null entry that later calls check.
        auto* button = MakeControl<lumo::CImageButton>(page, "CImageButton", ctl::kEventTime + static_cast<UINT>(i));
        if (button) {
            button->SetImage(kEventButtonImages[i], 4);
            button->SetTooltip(Text(kTextEventButtons[i]));
        }
        m_c.eventButtons[i] = button;
    }
    m_c.headerBack = MakeArea(page, ctl::kEventHeaderBack, 40);
    for (size_t i = 0; i < m_c.headers.size(); ++i) {
        m_c.headers[i] = MakeLabel(page, ctl::kEventHeaderFirst + static_cast<UINT>(i), Text(kTextHeaders[i]));
        StyleLabel(m_c.headers[i], kLabelFont, kHeaderColour, lumo::DT_CENTER);
    }
    m_c.events = MakeControl<lumo::CRecordList>(page, "CRecordList", ctl::kEventList);
    if (m_c.events) {
        m_c.events->SetTextColor(kTextWhite);
        // Lets the list's delay cells be edited in place; the end of such an edit is routed to
        // OnEventListEditEnd.
        m_c.events->EnableEditDelay(true);
    }
    m_c.save = MakeApplyButton(page, ctl::kMacroSave, Text(kTextSave));
}

void MacroPage::FillLists()
{
    if (m_c.eventAction) {
        // The current choice is read first and set again after the refill, so a text refresh keeps
        // it; with no choice (-1) the first item is taken.
        const int chosen = m_c.eventAction->GetCurSel();
        m_c.eventAction->DelAllItems();
        m_c.eventAction->AddItem("Key Down", kEventPressed);
        m_c.eventAction->AddItem("Key Up", kEventReleased);
        m_c.eventAction->SetCurSel(chosen >= 0 ? chosen : 0);
    }
    if (m_c.mouseButtons) {
        const int chosen = m_c.mouseButtons->GetCurSel();
        m_c.mouseButtons->DelAllItems();
        for (const MouseChoice& choice : kMouseButtons)
            m_c.mouseButtons->AddItem(Text(choice.text), choice.virtualKey);
        m_c.mouseButtons->SetCurSel(chosen >= 0 ? chosen : 0);
    }
}

void MacroPage::Layout(const CRect& client)
{
    // Only the bottoms (h) and the editor's right edge (w) follow the client size; every x
    // position is fixed.
    const int w = client.Width();
    const int h = client.Height();

    // The macro list and its buttons, in pairs: new/delete, copy/rename, import/export.
    Place(m_c.listBack, CRect(80, 50, 320, h - 1));
    Place(m_c.listCaption, CRect(95, 58, 305, 92));
    Place(m_c.list, CRect(80, 100, 320, h - 150));
    // Indexes follow the button order new, delete, copy, import, export, rename. For example
    // rename (i 5, row 1, column 1) with h 700 lands at x 203, y 600, size 105 by 30.
    constexpr int kButtonRow[6] { 0, 0, 1, 2, 2, 1 };
    constexpr int kButtonColumn[6] { 0, 1, 0, 0, 1, 1 };
    for (size_t i = 0; i < m_c.listButtons.size(); ++i) {
        const int x = 92 + 111 * kButtonColumn[i];
        const int y = h - 140 + 40 * kButtonRow[i];
        Place(m_c.listButtons[i], CRect(x, y, x + 105, y + 30));
    }

    // The event list in the middle: caption row with its buttons, column headers over the
    // list's own columns (name, action, delay), the save button below.
    constexpr int list = 340;
    constexpr int listRight = 780;
    Place(m_c.eventListBack, CRect(330, 50, listRight + 10, h - 1));
    Place(m_c.eventListCaption, CRect(list + 5, 58, 630, 92));
    for (size_t i = 0; i < m_c.eventButtons.size(); ++i) {
        // Four 30-wide buttons every 35 pixels from 640: 640, 675, 710 and 745, the last ending at
        // 775 inside listRight.
        const int x = listRight - 140 + 35 * static_cast<int>(i);
        Place(m_c.eventButtons[i], CRect(x, 60, x + 30, 90));
    }
    Place(m_c.headerBack, CRect(list, 100, listRight, 130));
    // Offsets from list = 340, so the headers span 340–500, 520–620 and 640–760.
    constexpr int columns[3][2] { { 0, 160 }, { 180, 280 }, { 300, 420 } };
    for (size_t i = 0; i < m_c.headers.size(); ++i)
        Place(m_c.headers[i], CRect(list + columns[i][0], 100, list + columns[i][1], 130));
    Place(m_c.events, CRect(list, 130, listRight, h - 60));
    Place(m_c.save, CRect(listRight - 110, h - 48, listRight, h - 18));

    // The editor on the right: each event kind with its field, then the play settings and
    // the recording buttons.
    constexpr int x = 810;
    // The right column ends 20 pixels short of the client's width.
    const int right = w - 20;
    Place(m_c.eventTypeLabel, CRect(x, 58, right, 92));
    Place(m_c.eventKinds[0], CRect(x, 100, x + 150, 130));
    Place(m_c.keyCapture, CRect(x + 160, 100, x + 300, 130));
    Place(m_c.eventAction, CRect(x + 310, 100, right, 130));
    Place(m_c.eventKinds[1], CRect(x, 140, x + 150, 170));
    Place(m_c.mouseButtons, CRect(x + 160, 140, x + 300, 170));
    Place(m_c.eventKinds[2], CRect(x, 180, x + 150, 210));
    Place(m_c.eventNumber, CRect(x + 160, 180, x + 300, 210));
    Place(m_c.insert, CRect(right - 110, 180, right, 210));

    Place(m_c.playCountLabel, CRect(x, 240, x + 150, 270));
    Place(m_c.playCount, CRect(x + 160, 240, x + 230, 270));
    Place(m_c.delayLabel, CRect(x, 280, right, 310));
    // Each radio runs from its edge to 10 short of the next: 810–950, 960–1065, 1075–1190; the
    // fixed delay edit takes 1200 to right. The loop reads delayX[i + 1], so it fits up to three
    // radios.
    constexpr int delayX[4] { x, x + 150, x + 265, x + 390 };
    for (size_t i = 0; i < m_c.delayKinds.size(); ++i)
        Place(m_c.delayKinds[i], CRect(delayX[i], 315, delayX[i + 1] - 10, 345));
    Place(m_c.fixedDelay, CRect(delayX[3], 315, right, 345));
    // Only one of the two shows at a time, in the same place.
    Place(m_c.recordStart, CRect(x, 370, x + 220, 400));
    Place(m_c.recordStop, CRect(x, 370, x + 220, 400));
}

void MacroPage::RefreshTexts()
{
    SetTitle(m_c.listCaption, Text(kTextListCaption));
    SetTitle(m_c.eventTypeLabel, Text(kTextEventType));
    for (size_t i = 0; i < m_c.eventKinds.size(); ++i)
        SetTitle(m_c.eventKinds[i], Text(kTextEventKinds[i]));
    SetTitle(m_c.insert, Text(kTextInsert));
    for (size_t i = 0; i < m_c.listButtons.size(); ++i)
        SetTitle(m_c.listButtons[i], Text(kTextListButtons[i]));
    SetTitle(m_c.playCountLabel, Text(kTextPlayCount));
    SetTitle(m_c.delayLabel, Text(kTextDelay));
    for (size_t i = 0; i < m_c.delayKinds.size(); ++i)
        SetTitle(m_c.delayKinds[i], Text(kTextDelayKinds[i]));
    SetTitle(m_c.recordStart, Text(kTextRecordStart));
    SetTitle(m_c.recordStop, Text(kTextRecordStop));
    SetTitle(m_c.eventListCaption, Text(kTextEventListCaption));
    for (size_t i = 0; i < m_c.eventButtons.size(); ++i) {
        if (m_c.eventButtons[i])
            m_c.eventButtons[i]->SetTooltip(Text(kTextEventButtons[i]));
    }
    for (size_t i = 0; i < m_c.headers.size(); ++i)
        SetTitle(m_c.headers[i], Text(kTextHeaders[i]));
    SetTitle(m_c.save, Text(kTextSave));
    // The combos hold translated texts too, so they are refilled; FillLists keeps their choices.
    FillLists();
}

lumo::LRESULT MacroPage::OnDelayKind(UINT id)
{
    // Only the fixed kind enables the edit; then the same save as an ended play count edit stores
    // the choice at once.
    Enable(m_c.fixedDelay, id == ctl::kDelayFixed);
    return OnPlayCountEditEnd();
}

// --- Feature entry points ---------------------------------------------------------------------

// The macro editor's and recording's work lives in the binding (macros/).
void MacroPage::Reload() { m_binding->Reload(); }
lumo::LRESULT MacroPage::OnMacroList(UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    return m_binding->OnMacroList(code, wParam, lParam);
}
lumo::LRESULT MacroPage::OnKeyCapture(UINT code, lumo::WPARAM, lumo::LPARAM) { return m_binding->OnKeyCapture(code); }
// Saves through the binding's model and reports the message as handled.
lumo::LRESULT MacroPage::OnPlayCountEditEnd()
{
    m_binding->Model().SavePlaySettings();
    return 1;
}
lumo::LRESULT MacroPage::OnEventListEditEnd()
{
    m_binding->Model().SaveEvents();
    return 1;
}
bool MacroPage::HasEventSelection() const
{
    // False as well when the event list control was never created.
    return m_c.events && m_c.events->GetCurSel() >= 0;
}
// The kind is read when Insert is pressed.
lumo::LRESULT MacroPage::OnEventKind(UINT) { return 1; }
// Import and export leave the page for the exchange binding; all other list buttons pass their
// control id on to the binding's OnClick.
lumo::LRESULT MacroPage::OnListButton(UINT id)
{
    // Import and export are the exchange files' work.
    if (id == ctl::kMacroImport)
        return m_dlg.GetExchange().OnImportMacro();
    if (id == ctl::kMacroExport)
        return m_dlg.GetExchange().OnExportMacro();
    return m_binding->OnClick(id);
}
// These buttons reach the binding's OnClick with their control id, the same path the list buttons
// take.
lumo::LRESULT MacroPage::OnInsert() { return m_binding->OnClick(ctl::kInsertEvent); }
lumo::LRESULT MacroPage::OnRecordStart() { return m_binding->OnClick(ctl::kRecordStart); }
lumo::LRESULT MacroPage::OnRecordStop() { return m_binding->OnClick(ctl::kRecordStop); }
lumo::LRESULT MacroPage::OnEventButton(UINT id) { return m_binding->OnClick(id); }
lumo::LRESULT MacroPage::OnSave() { return m_binding->OnClick(ctl::kMacroSave); }
lumo::LRESULT MacroPage::OnMenuCommand(lumo::LPARAM item) { return m_binding->OnMenuCommand(item); }
lumo::LRESULT MacroPage::OnRecorderKey(lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    return m_binding->OnRecorderKey(wParam, lParam);
}
bool MacroPage::OnWindowKey(UINT message, lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    return m_binding->OnWindowKey(message, wParam, lParam);
}
// Stopping goes through the model, which the binding also uses for its recording state.
void MacroPage::EndRecording() { m_binding->Model().StopRecording(); }
bool MacroPage::IsRecording() const { return m_binding->Model().IsRecording(); }

} // namespace clavora
