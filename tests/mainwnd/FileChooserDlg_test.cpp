/*
 * Runs the program's file chooser dialog headless and feeds it keys, typed text and clicks at
 * fixed client coordinates. It then checks the rows, the folder label, the name field and the
 * FileChoice that comes back. Run queues the steps and blocks in the dialog's loop. PostSteps
 * posts one step at a time, and each step posts the next, so every step sees the dialog after the
 * one before it was handled. SetUp fills a files folder with two profiles, a text file and a
 * subfolder holding one more profile.
 */
#include "MainWndRig.h"

#include "lumoui/DListBox.h"
#include "lumoui/Headless.h"
#include "lumoui/MEdit.h"
#include "lumoui/WindowApi.h"
#include "mainwnd/CUIMessageBox.h"
#include "mainwnd/FileChooser.h"
#include "mainwnd/FileChooserDlg.h"

#include <filesystem>
#include <functional>

namespace clavora::test {

namespace {

namespace fs = std::filesystem;
using lumo::UINT;

// Row centres and buttons of the dialog, in its client coordinates.
constexpr int kRowX = 200;
constexpr int RowY(int row)
{
    // The list starts at y 81 and rows are 32 high, and 16 reaches a row's middle: row 0 is at y
    // 97, row 3 at y 193.
    return 81 + 16 + 32 * row;
}
// The x of the OK button; Cancel sits at x 560 on the same y, as the cancel test clicks it.
constexpr int kOkX = 445;
constexpr int kButtonY = 455;
// A point inside the name field, clicked to move focus there.
constexpr int kNameX = 300;
constexpr int kNameY = 413;

FileChooserRequest Request(FileChooserRequest::Kind kind, const std::string& folder)
{
    FileChooserRequest request;
    request.kind = kind;
    request.title = "Choose";
    request.filters = { { "Profile (*.xml)", { "*.xml" } } };
    // Only a save request offers a name; an open request leaves it empty.
    request.suggestedName = kind == FileChooserRequest::Kind::Save ? "Profile 1.xml" : "";
    request.folder = folder;
    return request;
}

} // namespace

class FileChooserDlgTest : public MainWndTest {
protected:
    void SetUp() override
    {
        MainWndTest::SetUp();
        // The subfolder is made before sub/inner.xml is written into it.
        fs::create_directories(m_files / "sub");
        for (const char* name : { "b.xml", "a.xml", "notes.txt", "sub/inner.xml" })
            m_dir.Write("files/" + std::string(name), "<profile/>");
    }

    // Found by title, so this is null when no chooser is open.
    static lumo::HWND Dialog() { return FindPopup(FileChooserDlg::kWindowTitle); }
    static lumo::MDialog* DialogObject()
    {
        return dynamic_cast<lumo::MDialog*>(
            reinterpret_cast<lumo::MWindow*>(lumo::GetWindowLongPtrW(Dialog(), lumo::GWLP_USERDATA)));
    }
    static lumo::DListBox* Rows()
    {
        return dynamic_cast<lumo::DListBox*>(DialogObject()->GetControl(FileChooserDlg::kRowsId));
    }
    static lumo::MEdit* Name()
    {
        return dynamic_cast<lumo::MEdit*>(DialogObject()->GetControl(FileChooserDlg::kNameId));
    }
    static std::string FolderShown()
    {
        auto* label
            = dynamic_cast<lumo::MControlFont*>(DialogObject()->GetControl(FileChooserDlg::kFolderId));
        return label ? label->GetTitle() : "<none>";
    }
    static std::vector<std::string> RowTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; Rows() && i < Rows()->GetItemCount(); ++i)
            texts.push_back(Rows()->GetItemText(i));
        return texts;
    }
    // A key, handled before the call returns. A key that ends the dialog is left to the
    // dialog's own loop (EndingKey), which has to see the end.
    static void Key(UINT vk)
    {
        EndingKey(vk);
        Pump();
    }
    static void EndingKey(UINT vk)
    {
        lumo::headless::KeyDown(vk);
        lumo::headless::KeyUp(vk);
    }
    // A click on a row, handled before the call returns.
    void ClickRow(int row)
    {
        ClickAt(Dialog(), kRowX, RowY(row));
        Pump();
    }

    // Runs the dialog; `steps` run one after another inside its loop.
    FileChoice Run(FileChooserRequest request, std::vector<std::function<void()>> steps)
    {
        // Posted before the dialog exists, so the first step runs once the dialog's loop is
        // pumping.
        PostSteps(std::move(steps), 0);
        FileChooserDlg dialog(std::move(request));
        return dialog.Run(nullptr);
    }
    void PostSteps(std::vector<std::function<void()>> steps, size_t next)
    {
        if (next >= steps.size())
            return;
        // Steps are captured by value, so each posted call carries its own copy of the list after
        // Run's copy is gone.
        m_driver->Post([this, steps, next] {
            ASSERT_NE(Dialog(), nullptr);
            // Each step first gives the dialog focus so that keys and typed text reach it.
            lumo::headless::Focus(Dialog(), true);
            steps[next]();
            // The next step is posted only after this one has run, which keeps the steps in order.
            PostSteps(steps, next + 1);
        });
    }

    // The canonical form, to match the folder the dialog shows and the paths it returns.
    std::string Folder() const { return fs::canonical(m_files).string(); }

    fs::path m_files = m_dir.Path() / "files";
};

TEST_F(FileChooserDlgTest, SavingStartsInTheNameFieldWithTheOfferedName)
{
    std::vector<std::string> rows;
    std::string shownFolder;
    const FileChoice choice = Run(Request(FileChooserRequest::Kind::Save, m_files.string()),
        { [&] {
             rows = RowTexts();
             shownFolder = FolderShown();
             ASSERT_TRUE(Name()->IsEditing());
             EXPECT_EQ(Name()->GetEditText(), "Profile 1.xml");
             lumo::headless::Text("Gaming");
             Pump();
         },
            [&] { EndingKey(lumo::VK_RETURN); } });
    // Rows are the parent, then folders with a slash, then only the files the *.xml filter passes,
    // a before b; notes.txt is left out.
    EXPECT_EQ(rows, (std::vector<std::string> { "..", "sub/", "a.xml", "b.xml" }));
    EXPECT_EQ(shownFolder, Folder());
    // The typed text replaces the selected offered name, and Enter on "Gaming" returns it in the
    // shown folder with .xml added.
    EXPECT_EQ(choice.path, Folder() + "/Gaming.xml");
}

TEST_F(FileChooserDlgTest, KeysMoveThroughTheRowsAndFolders)
{
    std::vector<std::string> trail;
    // Records the last part of the shown folder and the selected row, for example "sub:1".
    const auto note = [&] {
        trail.push_back(
            fs::path(FolderShown()).filename().string() + ":" + std::to_string(Rows()->GetCurSel()));
    };
    const FileChoice choice = Run(Request(FileChooserRequest::Kind::Open, m_files.string()), { [&] {
        note(); // the first row to start with
        Key(lumo::VK_DOWN);
        Key(lumo::VK_RETURN); // into sub
        note();
        Key(lumo::VK_END);
        note();
        EXPECT_EQ(Name()->GetTitle(), "inner.xml");
        Key(lumo::VK_BACK); // up again
        note();
        Key(lumo::VK_NEXT);
        note();
        Key(lumo::VK_UP);
        note();
        EXPECT_EQ(Name()->GetTitle(), "a.xml");
        Key(lumo::VK_HOME);
        note();
        Key(lumo::VK_TAB);
        EXPECT_TRUE(Name()->IsEditing());
        Key(lumo::VK_TAB);
        EXPECT_FALSE(Name()->IsEditing());
        // Two Downs from row 0 reach row 2, a.xml, and Return chooses it, which ends the dialog.
        Key(lumo::VK_DOWN);
        Key(lumo::VK_DOWN);
        EndingKey(lumo::VK_RETURN); // a.xml
    } });
    // Down then Return enters sub. End selects inner.xml at row 1. Backspace goes back to files at
    // row 0. Page Down reaches the last row, 3. Up gives 2, and Home gives 0 again.
    EXPECT_EQ(trail,
        (std::vector<std::string> {
            "files:0", "sub:0", "sub:1", "files:0", "files:3", "files:2", "files:0" }));
    EXPECT_EQ(choice.path, Folder() + "/a.xml");
}

TEST_F(FileChooserDlgTest, EscapeAndCancelChooseNothing)
{
    // Escape in the row list, Escape in a save dialog's name field, and the Cancel button at x 560
    // each return no choice.
    EXPECT_FALSE(Run(Request(FileChooserRequest::Kind::Open, m_files.string()), { [] {
        EndingKey(lumo::VK_ESCAPE);
    } }).IsChosen());
    EXPECT_FALSE(Run(Request(FileChooserRequest::Kind::Save, m_files.string()), { [] {
        EndingKey(lumo::VK_ESCAPE);
    } }).IsChosen())
        << "Escape in the name field cancels too";
    EXPECT_FALSE(Run(Request(FileChooserRequest::Kind::Open, m_files.string()), { [this] {
        ClickAt(Dialog(), 560, kButtonY);
    } }).IsChosen());
    // No chooser window may outlive its Run.
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(FileChooserDlgTest, ClicksSelectAndDoubleClicksOpen)
{
    std::vector<std::string> rows;
    const FileChoice choice = Run(Request(FileChooserRequest::Kind::Open, m_files.string()), { [&] {
        // A click selects a row and puts a file's name into the name field; two clicks on row 1
        // open sub, as a double click.
        ClickRow(3);
        EXPECT_EQ(Name()->GetTitle(), "b.xml");
        ClickRow(1);
        ClickRow(1); // into sub
        rows = RowTexts();
        // In sub, row 1 is inner.xml, and the OK click then chooses it.
        ClickRow(1);
        ClickAt(Dialog(), kOkX, kButtonY);
    } });
    EXPECT_EQ(rows, (std::vector<std::string> { "..", "inner.xml" }));
    EXPECT_EQ(choice.path, Folder() + "/sub/inner.xml");
}

TEST_F(FileChooserDlgTest, ReplacingAFileIsAskedFirst)
{
    bool asked = false;
    const FileChoice choice = Run(Request(FileChooserRequest::Kind::Save, m_files.string()), { [&] {
        ClickRow(2); // a.xml
        EXPECT_EQ(Name()->GetTitle(), "a.xml");
        // Posted before OK is clicked, so it runs inside the loop of the replace question. It
        // answers Cancel, which must leave the chooser open. It then queues a step that clicks OK
        // again and answers the second question with OK.
        m_driver->Post([&] {
            const lumo::HWND box = FindPopup(CUIMessageBox::kWindowTitle);
            ASSERT_NE(box, nullptr);
            asked = true;
            ClickAt(box, 260, 175); // cancel: back to the chooser
            m_driver->Post([&] {
                EXPECT_NE(Dialog(), nullptr);
                m_driver->Post([&] { ClickAt(FindPopup(CUIMessageBox::kWindowTitle), 120, 175); });
                ClickAt(Dialog(), kOkX, kButtonY);
            });
        });
        // This click raises the first replace question, which the steps above answer.
        ClickAt(Dialog(), kOkX, kButtonY);
    } });
    EXPECT_TRUE(asked);
    EXPECT_EQ(choice.path, Folder() + "/a.xml");
}

TEST_F(FileChooserDlgTest, TheChooserRemembersTheLastFolder)
{
    // No desktop portal answers here, so the program's own chooser is shown.
    FileChooser chooser("unix:path=/nonexistent/bus");
    // HOME points at the files folder, where a save request with no folder starts.
    ScopedEnv home("HOME", m_files.string());
    std::string firstFolder;
    m_driver->Post([&] {
        firstFolder = FolderShown();
        lumo::headless::Text("sub"); // over the offered name, which starts selected
        Pump();
        Key(lumo::VK_RETURN); // a folder's name opens it
        // The click moves focus to the name field, and Backspaces from the end clear what is left
        // of the name before x is typed.
        ClickAt(Dialog(), kNameX, kNameY);
        Pump();
        Key(lumo::VK_END);
        for (int i = 0; i < 20; ++i)
            Key(lumo::VK_BACK);
        lumo::headless::Text("x");
        Pump();
        EndingKey(lumo::VK_RETURN);
    });
    // Choose blocks while the chooser runs. The step above ends it with Enter on "x", which is
    // saved as x.xml in sub.
    FileChoice choice = chooser.Choose(nullptr, Request(FileChooserRequest::Kind::Save, ""));
    EXPECT_EQ(firstFolder, Folder()) << "the home folder first";
    EXPECT_EQ(choice.path, Folder() + "/sub/x.xml");

    std::string secondFolder;
    m_driver->Post([&] {
        secondFolder = FolderShown();
        EndingKey(lumo::VK_ESCAPE);
    });
    // The same chooser, asked again with no folder, must open in sub, the folder of the last
    // choice, even for an open request.
    choice = chooser.Choose(nullptr, Request(FileChooserRequest::Kind::Open, ""));
    EXPECT_FALSE(choice.IsChosen());
    EXPECT_EQ(secondFolder, Folder() + "/sub");
}

} // namespace clavora::test
