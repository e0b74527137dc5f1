/*
 * Builds the key page's controls into the shared KeyPageControls, places them at fixed pixel
 * positions inside the client rectangle, and re-reads their texts when the language changes.
 * KeyPage and ProfileList do no feature work themselves. KeyPage forwards the picture, chooser and
 * menu events to its KeyPageBinding. ProfileList forwards profile management to its
 * ProfileListBinding, and import and export to the dialog's ExchangeBinding. Build has to run
 * before Layout or RefreshTexts can reach a control, and any control may be null, so each use is
 * guarded.
 */
#include "mainwnd/KeyPage.h"

#include "keys/KeyPageBinding.h"
#include "lumoui/CArea.h"
#include "lumoui/CImageButton.h"
#include "lumoui/DListBox.h"
#include "lumoui/KeyFuncControl.h"
#include "lumoui/KeyboardCtrl.h"
#include "lumoui/MTabLayout.h"
#include "mainwnd/ControlIds.h"
#include "mainwnd/KeyboardDef.h"
#include "mainwnd/KeyboardDlg.h"
#include "mainwnd/PageKit.h"
#include "profiles/ExchangeBinding.h"
#include "profiles/ProfileListBinding.h"

#include <array>

namespace clavora {

namespace {

using lumo::CRect;
using lumo::UINT;

// 60 add, 61 delete, 62 rename, 63 import, 64 export.
constexpr std::array<const char*, 5> kProfileImages { "imgbtn_add.png", "imgbtn_del.png", "imgbtn_edit.png",
    "imgbtn_import.png", "imgbtn_export.png" };
// Tooltip text ids, index-matched with kProfileImages and with the five profile buttons, so button
// i gets image i and tip i.
constexpr std::array<int, 5> kProfileTips { 28, 30, 29, 26, 27 };
constexpr int kTextPictureTitle = 304;
constexpr int kChooserHeight = 270;
constexpr int kAssignmentPictureMode = 101;

// The key chooser's media and browser items and the texts that describe them.
constexpr std::array<std::pair<int, int>, 18> kChooserDescriptions { { { 232, 272 }, { 233, 235 }, { 234, 234 },
    { 235, 236 }, { 236, 231 }, { 237, 232 }, { 238, 230 }, { 239, 233 }, { 240, 271 }, { 241, 273 }, { 242, 270 },
    { 243, 276 }, { 244, 277 }, { 245, 275 }, { 246, 274 }, { 247, 279 }, { 248, 278 }, { 249, 252 } } };

} // namespace

// KeyboardDlg hands both KeyPage and ProfileList the same `keys` group, so the pointers this
// object fills are the ones the bindings read.
KeyPage::KeyPage(KeyboardDlg& dlg, KeyPageControls& controls)
    : m_dlg(dlg)
    , m_c(controls)
    , m_binding(std::make_unique<KeyPageBinding>(dlg, controls))
{
}

// Defined here rather than in the header so that the unique_ptr deletes KeyPageBinding where that
// type is complete; the header only forward-declares it.
KeyPage::~KeyPage() = default;

void KeyPage::Build(lumo::MTabLayout* page)
{
    m_c.toolbar = MakeArea(page, ctl::kKeyToolbar, 70);
    // Button ids run consecutively from ctl::kProfileAdd. A null result is still stored, so the
    // array's slots stay lined up with the image and tip tables.
    for (size_t i = 0; i < m_c.profileButtons.size(); ++i) {
        auto* button = MakeControl<lumo::CImageButton>(page, "CImageButton", ctl::kProfileAdd + static_cast<UINT>(i));
        if (button) {
            button->SetImage(kProfileImages[i], 4);
            button->SetTooltip(Text(kProfileTips[i]));
        }
        m_c.profileButtons[i] = button;
    }
    m_c.listBack = MakeArea(page, ctl::kProfileListBack, 70);
    m_c.profileList = MakeNameList(page, ctl::kProfileList);
    // The application field is built by the profile list's binding, on the same page as the list
    // it sits under.
    m_dlg.GetProfileList().BuildApplicationField(page);
    m_c.picture = MakeControl<lumo::KeyboardCtrl>(page, "KeyboardCtrl", ctl::kKeyPicture);
    if (m_c.picture) {
        m_c.picture->SetTitle(Text(kTextPictureTitle));
        m_c.picture->SetKeyboardCtrlMode(kAssignmentPictureMode);
    }
    m_c.chooser = MakeControl<lumo::KeyFuncControl>(page, "KeyFuncControl", ctl::kKeyChooser);
    if (m_c.chooser)
        m_c.chooser->SetImage("img_customkey.png", 3);
    // Runs after the chooser exists. It returns early when MakeControl gave null.
    SetChooserDescriptions();
}

// Applies each (item data, text id) pair to the chooser. RefreshTexts calls it again so the
// descriptions follow a language change.
void KeyPage::SetChooserDescriptions()
{
    if (!m_c.chooser)
        return;
    for (const auto& [itemData, text] : kChooserDescriptions)
        m_c.chooser->SetItemDesc(itemData, Text(text));
}

void KeyPage::Layout(const CRect& client)
{
    const int w = client.Width();
    const int h = client.Height();
    Place(m_c.toolbar, CRect(80, 50, 320, 100));
    for (size_t i = 0; i < m_c.profileButtons.size(); ++i) {
        // Buttons are 30 wide with a 5-pixel gap: i = 0 spans 110..140 and i = 4 spans 250..280,
        // all inside the toolbar's 80..320.
        const int x = 110 + 35 * static_cast<int>(i);
        Place(m_c.profileButtons[i], CRect(x, 60, x + 30, 90));
    }
    // The application field takes the bottom of the column and returns the rest for the list. The
    // list background still covers the whole column.
    const CRect listArea = m_dlg.GetProfileList().LayoutApplicationField(CRect(80, 100, 320, h - 1));
    Place(m_c.listBack, CRect(80, 100, 320, h - 1));
    Place(m_c.profileList, listArea);
    // The chooser is 270 high at the bottom right; a client 720 high puts it at 450..719, from x
    // 340 to the right edge.
    Place(m_c.chooser, CRect(340, h - kChooserHeight, w - 1, h - 1));
    // The picture is placed only once SetPictureRect has given a non-empty rectangle; until then
    // the call is skipped.
    if (!m_pictureRect.IsRectEmpty())
        Place(m_c.picture, m_pictureRect);
}

// Repeats every Text lookup that Build made, skipping controls that were not created, then asks
// the profile list to refresh the application field.
void KeyPage::RefreshTexts()
{
    for (size_t i = 0; i < m_c.profileButtons.size(); ++i) {
        if (m_c.profileButtons[i])
            m_c.profileButtons[i]->SetTooltip(Text(kProfileTips[i]));
    }
    if (m_c.picture)
        m_c.picture->SetTitle(Text(kTextPictureTitle));
    SetChooserDescriptions();
    m_dlg.GetProfileList().RefreshTexts();
}

// --- Feature entry points ---------------------------------------------------------------------

// The assignment and profile work lives in the bindings (keys/, profiles/).
void KeyPage::Reload() { m_binding->Reload(); }
lumo::LRESULT KeyPage::OnPicture(UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    return m_binding->OnPicture(code, wParam, lParam);
}
lumo::LRESULT KeyPage::OnChooser(UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    return m_binding->OnChooser(code, wParam, lParam);
}
lumo::LRESULT KeyPage::OnMenuCommand(lumo::LPARAM item) { return m_binding->OnMenuCommand(item); }

ProfileList::ProfileList(KeyboardDlg& dlg, KeyPageControls& controls)
    : m_dlg(dlg)
    , m_c(controls)
    , m_binding(std::make_unique<ProfileListBinding>(dlg, controls))
{
}

ProfileList::~ProfileList() = default;

void ProfileList::Reload() { m_binding->Reload(); }
lumo::LRESULT ProfileList::OnList(UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    return m_binding->OnList(code, wParam, lParam);
}
lumo::LRESULT ProfileList::OnAdd() { return m_binding->OnAdd(); }
lumo::LRESULT ProfileList::OnDelete() { return m_binding->OnDelete(); }
lumo::LRESULT ProfileList::OnRename() { return m_binding->OnRename(); }
// The exchange is looked up at call time. This matters because the dialog constructs its
// ExchangeBinding after this object.
lumo::LRESULT ProfileList::OnImport() { return m_dlg.GetExchange().OnImportProfile(); }
lumo::LRESULT ProfileList::OnExport() { return m_dlg.GetExchange().OnExportProfile(); }
void ProfileList::ShowImported(int profile, const std::string& name) { m_binding->ShowImported(profile, name); }
void ProfileList::BuildApplicationField(lumo::MPanel* page) { m_binding->BuildApplicationField(page); }
CRect ProfileList::LayoutApplicationField(const CRect& area) { return m_binding->LayoutApplicationField(area); }
void ProfileList::RefreshTexts() { m_binding->RefreshTexts(); }
void ProfileList::SetWindowSource(ActiveWindowSource* source) { m_binding->SetWindowSource(source); }
lumo::LRESULT ProfileList::OnApplicationField(UINT code) { return m_binding->OnApplicationField(code); }
void ProfileList::OnActiveWindow(const AppWindow& window) { m_binding->OnActiveWindow(window); }

} // namespace clavora
