// Handlers of the program's kind remove the control that notified them, or the page around it,
// while that control's code is still on the stack. Run under AddressSanitizer these show any
// use of the freed control.

#include "ListTest.h"

#include "lumoui/CComboBoxWnd.h"
#include "lumoui/DListBox.h"
#include "lumoui/MComboBox.h"
#include "lumoui/MEdit.h"
#include "lumoui/PaintManager.h"
#include "lumoui/WindowApi.h"

using namespace lumo;

namespace {

constexpr UINT kId = 9;

class DeferredDeletionTest : public lumotest::ListTest {
protected:
    // From now on, notification `code` of control kId removes `doomed` from the window.
    void RemoveOn(UINT code, MControl* doomed)
    {
        m_dlg->m_onNote = [this, code, doomed](const lumotest::TestDialog::Note& note) {
            if (note.id == kId && note.code == code && !m_removed) {
                m_removed = m_dlg->GetPaintManager().RemoveControl(doomed);
            }
        };
    }
    // The window goes on working after the removal, and nothing of it is left.
    void ExpectGone()
    {
        Flush();
        EXPECT_TRUE(m_removed);
        EXPECT_EQ(m_dlg->GetControl(kId), nullptr);
        EXPECT_EQ(GetThreadWindowCount(), 1) << "no popup of the removed control is left";
        Click(5, 395);
        Key(VK_TAB);
    }

    bool m_removed = false;
};

TEST_F(DeferredDeletionTest, AnEditRemovedByItsPressHandler)
{
    auto* edit = Add<MEdit>("MEdit", kId, CRect(300, 10, 500, 40));
    ASSERT_NE(edit, nullptr);
    Flush();
    RemoveOn(NOTIFY_PRESS, edit);
    Click(350, 25);
    ExpectGone();
    EXPECT_FALSE(headless::IsTextInputOn());
}

TEST_F(DeferredDeletionTest, APageRemovedByItsListsPressHandler)
{
    auto* list = CreateInPage<DListBox>("DListBox", kId, CRect(10, 10, 250, 170));
    ASSERT_NE(list, nullptr);
    list->AddString("one", 1, 0);
    list->AddString("two", 2, 0);
    Flush();
    RemoveOn(NOTIFY_PRESS, m_page);
    Click(50, 10 + DListBox::kRowHeight + 16);
    m_page = nullptr;
    ExpectGone();
}

TEST_F(DeferredDeletionTest, AComboRemovedByTheChoiceItsDropDownReports)
{
    auto* box = Add<MComboBox>("MComboBox", kId, CRect(300, 10, 500, 40));
    ASSERT_NE(box, nullptr);
    box->AddItem("first");
    box->AddItem("second");
    Flush();
    Click(350, 25);
    ASSERT_TRUE(box->IsOpen());
    HWND drop = box->GetDropDown()->GetSafeHwnd();
    RemoveOn(NOTIFY_CLICK, box);
    Click(drop, 40, 6 + CComboBoxList::kRowHeight + 15);
    EXPECT_FALSE(IsWindow(drop));
    ExpectGone();
}

// Outside any handler a removal still deletes at once.
TEST_F(DeferredDeletionTest, RemovalOutsideAHandlerIsImmediate)
{
    EXPECT_FALSE(PaintManager::InHandler());
    int before = lumotest::TestControl::s_alive;
    auto* c = Add<lumotest::TestControl>("CTestControl", kId, CRect(0, 0, 10, 10));
    ASSERT_EQ(lumotest::TestControl::s_alive, before + 1);
    ASSERT_TRUE(m_dlg->GetPaintManager().RemoveControl(c));
    EXPECT_EQ(lumotest::TestControl::s_alive, before);
}

} // namespace
