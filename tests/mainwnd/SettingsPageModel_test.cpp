// The settings page's rules without a window: restoring the defaults step by step, the
// language, and the update buttons.

#include "device/TaskCodes.h"
#include "mainwnd/SettingsPageModel.h"
#include "platform/Autostart.h"
#include "platform/Settings.h"
#include "startup/Language.h"
#include "support/StoreWithTexts.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace clavora::test {

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The page's controls and the window as one recorder: every call in order, with what the
// program looked like when it came.
class PageRecorder final : public ISettingsView, public ISettingsHost {
public:
    // ISettingsView
    bool IsAutostartChecked() override { return autostart; }
    // Logs the change, so the restore's order can be checked against the other steps.
    void SetAutostartCheck(bool checked) override
    {
        autostart = checked;
        calls.push_back("Autostart " + std::to_string(checked));
    }
    // Only 1033 (US English) and 2052 (Simplified Chinese) can be selected; any other id leaves
    // the selection as it was and returns false.
    bool SelectLanguage(int lcid) override
    {
        const bool known = lcid == 1033 || lcid == 2052;
        if (known)
            language = lcid;
        return known;
    }
    int GetSelectedLanguage() override { return language; }
    // Comparing with Firmware converts to 1 for firmware and 0 for software, which indexes status
    // and buttonText.
    int GetUpgradeStatus(UpdateKind kind) override { return status[kind == UpdateKind::Firmware]; }
    void SetUpgradeStatus(UpdateKind kind, int value) override { status[kind == UpdateKind::Firmware] = value; }
    void SetUpdateButtonText(UpdateKind kind, const std::string& text) override
    {
        buttonText[kind == UpdateKind::Firmware] = text;
    }
    // ISettingsHost
    bool Ask(int text, int title) override
    {
        calls.push_back("Ask " + std::to_string(text) + " " + std::to_string(title));
        // The answer decides whether a confirmation goes ahead; tests set it to false to cancel.
        return answer;
    }
    bool ShowMessage(int text, int title) override
    {
        calls.push_back("Message " + std::to_string(text) + " " + std::to_string(title));
        return true;
    }
    void QueueTask(int code) override { calls.push_back("Queue " + std::to_string(code)); }
    void ShowWaitBox() override { calls.push_back("WaitBox"); }
    // Logs the language and exit_mode at the moment of the refresh, so the expected string proves
    // that both had already been reset when the texts were redrawn.
    void RefreshTexts() override
    {
        calls.push_back("RefreshTexts in " + std::to_string(GetCurrentLanguage()) + ", exit_mode "
            + std::to_string(ReadSetting(kSettingExitMode)));
    }
    void ReloadDescription() override
    {
        std::vector<ProfileRecord> profiles;
        // Counts the profiles in the store at reload time, so "0 profiles" shows the store had
        // already been replaced by an empty one.
        calls.push_back("ReloadDescription with " + std::to_string(DataStore::GetInstance().ListProfiles(profiles))
            + " profiles");
    }
    void ArmKeyFilter() override { calls.push_back("ArmKeyFilter"); }
    void RestoreLightSlot() override { calls.push_back("RestoreLightSlot"); }
    void CheckDefaultLightSwatch() override { calls.push_back("CheckDefaultLightSwatch"); }

    bool answer = true;
    bool autostart = false;
    int language = 1033;
    int status[2] {};
    std::string buttonText[2];
    std::vector<std::string> calls;
};

class SettingsPageModelTest : public StoreWithTexts {
protected:
    void SetUp() override
    {
        StoreWithTexts::SetUp();
        // exit_mode starts at 2 and the language at 1033, so a restore to the defaults visibly
        // changes both.
        WriteSetting(kSettingExitMode, "2");
        WriteLanguageSetting(1033);
    }

    ScopedEnv m_config { "XDG_CONFIG_HOME", m_dir.File("config") };
    // LC_ALL and LC_MESSAGES are cleared because they take precedence over LANG, which leaves LANG
    // alone to decide the desktop's language.
    ScopedEnv m_all { "LC_ALL", std::nullopt };
    ScopedEnv m_messages { "LC_MESSAGES", std::nullopt };
    ScopedEnv m_lang { "LANG", "en_US.UTF-8" };
    PageRecorder page;
    // model is declared after page so page exists first; the recorder is passed as both view and
    // host, so calls from either side land in one ordered list.
    SettingsPageModel model { Store(), page, page };
};

TEST_F(SettingsPageModelTest, RestoreDefaultsRunsEveryStepInOrder)
{
    // Overrides the fixture's LANG for this scope, so the restore should pick 2052 instead of the
    // 1033 saved in SetUp.
    ScopedEnv desktop("LANG", "zh_CN.UTF-8");
    Store().InsertProfile("Mine", "");
    page.autostart = true;
    // Autostart is really enabled, so the test can see the restore remove its file.
    ASSERT_TRUE(Autostart().Enable());

    model.RestoreDefaults();
    // The confirmation comes first; texts refresh only after the language (2052) and exit_mode (0)
    // are reset, and the description reload already sees an empty store.
    EXPECT_THAT(page.calls,
        ElementsAre("Ask 167 168", "RefreshTexts in 2052, exit_mode 0", "RestoreLightSlot", "Autostart 0",
            "ReloadDescription with 0 profiles", "ArmKeyFilter", "CheckDefaultLightSwatch", "Queue 10", "WaitBox"));
    EXPECT_EQ(ReadLanguageSetting(), 2052);
    EXPECT_EQ(page.language, 2052);
    EXPECT_FALSE(std::filesystem::exists(Autostart().GetFilePath()));
    EXPECT_TRUE(Store().IsOpened()) << "a new, empty store";
}

TEST_F(SettingsPageModelTest, RestoreTakesTheDesktopsLanguageOrEnglish)
{
    for (const auto& [locale, lcid] : { std::pair { "zh_CN.UTF-8", 2052 }, std::pair { "de_DE.UTF-8", 1033 },
             std::pair { "en_GB.UTF-8", 1033 } }) {
        ScopedEnv desktop("LANG", locale);
        // The page and the current language start on the other language each time, so a restore
        // that did nothing would fail.
        page.language = lcid == 1033 ? 2052 : 1033;
        SetCurrentLanguage(page.language);
        model.RestoreDefaults();
        EXPECT_EQ(GetCurrentLanguage(), lcid) << locale;
        EXPECT_EQ(ReadLanguageSetting(), lcid) << locale;
    }
}

TEST_F(SettingsPageModelTest, CancelledRestoreChangesNothing)
{
    Store().InsertProfile("Mine", "");
    page.autostart = true;
    ASSERT_TRUE(Autostart().Enable());
    // A refused confirmation must stop the restore before any step runs.
    page.answer = false;
    model.RestoreDefaults();
    EXPECT_THAT(page.calls, ElementsAre("Ask 167 168"));
    // Still the 2 written in SetUp.
    EXPECT_EQ(ReadSetting(kSettingExitMode), 2);
    EXPECT_TRUE(Autostart().IsEnabled());
    std::vector<ProfileRecord> profiles;
    EXPECT_EQ(Store().ListProfiles(profiles), 1);
}

TEST_F(SettingsPageModelTest, ChoosingALanguageAppliesAndRemembersIt)
{
    page.language = 2052;
    model.ApplyLanguage();
    EXPECT_EQ(GetCurrentLanguage(), 2052);
    EXPECT_EQ(ReadLanguageSetting(), 2052);
    EXPECT_THAT(page.calls, ElementsAre("RefreshTexts in 2052, exit_mode 2"));
    // The same choice again, or none at all, changes nothing.
    model.ApplyLanguage();
    // A selection of 0 is no language at all.
    page.language = 0;
    model.ApplyLanguage();
    // Only the first call refreshed the texts.
    EXPECT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(GetCurrentLanguage(), 2052);
}

TEST_F(SettingsPageModelTest, UpdateButtons)
{
    struct Case {
        bool firmware;
        int status;
        bool answer;
        std::vector<std::string> calls;
    } cases[] = {
        { false, 0, true, { "Message 175 156" } },
        { false, 1, true, { "Queue 14" } },
        { true, 1, true, { "Ask 176 157", "Queue 15" } },
        { true, 0, true, { "Ask 177 157", "Queue 15" } }, // the same firmware again
        { true, 1, false, { "Ask 176 157" } },
    };
    // The recorder is reused across cases, so its calls are cleared and the status of the tested
    // kind is set anew each time.
    for (const Case& c : cases) {
        page.calls.clear();
        page.status[c.firmware] = c.status;
        page.answer = c.answer;
        if (c.firmware)
            model.FirmwareUpdate();
        else
            model.SoftwareUpdate();
        EXPECT_EQ(page.calls, c.calls) << c.firmware << " " << c.status << " " << c.answer;
    }
}

TEST_F(SettingsPageModelTest, DownloadProgressOnTheButton)
{
    model.ShowDownloadProgress(UpdateKind::Firmware, 55);
    EXPECT_EQ(page.buttonText[1], "Downloading 55%");
    model.ShowDownloadProgress(UpdateKind::Firmware, 145); // the last, shorter block
    // Values above 100 are shown as 100%.
    EXPECT_EQ(page.buttonText[1], "Downloading 100%");
    SetCurrentLanguage(2052);
    model.ShowDownloadProgress(UpdateKind::Software, 8);
    // The expected text is text 924 up to its first '%', then the number and a percent sign, so
    // the check holds whatever that translation reads.
    EXPECT_EQ(page.buttonText[0], Text(924).substr(0, Text(924).find('%')) + "8%");
    model.EndDownloadProgress(UpdateKind::Firmware);
    // Ending the firmware progress clears only the firmware button's text.
    EXPECT_THAT(page.buttonText[1], IsEmpty());
}

} // namespace

} // namespace clavora::test
