#include "profiles/ExchangeModel.h"

#include "startup/Language.h"
#include "support/StoreWithTexts.h"

#include <filesystem>

namespace clavora::test {

namespace {

// The window around the four buttons: a chooser that answers with a set path and remembers
// what it was asked, and the lists as records.
struct HostRecorder : IExchangeHost {
    FileChoice ChooseFile(const FileChooserRequest& request) override
    {
        requests.push_back(request);
        return { answer };
    }
    void ShowMessage(int text, int title) override { messages.emplace_back(text, title); }
    int SelectedProfile() const override { return profile; }
    int SelectedMacro() const override { return macro; }
    void ShowImportedProfile(int id, const std::string& name) override { profiles.emplace_back(id, name); }
    void ShowImportedMacro(int id, const std::string& name, bool select) override
    {
        macros.push_back({ id, name, select });
    }

    struct ShownMacro {
        int id;
        std::string name;
        bool selected;
    };

    std::string answer;
    int profile = 0;
    int macro = 0;
    std::vector<FileChooserRequest> requests;
    std::vector<std::pair<int, int>> messages;
    std::vector<std::pair<int, std::string>> profiles;
    std::vector<ShownMacro> macros;
};

} // namespace

class ExchangeModelTest : public StoreWithTexts {
protected:
    int NewMacro(const std::string& name)
    {
        const int id = Store().CreateMacro(name);
        MacroEvent e;
        e.type = kMacroEventKeyDown;
        e.value = 65;
        Store().ReplaceMacroEvents(id, { e });
        return id;
    }
    int ProfileCount()
    {
        std::vector<ProfileRecord> profiles;
        return Store().ListProfiles(profiles);
    }

    HostRecorder host;
    ExchangeModel model { Store(), host };
};

TEST_F(ExchangeModelTest, ExportsNeedASelection)
{
    model.ExportProfile();
    model.ExportMacro();
    EXPECT_EQ(host.messages, (std::vector<std::pair<int, int>> { { 151, 152 }, { 540, 541 } }));
    EXPECT_TRUE(host.requests.empty()) << "no chooser without a selection";
}

TEST_F(ExchangeModelTest, TheChoosersAreAskedWithTheFiltersAndANameToOffer)
{
    host.profile = Store().InsertProfile("Profile 2", "");
    host.macro = NewMacro("a/b: c");
    model.ExportProfile();
    model.ImportProfile();
    model.ExportMacro();
    model.ImportMacro();
    ASSERT_EQ(host.requests.size(), 4u);
    struct Expected {
        FileChooserRequest::Kind kind;
        const char* filter;
        const char* name;
        int title;
    } expected[] {
        { FileChooserRequest::Kind::Save, "Profile (*.xml)", "Profile 2.xml", 930 },
        { FileChooserRequest::Kind::Open, "Custom Key (*.xml)", "", 931 },
        { FileChooserRequest::Kind::Save, "Macro (*.xml)", "a_b_ c.xml", 930 },
        { FileChooserRequest::Kind::Open, "Macros (*.xml)", "", 931 },
    };
    for (size_t i = 0; i < host.requests.size(); ++i) {
        SCOPED_TRACE(expected[i].filter);
        const FileChooserRequest& request = host.requests[i];
        EXPECT_EQ(request.kind, expected[i].kind);
        ASSERT_EQ(request.filters.size(), 1u);
        EXPECT_EQ(request.filters[0].name, expected[i].filter);
        EXPECT_EQ(request.filters[0].patterns, std::vector<std::string> { "*.xml" });
        EXPECT_EQ(request.suggestedName, expected[i].name);
        EXPECT_EQ(request.title, Text(expected[i].title));
    }
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.profiles.empty() && host.macros.empty()) << "cancelled choosers do nothing";
}

TEST_F(ExchangeModelTest, AStoredNameIsOfferedAsItIsShown)
{
    SetCurrentLanguage(2052);
    host.profile = Store().InsertProfile("Profile 3", "");
    model.ExportProfile();
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].suggestedName, Text(65) + " 3.xml");
}

TEST_F(ExchangeModelTest, ImportsShowTheirMacrosThenTheirProfile)
{
    const int profile = Store().InsertProfile("Source", "");
    const int macro = NewMacro("Macro 1");
    KeyAssignment key;
    key.profile = profile;
    key.key_code = 4;
    key.macro_type = kKeyFunctionMacro;
    key.macro_value = macro;
    key.macro_desc = "Macro 1";
    ASSERT_GT(Store().SaveKeyAssignment(key), 0);
    host.profile = profile;
    host.macro = macro;
    host.answer = (m_dir.Path() / "Exported.xml").string();
    model.ExportProfile();
    ASSERT_TRUE(std::filesystem::exists(host.answer));
    host.answer = (m_dir.Path() / "Macro copy.xml").string();
    model.ExportMacro();

    // Into the same store: the macro is reused, only the profile is new.
    host.answer = (m_dir.Path() / "Exported.xml").string();
    model.ImportProfile();
    ASSERT_EQ(host.profiles.size(), 1u);
    EXPECT_EQ(host.profiles[0].second, "Exported");
    EXPECT_TRUE(host.macros.empty());

    ASSERT_TRUE(Store().DeleteMacro(macro));
    model.ImportProfile();
    ASSERT_EQ(host.macros.size(), 1u);
    EXPECT_EQ(host.macros[0].name, "Macro 1");
    EXPECT_TRUE(host.macros[0].selected) << "a profile's macros are selected as they come";
    ASSERT_EQ(host.profiles.size(), 2u);
    KeyAssignment bound;
    ASSERT_TRUE(Store().GetKeyAssignment(host.profiles[1].first, 0, 4, bound));
    EXPECT_EQ(bound.macro_value, host.macros[0].id);

    host.answer = (m_dir.Path() / "Macro copy.xml").string();
    model.ImportMacro();
    ASSERT_EQ(host.macros.size(), 2u);
    EXPECT_EQ(host.macros[1].name, "Macro copy");
    EXPECT_FALSE(host.macros[1].selected);

    // A file that is no profile shows nothing and stores nothing.
    const int before = ProfileCount();
    host.answer = (m_dir.Path() / "Macro copy.xml").string();
    model.ImportProfile();
    EXPECT_EQ(host.profiles.size(), 2u);
    EXPECT_EQ(ProfileCount(), before);
    EXPECT_TRUE(host.messages.empty());
}

} // namespace clavora::test
