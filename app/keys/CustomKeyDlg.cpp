/*
 * Builds and drives the custom-key dialog: InitUI lays out a fixed frame, the key's name, a type
 * list, a choice list and extra controls for functions it does not offer, OnInitDialog fills the
 * type list with the single entry for the dialog's mode and loads that mode's choices from
 * CustomKeyModel, and OnOk hands the selected type, choice data and text to the model, whose
 * answer decides whether the dialog closes, shows a message or stays as it is.
 */
#include "keys/CustomKeyDlg.h"

#include "description/KeyCodes.h"
#include "lumoui/CCheckButton.h"
#include "lumoui/CImageButton.h"
#include "mainwnd/CUIMessageBox.h"
#include "mainwnd/PageKit.h"

#include <array>

namespace clavora {

namespace {

using lumo::CRect;
using lumo::UINT;

constexpr UINT kFrameId = 33;
constexpr UINT kKeyNameId = 34;
constexpr UINT kTypeLabelId = 35;
constexpr UINT kProgramEditId = 38;
constexpr UINT kFirstModifierId = 39;
constexpr UINT kOpenFileId = 43;

constexpr int kTextOk = 22;
constexpr int kTextFunctionType = 204;
constexpr int kTextNoEvents = 293;
constexpr int kTitleNoEvents = 206;

constexpr std::array<const char*, 4> kModifiers { "Shift", "Ctrl", "Win", "Alt" };

// Returns null when the control cannot be made; callers keep the pointer and check it before each
// use.
lumo::MComboBox* MakeDialogCombo(lumo::MDialog& dialog, UINT id, const CRect& rect)
{
    auto* combo = MakeControl<lumo::MComboBox>(dialog, "MComboBox", id);
    if (!combo)
        return nullptr;
    combo->SetImage("img_combobox.png", 4);
    combo->SetTextColor(kTextWhite);
    combo->SetRect(rect);
    return combo;
}

} // namespace

CustomKeyDlg::CustomKeyDlg(DataStore& store, int key, int profile, int mode)
    : m_key(key)
    , m_profile(profile)
    , m_mode(mode)
    , m_model(store, key, profile)
{
}

bool CustomKeyDlg::Run(lumo::HWND owner)
{
    return RunModal(owner, kWindowTitle, kWidth, kHeight);
}

void CustomKeyDlg::InitUI(CRect client)
{
    BuildFrame(client, Text(CustomKeyModel::ModeText(m_mode)));
    BuildBody(client.Width(), client.Height());
    BuildFields(client.Width());
}

void CustomKeyDlg::BuildBody(int w, int h)
{
    if (auto* frame = MakeArea(*this, kFrameId, 50)) {
        frame->SetFrame(true, kFrameColour);
        // The frame is inset 20 pixels left and right and runs from y 56 down to 74 above the
        // bottom, leaving room for the OK button placed 56 to 22 above the bottom edge and 140 to
        // 30 from the right.
        frame->SetRect(CRect(20, 56, w - 20, h - 74));
    }
    Place(MakeApplyButton(*this, kOkId, Text(kTextOk)), CRect(w - 140, h - 56, w - 30, h - 22));
}

void CustomKeyDlg::BuildFields(int w)
{
    if (auto* name = MakeControl<lumo::MText>(*this, "MText", kKeyNameId, GetKeyCodeName(m_key))) {
        StyleLabel(name, 22, kTextWhite, lumo::DT_CENTER, lumo::FontStyleBold);
        name->SetRect(CRect(40, 70, w - 40, 110));
    }
    if (auto* label = MakeControl<lumo::MText>(*this, "MText", kTypeLabelId, Text(kTextFunctionType))) {
        StyleLabel(label, 14, kGrey, lumo::DT_RIGHT);
        label->SetRect(CRect(40, 128, 200, 160));
    }
    m_types = MakeDialogCombo(*this, kTypeListId, CRect(220, 128, w - 80, 160));
    m_choices = MakeDialogCombo(*this, kChoiceListId, CRect(220, 178, w - 80, 210));

    // Kept for functions this dialog does not offer: a program path with its file button and
    // the modifiers of a key combination.
    if (auto* path = MakeControl<lumo::MEdit>(*this, "MEdit", kProgramEditId, {}, false))
        path->SetRect(CRect(220, 228, w - 130, 260));
    // Ids run on from kFirstModifierId, one per modifier, and boxes step 90 pixels across, each 85
    // wide: the fourth, Alt, spans x 490 to 575.
    for (size_t i = 0; i < kModifiers.size(); ++i) {
        const UINT id = kFirstModifierId + static_cast<UINT>(i);
        if (auto* box = MakeControl<lumo::CCheckButton>(*this, "CCheckButton", id, kModifiers[i], false)) {
            box->SetImage("btn_checkbox.png", 8);
            box->SetTextColor(kTextWhite);
            const int x = 220 + 90 * static_cast<int>(i);
            box->SetRect(CRect(x, 228, x + 85, 260));
        }
    }
    if (auto* open = MakeControl<lumo::CImageButton>(*this, "CImageButton", kOpenFileId, {}, false)) {
        open->SetImage("btn_openfile.png", 4);
        open->SetRect(CRect(w - 120, 228, w - 88, 260));
    }
}

// Layout is fixed at InitUI, so resizing moves nothing.
void CustomKeyDlg::UISize(CRect) { }

bool CustomKeyDlg::OnInitDialog()
{
    MDialog::OnInitDialog();
    if (m_types) {
        m_types->DelAllItems();
        // The mode itself is the only item's data, so GetCurData later returns m_mode.
        m_types->AddItem(Text(CustomKeyModel::ModeText(m_mode)), m_mode);
        m_types->SetCurSel(0);
    }
    FillChoices(m_mode);
    return true;
}

void CustomKeyDlg::FillChoices(int type)
{
    if (!m_choices)
        return;
    m_choices->DelAllItems();
    for (const CustomKeyChoice& choice : m_model.Choices(type))
        m_choices->AddItem(choice.text, choice.data);
    // An empty choice list leaves no selection, which OnOk turns into value 0 and empty text.
    if (m_choices->GetItemCount() > 0)
        m_choices->SetCurSel(0);
}

lumo::LRESULT CustomKeyDlg::OnMessage(UINT controlID, UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    // Only clicks are handled here; every other notification returns 0 without reaching
    // SmallDialog.
    if (code != lumo::NOTIFY_CLICK)
        return 0;
    switch (controlID) {
    case kTypeListId:
        // A click on the type list reloads the choices for its selected data, 0 when the list was
        // never created.
        FillChoices(m_types ? static_cast<int>(m_types->GetCurData()) : 0);
        return 1;
    case kOkId:
        OnOk();
        return 1;
    default:
        return SmallDialog::OnMessage(controlID, code, wParam, lParam);
    }
}

void CustomKeyDlg::OnOk()
{
    const int type = m_types ? static_cast<int>(m_types->GetCurData()) : 0;
    int value = 0;
    std::string text;
    if (m_choices && m_choices->GetCurSel() >= 0) {
        value = static_cast<int>(m_choices->GetCurData());
        text = m_choices->GetItemText(m_choices->GetCurSel());
    }
    // NoChoice leaves the dialog open without a message and NoEvents shows one; only Stored ends
    // it through DoOK.
    switch (m_model.Ok(type, value, text)) {
    case CustomKeyModel::OkResult::Stored:
        DoOK();
        break;
    case CustomKeyModel::OkResult::NoEvents:
        ShowMessageBox(Text(kTextNoEvents), GetSafeHwnd(), Text(kTitleNoEvents), kMessageBoxOk);
        break;
    case CustomKeyModel::OkResult::NoChoice:
        break;
    }
}

} // namespace clavora
