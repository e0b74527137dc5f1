/*
 * Runs the program's own file chooser as a modal dialog over a FileChooserModel. The model lists
 * folders and judges names, while the dialog builds the rows and the name field, turns clicks and
 * keys into model calls and shows the outcome. OK and row activation both end in Conclude, which
 * records the path and closes, shows the newly opened folder, or leaves things as they are.
 * m_rowsHaveKeys decides whether Enter and Tab act on the rows or on the name field, and selecting
 * a file row copies its name into that field.
 */
#include "mainwnd/FileChooserDlg.h"

#include "lumoui/MTabLayout.h"
#include "mainwnd/CUIMessageBox.h"
#include "mainwnd/PageKit.h"

#include <algorithm>
#include <cstdlib>

namespace clavora {

namespace {

using lumo::CRect;
using lumo::UINT;

constexpr UINT kRowFrameId = 34;
constexpr UINT kRowPanelId = 35;
constexpr UINT kNameLabelId = 38;

constexpr int kTextOk = 22;
constexpr int kTextCancel = 25;
constexpr int kTextName = 932;
constexpr int kTextReplace = 933;

// Opens the name editor once the dialog is on screen.
constexpr UINT kEditNameMessage = lumo::WM_APP + 1;

} // namespace

FileChooserDlg::FileChooserDlg(FileChooserRequest request)
    : m_model(std::move(request))
{
}

FileChoice FileChooserDlg::Run(lumo::HWND owner)
{
    // When RunModal returns false the caller gets a default FileChoice, whatever m_choice holds;
    // m_choice is set only in Conclude.
    return RunModal(owner, kWindowTitle, kWidth, kHeight) ? m_choice : FileChoice {};
}

void FileChooserDlg::InitUI(CRect client)
{
    const int w = client.Width();
    const int h = client.Height();
    BuildFrame(client, m_model.Request().title);
    m_folder = MakeControl<lumo::MText>(*this, "MText", kFolderId);
    StyleLabel(m_folder, 12, kGrey);
    Place(m_folder, CRect(24, 50, w - 24, 76));
    BuildRows(w, h);
    BuildNameRow(w, h);
}

void FileChooserDlg::BuildRows(int w, int)
{
    // The frame sits one pixel outside the panel and list (21..w-21 by 81..361), so its border
    // shows around them.
    if (auto* frame = MakeArea(*this, kRowFrameId, 50)) {
        frame->SetFrame(true, kFrameColour);
        frame->SetRect(CRect(20, 80, w - 20, 362));
    }
    // Lists live in containers.
    m_panel = MakeControl<lumo::MTabLayout>(*this, "MTabLayout", kRowPanelId);
    Place(m_panel, CRect(21, 81, w - 21, 361));
    m_rows = MakeNameList(m_panel, kRowsId, false);
    Place(m_rows, CRect(21, 81, w - 21, 361));
    // Only the first filter is named, as the model filters by the first one only; with no filters
    // the label is empty.
    const std::string filter
        = m_model.Request().filters.empty() ? std::string() : m_model.Request().filters[0].name;
    auto* filterLabel = MakeControl<lumo::MText>(*this, "MText", kFilterId, filter);
    StyleLabel(filterLabel, 12, kGrey);
    Place(filterLabel, CRect(24, 366, w - 24, 390));
}

void FileChooserDlg::BuildNameRow(int w, int h)
{
    Place(MakeLabel(*this, kNameLabelId, Text(kTextName)), CRect(24, 398, 150, 428));
    m_name = MakeControl<lumo::MEdit>(
        *this, "MEdit", kNameId, m_model.IsSave() ? m_model.Request().suggestedName : "");
    if (m_name) {
        m_name->SetImage("img_edit.png", 4);
        m_name->SetTextColor(kTextWhite);
        m_name->SetRect(CRect(150, 398, w - 24, 428));
    }
    auto button = [this](UINT id, int text, const CRect& rect) {
        Place(MakeApplyButton(*this, id, Text(text)), rect);
    };
    // For a client 640 wide, OK spans x 390..500 and Cancel 510..616, both 30 high and ending 10
    // above the bottom.
    button(kOkId, kTextOk, CRect(w - 250, h - 40, w - 140, h - 10));
    button(kCancelId, kTextCancel, CRect(w - 130, h - 40, w - 24, h - 10));
}

void FileChooserDlg::UISize(CRect) { }

bool FileChooserDlg::OnInitDialog()
{
    MDialog::OnInitDialog();
    OpenStartFolder();
    // Saving gives the name field the keys, and opening gives them to the rows.
    m_rowsHaveKeys = !m_model.IsSave();
    // The editor is opened by a posted message rather than a direct call, so it opens only once
    // the message loop runs. Opening selects row 0, which is ".." unless the folder is the root.
    if (m_model.IsSave())
        PostMessageW(kEditNameMessage);
    else
        SelectRow(0);
    return true;
}

void FileChooserDlg::OpenStartFolder()
{
    const char* home = std::getenv("HOME");
    const std::string& asked = m_model.Request().folder;
    // Tries the asked folder first, then HOME, and the root only when both fail. A failed
    // OpenFolder leaves the model unchanged, so each try starts clean.
    const bool opened = (!asked.empty() && m_model.OpenFolder(asked)) || (home && m_model.OpenFolder(home));
    if (!opened)
        m_model.OpenFolder("/");
    ShowFolder();
}

void FileChooserDlg::ShowFolder()
{
    SetTitle(m_folder, m_model.Folder());
    if (!m_rows)
        return;
    // Item data is 1 for folders and 0 for files. SelectRow reads entries from the model by row
    // index, so the rows must keep the model's order.
    m_rows->DeleteAllItems();
    for (const FileChooserModel::Entry& entry : m_model.Entries())
        m_rows->AddString(FileChooserModel::RowText(entry), entry.folder ? 1 : 0, 0);
    m_rows->SetCurSel(-1);
    // Reset so that a click before the refresh cannot pair with a click on the new listing to make
    // a double click.
    m_lastClickRow = -1;
}

// --- Keys ------------------------------------------------------------------------------------------

bool FileChooserDlg::PreTranslateMessage(lumo::MSG* msg)
{
    // Tab moves between the rows and the name field here, not through the controls in turn.
    if (msg->message == lumo::WM_KEYDOWN && msg->hwnd == GetSafeHwnd() && msg->wParam == lumo::VK_TAB)
        return false;
    // Tab on the dialog window itself skips the base handling; every other message goes through
    // it.
    return MDialog::PreTranslateMessage(msg);
}

lumo::LRESULT FileChooserDlg::OnWindowMessage(UINT msg, lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    // Keys are looked at before the controls (the name field among them) see them.
    if (msg == lumo::WM_KEYDOWN && OnKey(static_cast<UINT>(wParam)))
        return 0;
    // Posted from OnInitDialog when saving.
    if (msg == kEditNameMessage) {
        EditName();
        return 0;
    }
    return SmallDialog::OnWindowMessage(msg, wParam, lParam);
}

bool FileChooserDlg::OnKey(UINT vk)
{
    // Read once before the switch, because the Tab branch ends the edit and the Home, End and
    // Backspace cases need to know whether the field was editing.
    const bool editing = IsNameEditing();
    switch (vk) {
    case lumo::VK_RETURN:
        // Enter opens or takes the selected row only when the rows have the keys and a row is
        // selected. Otherwise it acts as OK on the name field, for example on a name just typed.
        if (!editing && m_rowsHaveKeys && m_rows && m_rows->GetCurSel() >= 0)
            ActivateRow(m_rows->GetCurSel());
        else
            OnOk();
        return true;
    case lumo::VK_TAB:
        // Tab from the name field (or when the field has the keys) closes the editor and gives the
        // keys to the rows, selecting row 0 if none is selected; Tab from the rows opens the
        // editor.
        if (editing || !m_rowsHaveKeys) {
            EndNameEdit();
            m_rowsHaveKeys = true;
            if (m_rows && m_rows->GetCurSel() < 0)
                SelectRow(0);
        } else {
            EditName();
        }
        return true;
    case lumo::VK_UP:
        MoveSelection(-1);
        return true;
    case lumo::VK_DOWN:
        MoveSelection(1);
        return true;
    case lumo::VK_PRIOR:
        // Page keys move kPageRows (8) rows, and MoveSelection clamps the result at the ends of
        // the list.
        MoveSelection(-kPageRows);
        return true;
    case lumo::VK_NEXT:
        MoveSelection(kPageRows);
        return true;
    case lumo::VK_HOME:
    case lumo::VK_END:
        // While editing, Home and End are left to the field. End selects the last row; with no
        // list or an empty one that is -1, which SelectRow ignores.
        if (editing)
            return false;
        SelectRow(vk == lumo::VK_HOME ? 0 : (m_rows ? m_rows->GetItemCount() - 1 : -1));
        return true;
    case lumo::VK_BACK:
        if (editing)
            return false;
        // At the top OpenParent fails and the view stays, but row 0 is still selected.
        if (m_model.OpenParent())
            ShowFolder();
        SelectRow(0);
        return true;
    default:
        return false;
    }
}

void FileChooserDlg::MoveSelection(int by)
{
    if (!m_rows || m_rows->GetItemCount() == 0)
        return;
    // Keeps the field's editor from staying open while the keys go to the rows.
    EndNameEdit();
    const int current = m_rows->GetCurSel();
    // With no selection, Down starts before the first row and Up after the last one. With 10 rows
    // and none selected, Up gives from = 10 and row 9; Page Down from row 5 gives 13, clamped to
    // 9.
    const int from = current < 0 ? (by > 0 ? -1 : m_rows->GetItemCount()) : current;
    SelectRow(std::clamp(from + by, 0, m_rows->GetItemCount() - 1));
}

void FileChooserDlg::SelectRow(int row)
{
    // Set even for an out-of-range row, so the keys move to the rows anyway.
    m_rowsHaveKeys = true;
    if (!m_rows || row < 0 || row >= m_rows->GetItemCount())
        return;
    m_rows->SetCurSel(row);
    m_rows->EnsureVisible(row);
    // Relies on the list mirroring Entries() in order, as ShowFolder builds it.
    const FileChooserModel::Entry& entry = m_model.Entries()[static_cast<size_t>(row)];
    // Folder rows, ".." among them, leave the name field as it is.
    if (!entry.folder)
        SetNameText(entry.name);
}

// --- Mouse and buttons -------------------------------------------------------------------------------

lumo::LRESULT FileChooserDlg::OnMessage(UINT controlID, UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    if (controlID == kRowsId && code == lumo::NOTIFY_CLICK) {
        // For a click on the rows, wParam carries the row index.
        OnRowClick(static_cast<int>(wParam));
        return 1;
    }
    if (controlID == kNameId && code == lumo::NOTIFY_EDITBEGIN) {
        // The user began editing the field directly, so Enter and Tab now act on the field.
        m_rowsHaveKeys = false;
        return 1;
    }
    // Only clicks are left to handle; any other notification returns 0 as not handled.
    if (code != lumo::NOTIFY_CLICK)
        return 0;
    switch (controlID) {
    case kOkId:
        OnOk();
        return 1;
    case kCancelId:
        DoCancel();
        return 1;
    default:
        return SmallDialog::OnMessage(controlID, code, wParam, lParam);
    }
}

void FileChooserDlg::OnRowClick(int row)
{
    // A second click on the same row within the double-click time opens it.
    const std::uint64_t now = lumo::GetTickCount64();
    // Compares tick counts: with a 500 ms double-click time, clicks at 1000 and 1400 on the same
    // row count as a double click.
    const bool second = row == m_lastClickRow && now - m_lastClickTime <= lumo::GetDoubleClickTime();
    // After a double click the row is forgotten, so a third quick click starts a new pair rather
    // than opening the row again.
    m_lastClickRow = second ? -1 : row;
    m_lastClickTime = now;
    SelectRow(row);
    if (second)
        ActivateRow(row);
}

void FileChooserDlg::OnOk()
{
    EndNameEdit();
    std::string path;
    const FileChooserModel::Verdict verdict = m_model.Accept(NameText(), path);
    // The model has already opened the folder, and Conclude shows it after the field is reset.
    if (verdict == FileChooserModel::Verdict::OpenedFolder) {
        // The name was a folder: what is left to name is the file in it.
        SetNameText(m_model.IsSave() ? m_model.Request().suggestedName : std::string());
    }
    Conclude(verdict, path);
}

void FileChooserDlg::ActivateRow(int row)
{
    // Negative rows, such as no selection, are ignored.
    if (row < 0)
        return;
    std::string path;
    Conclude(m_model.Activate(static_cast<size_t>(row), path), path);
}

void FileChooserDlg::Conclude(FileChooserModel::Verdict verdict, const std::string& path)
{
    switch (verdict) {
    case FileChooserModel::Verdict::ConfirmReplace:
        // Replacing an existing file needs OK in the message box; any other answer leaves the
        // dialog open.
        if (ShowMessageBox(Text(kTextReplace), GetSafeHwnd(), m_model.Request().title, kMessageBoxOkCancel)
            != kMessageBoxResultOk)
            return;
        // An agreed replacement is then taken like Chosen.
        [[fallthrough]];
    case FileChooserModel::Verdict::Chosen:
        // Set before DoOK, so that Run returns this path.
        m_choice.path = path;
        DoOK();
        return;
    case FileChooserModel::Verdict::OpenedFolder:
        ShowFolder();
        SelectRow(0);
        return;
    // The dialog stays as it is for another try.
    case FileChooserModel::Verdict::Refused:
        return;
    }
}

// --- The name field --------------------------------------------------------------------------------

bool FileChooserDlg::IsNameEditing() const
{
    // A missing field counts as not editing.
    return m_name && m_name->IsEditing();
}

void FileChooserDlg::EditName()
{
    // The keys move to the field even when its editor is already open.
    m_rowsHaveKeys = false;
    if (m_name && !m_name->IsEditing())
        m_name->ShowEdit();
}

void FileChooserDlg::EndNameEdit()
{
    if (IsNameEditing())
        m_name->HideEdit();
}

std::string FileChooserDlg::NameText() const
{
    return m_name ? m_name->GetEditText() : std::string();
}

void FileChooserDlg::SetNameText(const std::string& text)
{
    if (m_name)
        m_name->SetTitle(text);
}

} // namespace clavora
