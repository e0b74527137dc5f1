/*
 * Tests the hicolor icon helpers. FindHicolorIconFiles returns only PNG files in square size
 * folders, ordered by size. IsHicolorIconInstalled accepts any size folder, scalable included, in
 * any of the given data folders. XdgDataFolders builds its list from HOME, XDG_DATA_HOME and
 * XDG_DATA_DIRS. MakeTheme lays out theme trees in temporary folders so the lookups run against
 * known files.
 */
#include "platform/ThemeIcon.h"

#include "ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace clavora {
namespace {

// A folder holding icons/hicolor/<size>/apps/<file> for each (size folder, file name).
void MakeTheme(const test::TempDir& dir, const std::vector<std::pair<std::string, std::string>>& files)
{
    // Only the paths matter; the file contents are never read by the lookup.
    for (const auto& [size, file] : files)
        dir.Write("icons/hicolor/" + size + "/apps/" + file, "png");
}

TEST(ThemeIcon, FindsSquareSizesOfTheNamedIconSmallestFirst)
{
    test::TempDir dir;
    MakeTheme(dir,
        { { "48x48", "clavora.png" }, { "16x16", "clavora.png" }, { "22x22", "clavora.png" },
            { "scalable", "clavora.png" }, { "32x16", "clavora.png" }, { "24x24", "other.png" },
            { "x", "clavora.png" }, { "32x32", "clavora.svg" } });
    // A folder where a file should be is no icon.
    std::filesystem::create_directories(dir.Path() / "icons/hicolor/64x64/apps/clavora.png");

    const std::string base = dir.Path().string() + "/";
    // Sorted numerically: 16, 22, 48. Left out: scalable, non-square 32x16, "x", the .svg,
    // other.png and the 64x64 entry that is a folder.
    EXPECT_EQ(FindHicolorIconFiles(dir.Path().string(), "clavora"),
        (std::vector<std::string> { base + "icons/hicolor/16x16/apps/clavora.png",
            base + "icons/hicolor/22x22/apps/clavora.png", base + "icons/hicolor/48x48/apps/clavora.png" }));
    EXPECT_TRUE(FindHicolorIconFiles(dir.Path().string(), "missing").empty());
    // A base folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(FindHicolorIconFiles(dir.File("nowhere"), "clavora").empty());
}

TEST(ThemeIcon, InstalledWhenAnyDataFolderHoldsItInAnySize)
{
    test::TempDir empty;
    test::TempDir scalableOnly;
    MakeTheme(scalableOnly, { { "scalable", "clavora.png" } });
    test::TempDir other;
    MakeTheme(other, { { "22x22", "other.png" } });

    EXPECT_FALSE(IsHicolorIconInstalled("clavora", {}));
    EXPECT_FALSE(IsHicolorIconInstalled("clavora", { empty.Path().string(), other.Path().string() }));
    // scalable counts here, although FindHicolorIconFiles skips it.
    EXPECT_TRUE(IsHicolorIconInstalled("clavora", { empty.Path().string(), scalableOnly.Path().string() }));
}

// nullopt means the variable is unset, not set to an empty value.
struct DataFoldersCase {
    std::optional<std::string> dataHome;
    std::optional<std::string> dataDirs;
    std::vector<std::string> expected;
};

TEST(ThemeIcon, DataFoldersFollowTheXdgVariables)
{
    // Unset or relative XDG_DATA_HOME falls back to HOME/.local/share. Empty XDG_DATA_DIRS falls
    // back to /usr/local/share and /usr/share. Relative and empty entries are dropped, and each
    // result ends in exactly one slash.
    const std::vector<DataFoldersCase> cases = {
        { std::nullopt, std::nullopt, { "/home/u/.local/share/", "/usr/local/share/", "/usr/share/" } },
        { "/x/data", "/a:/b/", { "/x/data/", "/a/", "/b/" } },
        { "relative", "", { "/home/u/.local/share/", "/usr/local/share/", "/usr/share/" } },
        { "/x", "rel::/c", { "/x/", "/c/" } },
    };
    // A fixed HOME makes the fallback folder predictable.
    test::ScopedEnv home("HOME", "/home/u");
    for (const DataFoldersCase& c : cases) {
        // Both variables are set each round and restored when the round ends.
        test::ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        test::ScopedEnv dataDirs("XDG_DATA_DIRS", c.dataDirs);
        EXPECT_EQ(XdgDataFolders(), c.expected)
            << c.dataHome.value_or("-") << " " << c.dataDirs.value_or("-");
    }
}

} // namespace
} // namespace clavora
