#pragma once

// FileChooserDlg - the program's own file chooser, for desktops without a file chooser portal:
// the shown folder, its folders and the files the filter lets through, the filter's name, a
// name field and OK / Cancel, in the program's skin. FileChooser runs it; it answers with the
// same FileChoice the desktop's chooser gives.
//
// Mouse: a click selects a row (a file's name goes to the name field), a double click opens a
// folder or takes a file. Keys: Up, Down, Page Up, Page Down (and Home, End outside the name
// field) move through the rows; Enter opens the selected folder or takes the selected file while
// the rows have the keys, otherwise it is OK; Backspace outside the name field goes up a folder;
// Tab moves between the rows and the name field; Escape cancels. Saving starts in the name
// field with the offered name selected, opening in the rows.
//
// Controls: SmallDialog's 30-32, then 33 folder, 34 row frame, 35 row panel, 36 rows,
// 37 filter, 38 name label, 39 name field, 40 OK, 41 Cancel.

#include "mainwnd/FileChooserModel.h"
#include "mainwnd/SmallDialog.h"

namespace lumo {
class DListBox;
class MEdit;
class MTabLayout;
class MText;
} // namespace lumo

namespace clavora {

class FileChooserDlg : public SmallDialog {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr const char* kWindowTitle = "FileChooserDlg";

    static constexpr lumo::UINT kFolderId = 33;
    static constexpr lumo::UINT kRowsId = 36;
    static constexpr lumo::UINT kFilterId = 37;
    static constexpr lumo::UINT kNameId = 39;
    static constexpr lumo::UINT kOkId = 40;
    static constexpr lumo::UINT kCancelId = 41;

    // Rows Page Up and Page Down move by.
    static constexpr int kPageRows = 8;

    explicit FileChooserDlg(FileChooserRequest request);

    // Creates the dialog centred on `owner` and runs it until a file is taken or it is
    // cancelled.
    FileChoice Run(lumo::HWND owner);

    void InitUI(lumo::CRect client) override;
    void UISize(lumo::CRect client) override;
    bool OnInitDialog() override;
    bool PreTranslateMessage(lumo::MSG* msg) override;
    lumo::LRESULT OnWindowMessage(lumo::UINT msg, lumo::WPARAM wParam, lumo::LPARAM lParam) override;
    lumo::LRESULT OnMessage(
        lumo::UINT controlID, lumo::UINT code, lumo::WPARAM wParam, lumo::LPARAM lParam) override;

private:
    void BuildRows(int w, int h);
    void BuildNameRow(int w, int h);
    // Opens the first folder of: the asked one, the home folder, the root.
    void OpenStartFolder();
    // Shows the model's folder and rows, none selected.
    void ShowFolder();
    bool OnKey(lumo::UINT vk);
    void SelectRow(int row);
    void MoveSelection(int by);
    void OnRowClick(int row);
    void OnOk();
    void ActivateRow(int row);
    // What OK or an opened row came to.
    void Conclude(FileChooserModel::Verdict verdict, const std::string& path);
    bool IsNameEditing() const;
    void EditName();
    void EndNameEdit();
    std::string NameText() const;
    void SetNameText(const std::string& text);

    FileChooserModel m_model;
    FileChoice m_choice;
    lumo::MText* m_folder = nullptr;
    lumo::MTabLayout* m_panel = nullptr;
    lumo::DListBox* m_rows = nullptr;
    lumo::MEdit* m_name = nullptr;
    // Whether Enter and the movement keys work on the rows rather than the name field.
    bool m_rowsHaveKeys = false;
    int m_lastClickRow = -1;
    std::uint64_t m_lastClickTime = 0;
};

} // namespace clavora
