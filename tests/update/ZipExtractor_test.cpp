// Unpacking update archives: what a good archive gives, and every kind of hostile or damaged
// archive refused with the target folder left exactly as it was.

#include "ZipBuilder.h"

#include "support/TempDir.h"
#include "update/ZipExtractor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace clavora::test {

namespace {

namespace fs = std::filesystem;

// Every path below `folder`, relative, folders with a trailing '/'.
std::set<std::string> Tree(const fs::path& folder)
{
    std::set<std::string> paths;
    // The folder must exist, and SetUp creates it. Symlinked folders get no '/', so a link left
    // behind shows up distinct from a real folder.
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        std::string path = fs::relative(item.path(), folder).string();
        if (item.is_directory() && !item.is_symlink())
            path += '/';
        paths.insert(path);
    }
    return paths;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    // lstat reports a link itself rather than its target; 0 means no such path.
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

class ZipExtractorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // kept.txt sits in the target before every test, so each test can show that extraction
        // leaves unrelated files alone.
        fs::create_directories(m_target);
        m_dir.Write("temp/kept.txt", "kept");
    }

    ExtractResult Extract(const std::vector<ZipEntry>& entries, const ExtractLimits& limits = {})
    {
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a helper that returns a
        // value; a failed write is reported, and extraction still runs.
        EXPECT_TRUE(WriteZip(m_archive, entries));
        return ExtractArchive(m_archive, m_target.string(), limits);
    }
    ExtractResult ExtractBytes(const std::string& bytes)
    {
        m_dir.Write("archive.zip", bytes);
        return ExtractArchive(m_archive, m_target.string());
    }

    TempDir m_dir;
    // Declared after m_dir because it is built from m_dir.Path().
    fs::path m_target = m_dir.Path() / "temp";
    std::string m_archive = m_dir.File("archive.zip");
};

TEST_F(ZipExtractorTest, GoodArchiveUnpacksFoldersFilesAndModes)
{
    // An old "tool" file and "data" folder already exist: the expected tree shows the tool
    // overwritten and data/old.bin gone.
    m_dir.Write("temp/tool", "old version");
    m_dir.Write("temp/data/old.bin", "old folder");
    const std::string big(300000, 'x');
    ASSERT_EQ(Extract({
                  { "tool", "#!/bin/sh\nexit 0\n", 0104755 }, // set-id bits are dropped
                  { "data/", "", 040755 },
                  { "data/big.bin", big, 0100666 },            // nobody but the owner may write
                  { "data/deep/note.txt", "stored", 0100644, 0 },
                  { "dos.txt", "made on DOS", 0 },
              }),
        ExtractResult::Ok);
    EXPECT_EQ(Tree(m_target),
        (std::set<std::string> { "kept.txt", "tool", "data/", "data/big.bin", "data/deep/", "data/deep/note.txt", "dos.txt" }))
        << "the old folder of the same name is replaced, other files stay";
    EXPECT_EQ(ReadFileBytes((m_target / "tool").string()), "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(ReadFileBytes((m_target / "data/big.bin").string()), big);
    EXPECT_EQ(ReadFileBytes((m_target / "data/deep/note.txt").string()), "stored");
    // 0104755 comes out as 0755 with set-uid dropped, 0666 as 0644 with group and other write
    // removed, and the DOS entry with mode 0 as 0644.
    EXPECT_EQ(ModeOf((m_target / "tool").string()) & 07777, 0755u);
    EXPECT_EQ(ModeOf((m_target / "data/big.bin").string()) & 07777, 0644u);
    EXPECT_EQ(ModeOf((m_target / "dos.txt").string()) & 07777, 0644u);
}

TEST_F(ZipExtractorTest, HostileArchivesAreRefusedAndWriteNothing)
{
    // The archive is small, so only the unpacked size can trigger TooLarge.
    const std::string zeros(20 << 20, '\0'); // packs into some 20 KB
    std::vector<ZipEntry> tooMany;
    // i runs from 0 to 4096 inclusive, giving 4097 empty stored entries, more than the default
    // limits allow.
    for (int i = 0; i <= 4096; ++i)
        tooMany.push_back({ "f" + std::to_string(i), "", 0100644, 0 });
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        ExtractResult result;
    } cases[] = {
        { "absolute path", { { "ok.txt", "a" }, { "/tmp/clavora-evil", "x" } }, ExtractResult::UnsafeName },
        { "parent folder", { { "../evil", "x" } }, ExtractResult::UnsafeName },
        { "parent inside", { { "a/../../evil", "x" } }, ExtractResult::UnsafeName },
        { "backslash", { { "..\\evil", "x" } }, ExtractResult::UnsafeName },
        { "empty component", { { "a//evil", "x" } }, ExtractResult::UnsafeName },
        { "dot component", { { "./evil", "x" } }, ExtractResult::UnsafeName },
        { "control character", { { "evil\n.txt", "x" } }, ExtractResult::UnsafeName },
        { "symlink", { { "link", "/etc/passwd", 0120777 } }, ExtractResult::NotRegularFile },
        { "symlink then write through it", { { "link", "..", 0120777 }, { "link/evil", "x" } },
            ExtractResult::NotRegularFile },
        { "pipe", { { "fifo", "", 010644 } }, ExtractResult::NotRegularFile },
        { "device", { { "disk", "", 060644 } }, ExtractResult::NotRegularFile },
        { "zip bomb", { { "zeros.bin", zeros } }, ExtractResult::TooLarge },
        { "too many entries", tooMany, ExtractResult::TooManyEntries },
        { "two entries of one name", { { "twice", "a" }, { "twice", "b" } }, ExtractResult::WriteFailed },
        { "file where a folder goes", { { "a", "file" }, { "a/b", "x" } }, ExtractResult::WriteFailed },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Extract(c.entries), c.result) << c.what;
        EXPECT_EQ(Tree(m_target), std::set<std::string> { "kept.txt" }) << c.what;
        // The whole test folder is checked, so nothing may appear beside temp either, such as an
        // escaped "../evil".
        EXPECT_EQ(Tree(m_dir.Path()), (std::set<std::string> { "archive.zip", "temp/", "temp/kept.txt" })) << c.what;
    }
}

TEST_F(ZipExtractorTest, DamagedArchivesAreRefusedAndWriteNothing)
{
    const std::string good = ZipBytes({ { "a.txt", std::string(5000, 'a') }, { "b.txt", std::string(5000, 'b') } });
    ASSERT_FALSE(good.empty());
    std::string flipped = good;
    // The local header is 30 bytes plus the 5-byte name "a.txt" and no extra field, so the data
    // starts at 35 and byte 40 is five bytes into a.txt's deflate stream.
    flipped[40] = static_cast<char>(flipped[40] ^ 0x55); // inside a.txt's packed data
    // A header that claims less than the entry holds: the bytes still come out in full.
    const std::string bomb = ZipBytes({ { "zeros.bin", std::string(20 << 20, '\0') } });
    // Local offset 22 and central offset 24 hold the low half of the uncompressed size, set to 16;
    // 24 and 26 hold the high half, set to 0. The header then claims 16 bytes while the data
    // inflates to 20 MiB.
    const std::string lying = PatchHeaders(PatchHeaders(bomb, 22, 24, 16), 24, 26, 0); // 16 bytes unpacked

    // A stored entry, so patching the method leaves the data unchanged. Method 12 at local offset
    // 8 and central offset 10 is neither store nor deflate, and flag bit 0 at offsets 6 and 8
    // marks encryption.
    const std::string stored = ZipBytes({ { "a.bin", "BZh9 packed elsewhere", 0100644, 0 } });
    struct Case {
        const char* what;
        std::string bytes;
        std::set<ExtractResult> results;
    } cases[] = {
        { "unknown method", PatchHeaders(stored, 8, 10, 12), { ExtractResult::Unsupported } },
        { "encrypted", PatchHeaders(stored, 6, 8, 1), { ExtractResult::Unsupported } },
        { "not a zip", "this is no archive", { ExtractResult::CannotOpen } },
        { "empty file", "", { ExtractResult::CannotOpen } },
        { "cut short", good.substr(0, good.size() / 2), { ExtractResult::CannotOpen } },
        { "flipped data", flipped, { ExtractResult::Damaged } },
        { "lying sizes", lying, { ExtractResult::Damaged, ExtractResult::TooLarge } },
    };
    for (const Case& c : cases) {
        // Each case lists every result it accepts; "lying sizes" may be caught either by the size
        // check or as damage.
        EXPECT_THAT(c.results, testing::Contains(ExtractBytes(c.bytes))) << c.what;
        EXPECT_EQ(Tree(m_target), std::set<std::string> { "kept.txt" }) << c.what;
    }
}

TEST(ZipEntryName, OnlyPlainRelativePaths)
{
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        { "tool", true }, { "a/b/c.txt", true }, { "folder/", true }, { "..name", true }, { "a/b..", true },
        { "", false }, { "/", false }, { "/abs", false }, { "..", false }, { "../x", false }, { "a/../b", false },
        { "a/..", false }, { ".", false }, { "a/./b", false }, { "a//b", false }, { "a\\b", false },
        { "folder//", false }, { "tab\there", false }, { "del\x7f", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeEntryName(c.name, 1024), c.safe) << c.name;
    // 1025 characters against a maximum of 1024 is refused.
    EXPECT_FALSE(IsSafeEntryName(std::string(1025, 'a'), 1024));
}

} // namespace

} // namespace clavora::test
