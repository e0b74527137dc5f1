/*
 * Frames the small modal dialogs. RunModal sets the background image and frame mode, then creates,
 * centres and runs the window. BuildFrame adds the background area, the title and the close button
 * over the given client. Both the close button's click and Escape end the dialog through DoCancel.
 */
#include "mainwnd/SmallDialog.h"

#include "lumoui/CImageButton.h"
#include "mainwnd/PageKit.h"

namespace clavora {

namespace {

constexpr int kTextClose = 1;

constexpr lumo::DWORD kPopupStyle = 0x96000000;
constexpr int kBackgroundEdge = 30;

} // namespace

bool SmallDialog::RunModal(lumo::HWND owner, const char* windowTitle, int width, int height)
{
    LoadBKImage("bk_prompt.png");
    SetBackMode(lumo::BACKMODE_FRAME, kBackgroundEdge);
    // When Create fails, false comes back and the window is neither centred nor shown.
    if (!Create(owner, windowTitle, kPopupStyle, lumo::WS_EX_TOOLWINDOW, lumo::CRect(0, 0, width, height)))
        return false;
    CenterWindow();
    // Only IDOK counts as true; any other result from ShowModal is false.
    return ShowModal(lumo::SW_SHOW) == static_cast<lumo::UINT>(lumo::IDOK);
}

void SmallDialog::BuildFrame(lumo::CRect client, const std::string& title)
{
    const int w = client.Width();
    Place(MakeArea(*this, kBackgroundId, 20), lumo::CRect(0, 0, w, client.Height()));
    if (auto* text = MakeControl<lumo::MText>(*this, "MText", kTitleId, title)) {
        StyleLabel(text, 16, kTextWhite, lumo::DT_LEFT, lumo::FontStyleBold);
        // The title leaves 70 pixels at the right for the close button. For a client 400 wide, the
        // title spans x 24 to 330 and the button x 352 to 382.
        text->SetRect(lumo::CRect(24, 12, w - 70, 44));
    }
    if (auto* close = MakeControl<lumo::CImageButton>(*this, "CImageButton", kCloseId)) {
        close->SetImage("main_sysbtn_close.png", 4);
        close->SetTooltip(Text(kTextClose));
        close->SetRect(lumo::CRect(w - 48, 12, w - 18, 42));
    }
}

lumo::LRESULT SmallDialog::OnMessage(lumo::UINT controlID, lumo::UINT code, lumo::WPARAM, lumo::LPARAM)
{
    if (controlID == kCloseId && code == lumo::NOTIFY_CLICK) {
        DoCancel();
        // 1 marks the click as handled; any other notification returns 0.
        return 1;
    }
    return 0;
}

lumo::LRESULT SmallDialog::OnWindowMessage(lumo::UINT msg, lumo::WPARAM wParam, lumo::LPARAM lParam)
{
    if (msg == lumo::WM_KEYDOWN && wParam == lumo::VK_ESCAPE) {
        DoCancel();
        // Escape is consumed here and not passed on; every other message goes to MDialog.
        return 0;
    }
    return MDialog::OnWindowMessage(msg, wParam, lParam);
}

} // namespace clavora
