/*
 * Checks the model behind the file chooser without any window. It covers the rows a folder yields,
 * and how activating a row or accepting a typed name turns into a folder change, a chosen path, a
 * replace question or a refusal. It also covers how filters match. SetUp builds a temporary folder
 * with folders in both letter cases, a hidden folder and file, a FIFO named like a profile and a
 * symlink to a folder. It also makes one saving model and one opening model, and each test opens a
 * folder first because the verdicts depend on it.
 */
#include "mainwnd/FileChooserModel.h"

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace clavora::test {
namespace {

namespace fs = std::filesystem;
using Entry = FileChooserModel::Entry;
using Verdict = FileChooserModel::Verdict;

// Both models get the same *.xml filter and offered name; only the kind differs.
FileChooserRequest Request(FileChooserRequest::Kind kind)
{
    FileChooserRequest request;
    request.kind = kind;
    request.filters = { { "Profile (*.xml)", { "*.xml" } } };
    request.suggestedName = "Profile 1.xml";
    return request;
}

class FileChooserModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_dir.Path() / "b" / "inner");
        fs::create_directories(m_dir.Path() / "A");
        fs::create_directories(m_dir.Path() / ".hidden");
        for (const char* name : { "y.xml", "x.XML", "z.txt", ".h.xml", "b/inner.xml" })
            m_dir.Write(name, "<profile/>");
        // A FIFO with a .xml name, which is neither a regular file nor a folder.
        mkfifo(m_dir.File("pipe.xml").c_str(), 0600);
        // A symlink to A, which is expected to be listed as a folder.
        fs::create_directory_symlink(m_dir.Path() / "A", m_dir.Path() / "link");
    }
    std::string Folder() const { return fs::canonical(m_dir.Path()).string(); }

    TempDir m_dir;
    FileChooserModel save { Request(FileChooserRequest::Kind::Save) };
    FileChooserModel open { Request(FileChooserRequest::Kind::Open) };
};

TEST_F(FileChooserModelTest, AFolderShowsItsFoldersThenTheFilesOfTheFilter)
{
    // The path goes into b and back out, and the model must show the canonical folder.
    ASSERT_TRUE(open.OpenFolder(m_dir.Path().string() + "/b/.."));
    EXPECT_EQ(open.Folder(), Folder());
    // The parent comes first, then the folders, with the link among them, then the files. x.XML
    // passes the filter despite its upper case, while hidden entries, z.txt and the FIFO are left
    // out.
    const std::vector<Entry> expected { { "..", true }, { "A", true }, { "b", true }, { "link", true },
        { "x.XML", false }, { "y.xml", false } };
    EXPECT_EQ(open.Entries(), expected);
    // Folder rows get a trailing slash; the parent row and file rows do not.
    EXPECT_EQ(FileChooserModel::RowText(expected[1]), "A/");
    EXPECT_EQ(FileChooserModel::RowText(expected[0]), "..");
    EXPECT_EQ(FileChooserModel::RowText(expected[4]), "x.XML");

    // A file or a missing path is refused and does not change the shown folder.
    EXPECT_FALSE(open.OpenFolder(m_dir.File("y.xml")));
    EXPECT_FALSE(open.OpenFolder(m_dir.File("missing")));
    EXPECT_EQ(open.Folder(), Folder()) << "a folder that cannot be shown changes nothing";

    // At the root there is no parent row, and OpenParent fails.
    ASSERT_TRUE(open.OpenFolder("/"));
    EXPECT_TRUE(open.Entries().empty() || open.Entries()[0].name != "..") << "the top has no parent row";
    EXPECT_FALSE(open.OpenParent());
}

TEST_F(FileChooserModelTest, RowsOpenFoldersAndTakeFiles)
{
    ASSERT_TRUE(open.OpenFolder(m_dir.Path().string()));
    std::string path;
    // Row 2 is b, after .. and A.
    EXPECT_EQ(open.Activate(2, path), Verdict::OpenedFolder); // b
    EXPECT_EQ(open.Folder(), Folder() + "/b");
    EXPECT_EQ(
        open.Entries(), (std::vector<Entry> { { "..", true }, { "inner", true }, { "inner.xml", false } }));
    // In b, row 2 is inner.xml, a file, so the verdict is Chosen with its full path.
    EXPECT_EQ(open.Activate(2, path), Verdict::Chosen);
    EXPECT_EQ(path, Folder() + "/b/inner.xml");
    EXPECT_EQ(open.Activate(0, path), Verdict::OpenedFolder);
    EXPECT_EQ(open.Folder(), Folder());
    // An index past the last row is refused.
    EXPECT_EQ(open.Activate(99, path), Verdict::Refused);
}

TEST_F(FileChooserModelTest, SavingAddsTheExtensionAndAsksBeforeReplacing)
{
    ASSERT_TRUE(save.OpenFolder(m_dir.Path().string()));
    // HOME is set to b so that "~/new" lands in b.
    ScopedEnv home("HOME", Folder() + "/b");
    // Names are trimmed, and .xml is added unless the name already ends in it in any letter case:
    // "Gaming.old" becomes Gaming.old.xml, while "Gaming.XML" stays as it is. An existing file
    // asks before replacing. Relative names resolve from the folder, ~ from HOME, and absolute
    // paths are taken as given. A missing folder, the FIFO and blank names are refused, leaving
    // the path empty.
    const struct Case {
        std::string name;
        Verdict verdict;
        std::string path;
    } cases[] {
        { "Gaming", Verdict::Chosen, Folder() + "/Gaming.xml" },
        { "  Gaming.old  ", Verdict::Chosen, Folder() + "/Gaming.old.xml" },
        { "Gaming.XML", Verdict::Chosen, Folder() + "/Gaming.XML" },
        { "y.xml", Verdict::ConfirmReplace, Folder() + "/y.xml" },
        { "y", Verdict::ConfirmReplace, Folder() + "/y.xml" },
        { "b/new", Verdict::Chosen, Folder() + "/b/new.xml" },
        { "~/new", Verdict::Chosen, Folder() + "/b/new.xml" },
        { Folder() + "/A/abs.xml", Verdict::Chosen, Folder() + "/A/abs.xml" },
        { "missing/x", Verdict::Refused, "" },
        { "pipe.xml", Verdict::Refused, "" },
        { "", Verdict::Refused, "" },
        { "   ", Verdict::Refused, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path;
        EXPECT_EQ(save.Accept(c.name, path), c.verdict);
        EXPECT_EQ(path, c.path);
    }
    std::string path;
    // A folder name, or "..", opens that folder instead of choosing anything.
    EXPECT_EQ(save.Accept("A", path), Verdict::OpenedFolder);
    EXPECT_EQ(save.Folder(), Folder() + "/A");
    EXPECT_EQ(save.Accept("..", path), Verdict::OpenedFolder);
    EXPECT_EQ(save.Folder(), Folder());
}

TEST_F(FileChooserModelTest, OpeningNeedsAnExistingFile)
{
    ASSERT_TRUE(open.OpenFolder(m_dir.Path().string()));
    std::string path;
    EXPECT_EQ(open.Accept("y.xml", path), Verdict::Chosen);
    EXPECT_EQ(path, Folder() + "/y.xml");
    path.clear();
    EXPECT_EQ(open.Accept("z.txt", path), Verdict::Chosen) << "a typed name need not pass the filter";
    path.clear();
    // Opening adds no extension, so "y" is refused, as are the FIFO and a missing file; each
    // refusal leaves the path untouched.
    EXPECT_EQ(open.Accept("y", path), Verdict::Refused);
    EXPECT_EQ(open.Accept("pipe.xml", path), Verdict::Refused);
    EXPECT_EQ(open.Accept("missing.xml", path), Verdict::Refused);
    EXPECT_TRUE(path.empty());
}

TEST_F(FileChooserModelTest, FiltersMatchPatternsInAnyLetterCase)
{
    const FileFilter xml { "x", { "*.xml" } };
    // Matching ignores letter case but covers the whole name, so a.xml.bak fails; a filter with no
    // patterns matches any name.
    EXPECT_TRUE(FileChooserModel::Matches("a.xml", xml));
    EXPECT_TRUE(FileChooserModel::Matches("A.XmL", xml));
    EXPECT_FALSE(FileChooserModel::Matches("a.xml.bak", xml));
    EXPECT_TRUE(FileChooserModel::Matches("anything", FileFilter { "all", {} }));
}

TEST_F(FileChooserModelTest, AHugeFolderShowsItsFirstEntries)
{
    const fs::path big = m_dir.Path() / "big";
    fs::create_directory(big);
    // Twenty more files than the cap are made; only kMaxEntries of them are listed, plus the
    // parent row.
    for (size_t i = 0; i < FileChooserModel::kMaxEntries + 20; ++i)
        m_dir.Write("big/f" + std::to_string(i) + ".xml", "");
    ASSERT_TRUE(open.OpenFolder(big.string()));
    EXPECT_EQ(open.Entries().size(), FileChooserModel::kMaxEntries + 1);
}

} // namespace
} // namespace clavora::test
