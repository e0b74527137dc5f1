/*
 * Drives the program's modal dialogs through their own blocking calls. A step posted to the driver
 * runs while the call waits: it finds the dialog by its window title, reads its controls, then
 * clicks it or closes it. Once the call returns, the test checks its result and anything stored.
 * Message boxes are checked for their buttons and result, the wait box for replacing an open one,
 * and the close prompt for its radio buttons and the exit-mode setting.
 */
#include "MainWndRig.h"

#include "lumoui/CRadioButton.h"
#include "lumoui/MButton.h"
#include "lumoui/MText.h"
#include "lumoui/WindowApi.h"
#include "mainwnd/CUIMessageBox.h"
#include "mainwnd/CloseWindowTipDlg.h"
#include "mainwnd/WaitDlg.h"
#include "platform/Settings.h"

namespace clavora::test {

namespace {

using lumo::CRect;

// The window's user data holds its window object; dynamic_cast yields null when that object is not
// an MDialog.
lumo::MDialog* DialogOf(lumo::HWND hwnd)
{
    auto* window = reinterpret_cast<lumo::MWindow*>(lumo::GetWindowLongPtrW(hwnd, lumo::GWLP_USERDATA));
    return dynamic_cast<lumo::MDialog*>(window);
}

std::string TitleOf(lumo::MDialog* dialog, lumo::UINT id)
{
    auto* control = dialog ? dynamic_cast<lumo::MControlFont*>(dialog->GetControl(id)) : nullptr;
    return control ? control->GetTitle() : "<none>";
}

} // namespace

class DialogsTest : public MainWndTest { };

TEST_F(DialogsTest, MessageBoxButtonsAndResults)
{
    struct Case {
        int style;
        const char* pressed; // "ok", "cancel", or a WM_CLOSE wParam from outside
        lumo::WPARAM closeParam;
        int want;
        std::vector<std::string> buttons;
    } cases[] = {
        { kMessageBoxOk, "ok", 0, kMessageBoxResultOk, { "OK" } },
        { kMessageBoxOkCancel, "ok", 0, kMessageBoxResultOk, { "OK", "Cancel" } },
        { kMessageBoxOkCancel, "cancel", 0, kMessageBoxResultCancel, { "OK", "Cancel" } },
        { kMessageBoxOkCancel, "outside", 2, kMessageBoxResultCancel, { "OK", "Cancel" } },
        // A box ended any other way is never taken for OK.
        { kMessageBoxOk, "outside", 0, kMessageBoxResultCancel, { "OK" } },
    };
    // Each case posts its step first and then blocks in ShowMessageBox until that step presses a
    // button or closes the box.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pressed) + " on style " + std::to_string(c.style));
        std::vector<std::string> seen;
        m_driver->Post([&] {
            const lumo::HWND box = FindPopup(CUIMessageBox::kWindowTitle);
            ASSERT_NE(box, nullptr);
            lumo::MDialog* dialog = DialogOf(box);
            // Controls 31 and 32 hold the title and the message. Slots 33 and 34 are checked for
            // buttons, and only the ones that exist are recorded, so an OK-only box yields a
            // single entry.
            EXPECT_EQ(TitleOf(dialog, 31), "The title");
            EXPECT_EQ(TitleOf(dialog, 32), "The message");
            for (lumo::UINT id : { 33u, 34u }) {
                if (dialog->GetControl(id))
                    seen.push_back(TitleOf(dialog, id));
            }
            // A one-button box has OK centred at x 190. A two-button box has OK at 120 and Cancel
            // at 260, all at y 175.
            const std::string pressed = c.pressed;
            // "outside" posts WM_CLOSE with the case's wParam; both such cases, with wParam 0 or
            // 2, must come back as Cancel.
            if (pressed == "outside")
                lumo::PostMessageW(box, lumo::WM_CLOSE, c.closeParam, 0);
            else if (c.style == kMessageBoxOk)
                ClickAt(box, 190, 175);
            else
                ClickAt(box, pressed == "ok" ? 120 : 260, 175);
        });
        EXPECT_EQ(ShowMessageBox("The message", nullptr, "The title", c.style), c.want);
        EXPECT_EQ(seen, c.buttons);
        // The box must be gone once the call returns.
        EXPECT_EQ(FindPopup(CUIMessageBox::kWindowTitle), nullptr);
    }
}

TEST_F(DialogsTest, ASecondWaitBoxReplacesTheFirst)
{
    Open();
    size_t boxesWhileSecondShown = 0;
    // This step runs inside the first ShowWaitBox. It queues a second step, then opens a second
    // wait box, and that second step counts the wait windows and closes the box.
    m_driver->Post([&] {
        EXPECT_TRUE(m_dlg->IsWaitBoxOpen());
        m_driver->Post([&] {
            // Exactly one wait window while the second box is shown shows that the second replaced
            // the first.
            boxesWhileSecondShown = lumo::FindThreadWindows("LumoClient", WaitDlg::kWindowTitle).size();
            // The worker's close after its task.
            m_dlg->CloseWaitBox();
        }, 6);
        m_dlg->ShowWaitBox();
    });
    // This outer call returns only after the nested CloseWaitBox. After that, no box is open and
    // none can be found.
    m_dlg->ShowWaitBox();
    EXPECT_EQ(boxesWhileSecondShown, 1u);
    EXPECT_FALSE(m_dlg->IsWaitBoxOpen());
    EXPECT_EQ(FindPopup(WaitDlg::kWindowTitle), nullptr);
}

TEST_F(DialogsTest, ClosePromptShowsAndStoresTheChoice)
{
    struct Case {
        const char* stored;
        bool quitChecked;
        const char* action; // "ok", "hide then ok", "outside"
        int want;
    } cases[] = {
        { "2", true, "ok", 2 },
        { "0", false, "ok", 1 },
        { "1", false, "quit then ok", 2 },
        { "2", true, "hide then ok", 1 },
        // Closed without OK: nothing is written.
        { "0", false, "outside", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " from " + c.stored);
        // The stored exit mode decides which radio button starts checked: per the cases, "2"
        // checks quit, while "0" and "1" do not.
        WriteSetting(kSettingExitMode, c.stored);
        // Starts opposite to the expected value, so a step that never runs fails the check.
        bool quitChecked = !c.quitChecked;
        m_driver->Post([&] {
            const lumo::HWND prompt = FindPopup(CloseWindowTipDlg::kWindowTitle);
            ASSERT_NE(prompt, nullptr);
            // Control 32 is the quit radio button.
            auto* quit = dynamic_cast<lumo::CRadioButton*>(DialogOf(prompt)->GetControl(32));
            ASSERT_NE(quit, nullptr);
            quitChecked = quit->GetCheck();
            const std::string action = c.action;
            if (action == "outside") {
                lumo::PostMessageW(prompt, lumo::WM_CLOSE, 0, 0);
                return;
            }
            // A click at (40,110) picks quit and one at (40,75) picks hide; (290,165) is the OK
            // button.
            if (action == "quit then ok")
                ClickAt(prompt, 40, 110);
            else if (action == "hide then ok")
                ClickAt(prompt, 40, 75);
            ClickAt(prompt, 290, 165);
        });
        CloseWindowTipDlg prompt;
        prompt.Run(nullptr, true);
        EXPECT_EQ(quitChecked, c.quitChecked);
        // OK stores 2 for quit and 1 for hide. A close from outside writes nothing, so a stored
        // "0" reads back as 0.
        EXPECT_EQ(ReadSetting(kSettingExitMode), c.want);
    }
}

} // namespace clavora::test
