/*
 * Tests the settings functions against a temporary XDG_CONFIG_HOME, so the settings file lives at
 * <dir>/Clavora/settings.ini for each fixture test. The tests cover the first read creating the
 * file, writes keeping unrelated content, how stored values are parsed, broken or unreadable files
 * being left alone, one file per device name, the fallback to HOME/.config, and the mapping of
 * locale names to 1033 or 2052.
 */
#include "platform/Settings.h"

#include "lumoui/Manager.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

using namespace clavora;
using clavora::test::ReadFileBytes;
using clavora::test::ScopedEnv;
using clavora::test::TempDir;

namespace {

class SettingsFile : public ::testing::Test {
protected:
    std::string Path() const { return m_dir.File("Clavora/settings.ini"); }

    TempDir m_dir;
    // Declared after m_dir so its initializer can use the folder's path; it is destroyed first,
    // restoring the variable before the folder goes.
    ScopedEnv m_config { "XDG_CONFIG_HOME", m_dir.Path().string() };
};

TEST_F(SettingsFile, FirstReadCreatesAnEmptyFileAndReadsZero)
{
    EXPECT_EQ(GetSettingsPath(), Path());
    // The first read creates the file and gives 0, which signals a first run.
    EXPECT_EQ(ReadLanguageSetting(), 0);
    EXPECT_TRUE(std::filesystem::exists(Path()));
    // The file now exists without the value: still 0, the first-run signal.
    EXPECT_EQ(ReadLanguageSetting(), 0);
    EXPECT_EQ(ReadSetting(kSettingExitMode), 0);

    WriteLanguageSetting(2052);
    WriteSetting(kSettingExitMode, "2");
    EXPECT_EQ(ReadLanguageSetting(), 2052);
    EXPECT_EQ(ReadSetting(kSettingExitMode), 2);
    EXPECT_EQ(ReadSetting(kSettingLanguage), 2052);
}

TEST_F(SettingsFile, ExitModeAloneReadsZeroWithoutCreatingAnything)
{
    // Reading the exit mode alone does not create the file; the test expects ReadFileBytes to give
    // an empty string for it.
    EXPECT_EQ(ReadSetting(kSettingExitMode), 0);
    EXPECT_EQ(ReadFileBytes(Path()), "");
}

TEST_F(SettingsFile, WritesKeepOtherValuesAndCommentsAndLeaveNoTemporaryFiles)
{
    m_dir.Write("Clavora/settings.ini", "# kept\n[settings]\nLCID=1033\n[other]\nx=1\n");
    WriteSetting(kSettingExitMode, "1");
    const std::string text = ReadFileBytes(Path());
    EXPECT_NE(text.find("# kept"), std::string::npos);
    EXPECT_NE(text.find("x=1"), std::string::npos);
    EXPECT_EQ(ReadLanguageSetting(), 1033);
    EXPECT_EQ(ReadSetting(kSettingExitMode), 1);
    // Only settings.ini may remain, so any temporary file used by the write must be gone
    // afterwards.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir.Path() / "Clavora"))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(SettingsFile, WriteCreatesAMissingFile)
{
    WriteSetting(kSettingExitMode, "2");
    EXPECT_EQ(ReadSetting(kSettingExitMode), 2);
}

TEST_F(SettingsFile, ValuesReadAsLeadingDecimalDigits)
{
    struct Case {
        const char* stored;
        int value;
    };
    // Leading spaces are skipped, a sign is allowed, parsing stops at the first non-digit ("0x10"
    // gives 0), and overflow clamps to INT_MAX or INT_MIN.
    const Case cases[] = {
        { "12", 12 }, { " 7x", 7 }, { "abc", 0 }, { "-3", -3 }, { "+5", 5 }, { "", 0 }, { "0x10", 0 },
        { "99999999999", INT_MAX }, { "-99999999999", INT_MIN }, { "1 2", 1 },
    };
    for (const Case& c : cases) {
        WriteSetting(kSettingExitMode, c.stored);
        EXPECT_EQ(ReadSetting(kSettingExitMode), c.value) << c.stored;
    }
}

TEST_F(SettingsFile, BrokenFileReadsDefaultsAndIsNotOverwritten)
{
    // An unclosed group header and a stray \x01 byte make the file unparsable. Reads then give 0
    // for the exit mode and 1033 for the language, and writes leave its bytes unchanged.
    const std::string broken = "[settings\nthis is = not a key file\n\x01";
    m_dir.Write("Clavora/settings.ini", broken);
    EXPECT_EQ(ReadSetting(kSettingExitMode), 0);
    EXPECT_EQ(ReadLanguageSetting(), 1033);
    WriteSetting(kSettingExitMode, "1");
    WriteLanguageSetting(2052);
    EXPECT_EQ(ReadFileBytes(Path()), broken);
}

TEST_F(SettingsFile, UnreadableFileReadsLanguageAs1033)
{
    // A folder where the file should be cannot be read by anyone, root included.
    std::filesystem::create_directories(Path());
    // When the path is a folder, the language reads as 1033 and the exit mode as 0, and a write
    // leaves the folder in place.
    EXPECT_EQ(ReadLanguageSetting(), 1033);
    EXPECT_EQ(ReadSetting(kSettingExitMode), 0);
    WriteSetting(kSettingExitMode, "1");
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
}

TEST_F(SettingsFile, EachDeviceNameHasItsOwnFile)
{
    WriteSetting(kSettingExitMode, "1");
    // The device name changes the settings folder; it is set back to "Clavora" so Path() matches
    // again.
    lumo::Manager::SetDeviceName("Other Board");
    EXPECT_EQ(GetSettingsPath(), m_dir.File("Other Board/settings.ini"));
    EXPECT_EQ(ReadSetting(kSettingExitMode), 0);
    lumo::Manager::SetDeviceName("Clavora");
    EXPECT_EQ(ReadSetting(kSettingExitMode), 1);
}

TEST(SettingsLocation, DefaultsToDotConfigUnderHome)
{
    // std::nullopt unsets the variable; a relative XDG_CONFIG_HOME is ignored as well.
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(GetSettingsPath(), "/home/someone/.config/Clavora/settings.ini");
    ScopedEnv relative("XDG_CONFIG_HOME", "relative/path"); // not absolute: ignored
    EXPECT_EQ(GetSettingsPath(), "/home/someone/.config/Clavora/settings.ini");
}

TEST(SettingsLocale, SimplifiedChineseGives2052EverythingElseEnglish)
{
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        int lcid;
    };
    // LC_ALL comes before LC_MESSAGES and LC_MESSAGES before LANG, and an empty value counts as
    // unset. Only zh_CN, zh_SG and a bare zh give 2052; a suffix after "." or "@" is ignored,
    // while zh_TW and zh_CNX give 1033.
    const Case cases[] = {
        { nullptr, nullptr, "en_US.UTF-8", 1033 },
        { nullptr, nullptr, "en_US", 1033 },
        { nullptr, nullptr, "en_US@euro", 1033 },
        { nullptr, nullptr, "en_GB.UTF-8", 1033 },
        { nullptr, nullptr, "zh_CN.UTF-8", 2052 },
        { nullptr, nullptr, "zh_CN", 2052 },
        { nullptr, nullptr, "zh_SG.GB2312", 2052 },
        { nullptr, nullptr, "zh", 2052 },
        { nullptr, nullptr, "zh_TW.UTF-8", 1033 },
        { nullptr, nullptr, "zh_CNX", 1033 },
        { nullptr, nullptr, "de_DE.UTF-8", 1033 },
        { nullptr, nullptr, "C", 1033 },
        { nullptr, nullptr, nullptr, 1033 },
        { "en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", 1033 },
        { "", "zh_CN.UTF-8", "en_US", 2052 },
        { nullptr, "", "zh_CN.UTF-8", 2052 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFromLocaleNames(c.lcAll, c.lcMessages, c.lang), c.lcid)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    // LanguageFromLocale reads the process environment, where LC_ALL alone decides.
    ScopedEnv all("LC_ALL", "zh_CN.UTF-8");
    EXPECT_EQ(LanguageFromLocale(), 2052);
}

} // namespace
