/*
 * Checks the folder and path helpers: making folder trees, the data folder named after the device,
 * the home folder taken from HOME or the password database, and the modes of data folders.
 * ScopedEnv sets or unsets one environment variable for its scope, so each test sees exactly the
 * variables it sets.
 */
#include "platform/Paths.h"

#include "lumoui/Manager.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include "platform/Autostart.h"
#include "platform/Settings.h"

#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace clavora;
using clavora::test::ScopedEnv;
using clavora::test::TempDir;

TEST(CreateFolderTree, CreatesEveryMissingLevel)
{
    TempDir dir;
    const std::string deep = dir.File("a/b/c");
    EXPECT_TRUE(CreateFolderTree(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(CreateFolderTree(deep)); // already there
    // A trailing slash is accepted and makes the same folder.
    EXPECT_TRUE(CreateFolderTree(dir.File("a/b/d/")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("a/b/d")));
    EXPECT_FALSE(CreateFolderTree(""));
}

TEST(CreateFolderTree, FailsWhereAFileIsInTheWay)
{
    TempDir dir;
    dir.Write("file", "x");
    EXPECT_FALSE(CreateFolderTree(dir.File("file")));
    // Both the file itself and a path below it fail, since neither can become a folder.
    EXPECT_FALSE(CreateFolderTree(dir.File("file/sub")));
}

TEST(DataFolder, IsNamedAfterTheDevice)
{
    ScopedEnv data("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(GetDataFolder(), "/data/home/Clavora Files/");
    lumo::Manager::SetDeviceName("K");
    EXPECT_EQ(GetDataFolder(), "/data/home/K Files/");
    // Restores the device name so later tests see the default "Clavora Files".
    lumo::Manager::SetDeviceName("Clavora");
    // With XDG_DATA_HOME unset, the data folder falls back to HOME plus "/.local/share/".
    ScopedEnv unset("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(GetDataFolder(), "/home/u/.local/share/Clavora Files/");
}

TEST(HomeFolder, WithoutHomeTheFoldersComeFromThePasswordDatabase)
{
    ScopedEnv home("HOME", std::nullopt);
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const std::string own = entry->pw_dir;
    EXPECT_EQ(GetHomeFolder(), own);
    EXPECT_EQ(GetDataFolder(), own + "/.local/share/Clavora Files/");
    EXPECT_EQ(GetSettingsPath(), own + "/.config/Clavora/settings.ini");
    EXPECT_EQ(Autostart("Clavora", "/opt/clavora/").GetFilePath(), own + "/.config/autostart/Clavora.desktop");
    // A relative HOME is ignored, so the password database answers again.
    ScopedEnv relative("HOME", "somewhere"); // not absolute: the database again
    EXPECT_EQ(GetHomeFolder(), own);
}

TEST(DataFolder, IsCreatedForTheUserAloneAndAnOpenOneIsClosed)
{
    TempDir dir;
    ScopedEnv data("XDG_DATA_HOME", dir.File("share"));
    // Returns 0 when stat fails, so a missing folder fails the comparison; the 07777 mask keeps
    // the setuid, setgid and sticky bits in view too.
    const auto mode = [](const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    const std::string folder = GetDataFolder();
    ASSERT_TRUE(CreateDataFolder("db"));
    EXPECT_EQ(mode(folder), 0700u);
    EXPECT_EQ(mode(folder + "db"), 0700u);
    // Loosened modes on both levels must be tightened back to 0700 by the next call.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod((folder + "db").c_str(), 0777), 0);
    ASSERT_TRUE(CreateDataFolder("db"));
    EXPECT_EQ(mode(folder), 0700u);
    EXPECT_EQ(mode(folder + "db"), 0700u);
    // A file standing where the folder should be makes the call fail.
    dir.Write("share/Clavora Files/file", "x");
    EXPECT_FALSE(CreateDataFolder("file"));
}
