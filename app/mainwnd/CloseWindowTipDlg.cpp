/*
 * Asks the user whether the close button should hide the window or quit, using two radio buttons
 * in the group "exit_mode" and an OK button. Run records whether a tray host exists, then creates
 * the window, centres it and runs it modally. InitUI lays out the controls, and OnInitDialog moves
 * the check to match the stored exit mode. Only a click on OK writes the setting, as "1" for hide
 * and "2" otherwise, and then ends the dialog.
 */
#include "mainwnd/CloseWindowTipDlg.h"

#include "lumoui/CRadioButton.h"
#include "mainwnd/PageKit.h"
#include "platform/Settings.h"

namespace clavora {

namespace {

constexpr lumo::UINT kQuestionId = 30;
constexpr lumo::UINT kHideId = 31;
constexpr lumo::UINT kQuitId = 32;
constexpr lumo::UINT kOkId = 33;

constexpr int kTextQuestion = 170;
constexpr int kTextHide = 171;
constexpr int kTextQuit = 172;
constexpr int kTextOk = 22;
constexpr int kTextNoTray = 935;
constexpr lumo::ARGB kGrey = 0xFFC8C8C8;

// Matches the "2" that OnMessage writes for quit.
constexpr int kExitModeQuit = 2;
constexpr lumo::DWORD kPopupStyle = 0x96000000;
constexpr int kBackgroundEdge = 30;

} // namespace

lumo::UINT CloseWindowTipDlg::Run(lumo::HWND parent, bool trayHost)
{
    // InitUI reads this to decide whether to add the no-tray tip.
    m_trayHost = trayHost;
    LoadBKImage("bk_prompt.png");
    SetBackMode(lumo::BACKMODE_FRAME, kBackgroundEdge);
    // A failed Create returns 0 without showing anything.
    if (!Create(parent, kWindowTitle, kPopupStyle, 0, lumo::CRect(0, 0, kWidth, kHeight)))
        return 0;
    CenterWindow();
    return ShowModal(lumo::SW_SHOW);
}

void CloseWindowTipDlg::InitUI(lumo::CRect client)
{
    const int w = client.Width();
    const int h = client.Height();
    m_question = MakeControl<lumo::MText>(*this, "MText", kQuestionId, Text(kTextQuestion));
    StyleLabel(m_question, 14, kTextWhite, lumo::DT_CENTER);
    // A band 260 wide centred on the client; for example, w = 360 gives x from 50 to 310.
    Place(m_question, lumo::CRect(w / 2 - 130, 5, w / 2 + 130, 35));

    m_hide = MakeRadio(*this, kHideId, Text(kTextHide), "exit_mode");
    m_quit = MakeRadio(*this, kQuitId, Text(kTextQuit), "exit_mode");
    Place(m_hide, lumo::CRect(30, 60, 355, 90));
    Place(m_quit, lumo::CRect(30, 95, 355, 125));
    // Hide is the default; OnInitDialog may move the check to quit.
    if (m_hide)
        m_hide->SetCheck(true);

    if (!m_trayHost) {
        auto* tip = MakeControl<lumo::MText>(*this, "MText", kNoTrayTipId, Text(kTextNoTray));
        StyleLabel(tip, 11, kGrey);
        if (tip)
            tip->EnableMultiLine(true);
        // Fills from just under the quit radio (y 126) to 8 px above the bottom, and stops 130 px
        // short of the right edge so it stays left of OK, which starts at w - 120.
        Place(tip, lumo::CRect(30, 126, w - 130, h - 8));
    }

    m_ok = MakeApplyButton(*this, kOkId, Text(kTextOk));
    // Anchored 20 px from the right and bottom edges; a 360x200 client puts it at x 240..340, y
    // 150..180.
    Place(m_ok, lumo::CRect(w - 120, h - 50, w - 20, h - 20));
}

void CloseWindowTipDlg::UISize(lumo::CRect) { }

bool CloseWindowTipDlg::OnInitDialog()
{
    MDialog::OnInitDialog();
    SetWindowPos(lumo::HWND_TOPMOST, 0, 0, 0, 0, lumo::SWP_NOSIZE | lumo::SWP_NOMOVE | lumo::SWP_SHOWWINDOW);
    // Any stored value other than 2, including none, leaves hide checked.
    const bool quit = ReadSetting(kSettingExitMode) == kExitModeQuit;
    if (quit && m_quit)
        m_quit->SetCheck(true);
    else if (m_hide)
        m_hide->SetCheck(true);
    return true;
}

lumo::LRESULT CloseWindowTipDlg::OnMessage(lumo::UINT controlID, lumo::UINT code, lumo::WPARAM, lumo::LPARAM)
{
    // Every other notification is ignored, so closing the dialog without OK stores nothing.
    if (code != lumo::NOTIFY_CLICK || controlID != kOkId)
        return 0;
    // With no hide button, the choice is saved as quit ("2").
    const bool hide = m_hide && m_hide->GetCheck();
    WriteSetting(kSettingExitMode, hide ? "1" : "2");
    DoOK();
    return 0;
}

} // namespace clavora
