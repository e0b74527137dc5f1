/*
 * Builds and runs the application field under the profile list. Build makes the label, edit and
 * note, Layout stacks them at the page's bottom, and Show and SetSource keep their texts current.
 * A typed name reaches m_chosen when editing ends. The edit's arrow opens a popup filled from the
 * source's applications, and a click in it also ends in m_chosen. m_listed keeps the snapshot the
 * popup shows, so a clicked row index is looked up in the same vector the rows came from.
 */
#include "profiles/ApplicationField.h"

#include "lumoui/CComboBoxWnd.h"
#include "lumoui/PaintManager.h"
#include "mainwnd/ControlIds.h"
#include "mainwnd/PageKit.h"
#include "platform/Utf8Text.h"

namespace clavora {

namespace {

using lumo::CRect;
using lumo::LRESULT;

constexpr int kTextLabel = 940;
constexpr int kTextTip = 941;
constexpr int kTextNotAvailable = 942;
constexpr int kTextFollowing = 943;

constexpr lumo::ARGB kNoteGrey = 0xFF969696;
constexpr int kNoteFont = 11;
constexpr int kInset = 10;
constexpr int kLabelHeight = 24;
constexpr int kEditHeight = 30;
constexpr int kNoteHeight = 34;
constexpr int kGap = 4;
// The field takes 4 + 24 + 30 + 4 + 34 = 96 pixels from the bottom of the area.
constexpr int kFieldHeight = kGap + kLabelHeight + kEditHeight + kGap + kNoteHeight;
// Window classes and process names are short; a longer text is no application's name.
constexpr int kMaxNameChars = 255;
// Titles are long; the list shows their beginning beside the class.
constexpr size_t kShownTitleChars = 22;

std::string ShortTitle(const std::string& title)
{
    const std::string shown = ValidUtf8Prefix(title, kShownTitleChars);
    // An ellipsis marks a title that was cut; a title that fits is shown unchanged.
    return shown.size() < title.size() ? shown + "…" : shown;
}

} // namespace

ApplicationField::ApplicationField(Chosen chosen)
    : m_chosen(std::move(chosen))
{
}

ApplicationField::~ApplicationField()
{
    CloseList();
}

void ApplicationField::Build(lumo::MPanel* page)
{
    m_label = MakeLabel(page, ctl::kProfileAppLabel, Text(kTextLabel));
    m_edit = MakeEdit(page, ctl::kProfileApp, {}, false);
    if (m_edit) {
        m_edit->SetIconImage("img_edit_drop.png", 4);
        m_edit->SetLimitText(kMaxNameChars);
        m_edit->SetTipInfo(Text(kTextTip));
    }
    m_note = MakeControl<lumo::MText>(page, "MText", ctl::kProfileAppNote, NoteText());
    if (m_note) {
        StyleLabel(m_note, kNoteFont, kNoteGrey, lumo::DT_LEFT);
        m_note->EnableMultiLine(true);
        m_note->EnableVCenter(true);
    }
}

CRect ApplicationField::Layout(const CRect& area)
{
    const int left = area.left + kInset;
    const int right = area.right - kInset;
    // With area.bottom at 500, the label spans 408 to 432, the edit 432 to 462 and the note 466 to
    // 500. The area returned ends at 404, leaving a 4-pixel gap above the label.
    int top = area.bottom - kFieldHeight + kGap;
    Place(m_label, CRect(left, top, right, top + kLabelHeight));
    top += kLabelHeight;
    Place(m_edit, CRect(left, top, right, top + kEditHeight));
    top += kEditHeight + kGap;
    Place(m_note, CRect(left, top, right, top + kNoteHeight));
    return CRect(area.left, area.top, area.right, area.bottom - kFieldHeight);
}

void ApplicationField::RefreshTexts()
{
    SetTitle(m_label, Text(kTextLabel));
    SetTitle(m_note, NoteText());
    if (m_edit)
        m_edit->SetTipInfo(Text(kTextTip));
}

void ApplicationField::SetSource(ActiveWindowSource* source)
{
    m_source = source;
    // The note's text depends on whether a source exists, so it is set again whenever the source
    // changes.
    SetTitle(m_note, NoteText());
}

std::string ApplicationField::NoteText() const
{
    return Text(m_source ? kTextFollowing : kTextNotAvailable);
}

void ApplicationField::Show(const std::string& app, bool enabled)
{
    if (!m_edit)
        return;
    // A tie being typed is not overwritten by a switch that happens meanwhile.
    if (m_edit->GetState() != 2)
        SetTitle(m_edit, app);
    Enable(m_edit, enabled);
}

LRESULT ApplicationField::OnEdit(lumo::UINT code)
{
    switch (code) {
    case lumo::NOTIFY_EDITBUTTON:
        OpenList();
        return 1;
    case lumo::NOTIFY_EDITEND:
        if (m_edit)
            m_chosen(m_edit->GetEditText());
        return 1;
    default:
        return 0;
    }
}

void ApplicationField::OpenList()
{
    CloseList();
    // A fresh snapshot is taken each time the list opens. With no source, or no applications, no
    // popup appears.
    m_listed = m_source ? m_source->Applications() : std::vector<AppWindow>();
    lumo::PaintManager* manager = m_edit ? m_edit->GetManager() : nullptr;
    if (m_listed.empty() || !manager)
        return;
    lumo::CComboBoxWnd::Options options;
    for (const AppWindow& app : m_listed)
        options.items.push_back({ app.windowClass, ShortTitle(app.name), 0, 0, {} });
    options.font = m_edit->GetFont();
    options.textColor = kTextWhite;
    // The popup is a separate window, so the edit's client position is converted to screen
    // coordinates to place the popup over the edit.
    lumo::CPoint topLeft = m_edit->GetRect().TopLeft();
    lumo::ClientToScreen(manager->GetHWND(), &topLeft);
    m_list = std::make_unique<lumo::CComboBoxWnd>(this);
    m_listOpen = m_list->Open(manager->GetHWND(), CRect(topLeft, m_edit->GetRect().Size()), std::move(options));
}

void ApplicationField::CloseList()
{
    // m_listOpen guards the destroy: once the popup has reported that it closed, its window is not
    // destroyed again.
    if (m_listOpen && m_list)
        m_list->DestroyWindow();
    m_listOpen = false;
}

LRESULT ApplicationField::OnBaseMessage(lumo::UINT, lumo::UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    if (code == lumo::NOTIFY_POPUPCLOSED) {
        m_listOpen = false;
        return 0;
    }
    const size_t index = static_cast<size_t>(wParam);
    // Only a chosen click whose index falls inside the snapshot picks an application; every other
    // notification is left unhandled.
    if (code != lumo::NOTIFY_CLICK || lParam != lumo::CComboBoxList::kChosen || index >= m_listed.size())
        return 0;
    const std::string picked = m_listed[index].windowClass;
    SetTitle(m_edit, picked);
    m_chosen(picked);
    return 1;
}

} // namespace clavora
