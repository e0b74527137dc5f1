/*
 * Checks the XML exchange format for profiles and macros. Profiles and macros built in memory
 * become documents through BuildProfileDocument and BuildMacroDocument, whose text is compared
 * byte for byte with expected output, and text is read back through ReadProfileDocument and
 * ReadMacroDocument. The helpers below give every macro and event the same play and delay settings
 * so the expected text can hard-code them, and wrap an XmlDocument load around each read. Later
 * tests cover lenient value parsing, lookup of elements by name, refusal of files of the wrong
 * kind, and the limits kMaxKeyItems, kMaxMacros, kMaxEvents and kMaxTextBytes, where a refused
 * read leaves its output empty.
 */
#include "exchange/ExchangeFormat.h"

#include "xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace clavora::exchange {
namespace {

// Builds a key assignment with only code, macro type, value and description set; the expected text
// below shows the untouched Fn and layout fields written as 0 and empty.
KeyAssignment Key(int code, int type, int value, const std::string& desc)
{
    KeyAssignment key;
    key.key_code = code;
    key.macro_type = type;
    key.macro_value = value;
    key.macro_desc = desc;
    return key;
}

// Builds a macro from (type, value) pairs; every macro gets play_times 2, delay_type 3 and
// delay_time 25, and every event a delay of 40, so the expected XML can hard-code them.
MacroWithEvents Macro(int id, const std::string& name, std::vector<std::pair<int, int>> keys)
{
    MacroWithEvents m;
    m.macro.macro_id = id;
    m.macro.name = name;
    m.macro.play_times = 2;
    m.macro.delay_type = 3;
    m.macro.delay_time = 25;
    for (const auto& [type, value] : keys) {
        MacroEvent e;
        e.type = type;
        e.value = value;
        // The description is the value as one character, so value 65 gives desc "A" and 66 gives
        // "B" in the expected text.
        e.desc = std::string(1, static_cast<char>(value));
        e.delay_time = 40;
        // Numbered 0, 1, 2 in push order; the written items carry no index attribute, as the
        // expected text shows.
        e.record_index = static_cast<int>(m.events.size());
        m.events.push_back(e);
    }
    return m;
}

// A failed build is recorded with EXPECT rather than stopping the caller, which then compares
// against whatever text the document holds.
std::string ProfileText(const ProfileWithMacros& profile)
{
    XmlDocument doc;
    EXPECT_TRUE(BuildProfileDocument(profile, doc));
    return doc.GetDoc();
}

// The load result is not checked, so malformed or empty text still reaches ReadProfileDocument,
// and its status is what the tests judge.
ExchangeStatus ReadProfile(const std::string& text, ProfileWithMacros& out)
{
    XmlDocument doc;
    doc.LoadFromBytes(text);
    return ReadProfileDocument(doc, out);
}

ExchangeStatus ReadMacro(const std::string& text, MacroWithEvents& out)
{
    XmlDocument doc;
    doc.LoadFromBytes(text);
    return ReadMacroDocument(doc, out);
}

// A profile file with `count` key items, each "<item key_code=... macro_value=1/>".
std::string ManyKeys(size_t count)
{
    std::string text = "<profile><keyitems>";
    // Key codes cycle through 1 to 200 (i = 200 gives 1 again), so long lists repeat codes and
    // only the item count changes between calls.
    for (size_t i = 0; i < count; ++i)
        text += "<item key_code=\"" + std::to_string(i % 200 + 1) + "\" macro_value=\"1\"/>";
    return text + "</keyitems></profile>";
}

// The expected text fixes the layout: CRLF line ends, two-space indents, attributes in a fixed
// order, every key attribute written even when 0 or empty, and <, >, & and the quote escaped in
// the profile name.
TEST(ExchangeFormat, AProfileFileIsWrittenAsItsTreeFixesIt)
{
    ProfileWithMacros profile;
    profile.name = "A <b> & \"c\"";
    profile.keys = { Key(4, 3, 7, "Macro 1"), Key(5, 1, 1, "") };
    // Only the second key gets layout values, to show they are written per item.
    profile.keys[1].layout_value = 9;
    profile.keys[1].layout_desc = "x";
    // Macro id 7 and name "Macro 1" match the first key's macro_value and macro_desc; in a profile
    // the macroinfo carries macro_id, unlike a single macro file.
    profile.macros = { Macro(7, "Macro 1", { { 2, 65 }, { 3, 65 } }) };
    const std::string text = ProfileText(profile);
    EXPECT_EQ(text,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<profile>\r\n"
        "  <profileinfo name=\"A &lt;b&gt; &amp; &quot;c&quot;\"/>\r\n"
        "  <keyitems>\r\n"
        "    <item fn_layer=\"0\" key_code=\"4\" layout_value=\"0\" layout_desc=\"\" macro_type=\"3\" "
        "macro_value=\"7\" macro_value2=\"0\" macro_value3=\"0\" macro_desc=\"Macro 1\"/>\r\n"
        "    <item fn_layer=\"0\" key_code=\"5\" layout_value=\"9\" layout_desc=\"x\" macro_type=\"1\" "
        "macro_value=\"1\" macro_value2=\"0\" macro_value3=\"0\" macro_desc=\"\"/>\r\n"
        "  </keyitems>\r\n"
        "  <macroinfo name=\"Macro 1\" macro_id=\"7\" times=\"2\" type=\"3\" delaytime=\"25\">\r\n"
        "    <macroitems>\r\n"
        "      <item desc=\"A\" type=\"2\" value=\"65\" delay_time=\"40\"/>\r\n"
        "      <item desc=\"A\" type=\"3\" value=\"65\" delay_time=\"40\"/>\r\n"
        "    </macroitems>\r\n"
        "  </macroinfo>\r\n"
        "</profile>\r\n");
}

// A single macro file has <macro> as its root and omits macro_id although the macro was built with
// id 7; the non-ASCII name is written as raw UTF-8, not as character references.
TEST(ExchangeFormat, AMacroFileCarriesNoId)
{
    XmlDocument doc;
    ASSERT_TRUE(BuildMacroDocument(Macro(7, "宏", { { 2, 66 } }), doc));
    EXPECT_EQ(doc.GetDoc(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<macro>\r\n"
        "  <macroinfo name=\"宏\" times=\"2\" type=\"3\" delaytime=\"25\">\r\n"
        "    <macroitems>\r\n"
        "      <item desc=\"B\" type=\"2\" value=\"66\" delay_time=\"40\"/>\r\n"
        "    </macroitems>\r\n"
        "  </macroinfo>\r\n"
        "</macro>\r\n");
}

// Round trip of both file kinds with values that stress the format: an Fn layer, a negative value,
// INT_MAX, a non-ASCII name, and repeated keys and macros, all of which must come back equal.
TEST(ExchangeFormat, BothFilesReadBackWhatWasWritten)
{
    ProfileWithMacros profile;
    profile.name = "Gaming 中文";
    profile.keys = { Key(4, 3, 7, "M"), Key(5, 2, 234, "Volume up"), Key(6, 3, 7, "M") };
    profile.keys[1].fn_layer = 1;
    profile.keys[1].macro_value2 = -3;
    profile.keys[1].macro_value3 = INT_MAX;
    // Two identical macros with the same id: reading must keep both rather than merge them by id.
    profile.macros = { Macro(7, "M", { { 2, 65 }, { 3, 65 } }), Macro(7, "M", { { 2, 65 }, { 3, 65 } }) };
    ProfileWithMacros read;
    ASSERT_EQ(ReadProfile(ProfileText(profile), read), ExchangeStatus::Ok);
    EXPECT_EQ(read, profile);

    // Id 0 because a macro file carries no id, so any other id could not come back equal; the name
    // and the '&' event exercise escaping.
    MacroWithEvents macro = Macro(0, "Macro <1>", { { 2, 'X' }, { 3, 'X' }, { 2, '&' } });
    XmlDocument doc;
    ASSERT_TRUE(BuildMacroDocument(macro, doc));
    MacroWithEvents readMacro;
    ASSERT_EQ(ReadMacro(doc.GetDoc(), readMacro), ExchangeStatus::Ok);
    EXPECT_EQ(readMacro, macro);
}

// Numbers are read leniently: a leading space and sign are accepted, trailing junk is ignored ("
// +3x" gives 3), and values out of int range clamp to INT_MAX or INT_MIN instead of failing;
// character references in texts are decoded.
TEST(ExchangeFormat, ValuesReadAsPlainDecimalsAndTexts)
{
    ProfileWithMacros read;
    ASSERT_EQ(ReadProfile("<profile><keyitems>"
                          "<item key_code=\"4\" macro_type=\" +3x\" macro_value=\"99999999999999999999\" "
                          "macro_value2=\"-99999999999999999999\" macro_desc=\"&#x4E2D;&#25991;&amp;\"/>"
                          "<item/>"
                          "</keyitems></profile>",
                  read),
        ExchangeStatus::Ok);
    ASSERT_EQ(read.keys.size(), 2u);
    EXPECT_EQ(read.keys[0].key_code, 4);
    EXPECT_EQ(read.keys[0].macro_type, 3);
    EXPECT_EQ(read.keys[0].macro_value, INT_MAX);
    EXPECT_EQ(read.keys[0].macro_value2, INT_MIN);
    EXPECT_EQ(read.keys[0].macro_value3, 0) << "a missing attribute reads as 0";
    EXPECT_EQ(read.keys[0].macro_desc, "中文&");
    EXPECT_EQ(read.keys[1], KeyAssignment {}) << "a bare item reads as all 0 and empty";
}

// Known children are found by name under the root, with the declaration, comments and unknown
// elements skipped; macroinfo may precede keyitems, and items count only inside keyitems, so the
// item under <unknown> is ignored.
TEST(ExchangeFormat, ElementsAreFoundByNameInAnyOrderAndOthersIgnored)
{
    ProfileWithMacros read;
    ASSERT_EQ(
        ReadProfile(
            "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<profile>"
            "<macroinfo name=\"m\" macro_id=\"2\" times=\"1\"><other/><macroitems>"
            "<item desc=\"A\" type=\"2\" value=\"65\" delay_time=\"5\"/><note/></macroitems></macroinfo>"
            "<unknown><item key_code=\"9\"/></unknown>"
            "<keyitems><item key_code=\"4\" macro_value=\"1\"/><skip/></keyitems>"
            "<keyitems><item key_code=\"5\" macro_value=\"1\"/></keyitems>"
            "</profile>",
            read),
        ExchangeStatus::Ok);
    ASSERT_EQ(read.keys.size(), 1u) << "only the first key list counts";
    EXPECT_EQ(read.keys[0].key_code, 4);
    ASSERT_EQ(read.macros.size(), 1u);
    EXPECT_EQ(read.macros[0].macro.name, "m");
    EXPECT_EQ(read.macros[0].macro.macro_id, 2);
    ASSERT_EQ(read.macros[0].events.size(), 1u);
    EXPECT_EQ(read.macros[0].events[0].value, 65);

    MacroWithEvents macro;
    // Of two macroinfo elements only the first is read, and one without macroitems yields no
    // events.
    ASSERT_EQ(ReadMacro("<macro><macroinfo name=\"first\" times=\"3\"/><macroinfo name=\"second\"/></macro>",
                  macro),
        ExchangeStatus::Ok);
    EXPECT_EQ(macro.macro.name, "first");
    EXPECT_EQ(macro.macro.play_times, 3);
    EXPECT_TRUE(macro.events.empty());
}

// Each input is empty, not XML, binary, rooted elsewhere, has a root that differs only in case, is
// unclosed, has two roots or nests the root; each must give NotExchangeFile and leave the output
// equal to a default profile.
TEST(ExchangeFormat, FilesOfTheWrongKindAreNotRead)
{
    const char* notProfiles[] {
        "",
        "not xml at all",
        "\x89PNG\r\n\x1a\n\0\0",
        "<macro><macroinfo/></macro>",
        "<Profile/>",
        "<profile>",
        "<profile/><profile/>",
        "<a><profile/></a>",
    };
    for (const char* text : notProfiles) {
        ProfileWithMacros read;
        EXPECT_EQ(ReadProfile(text, read), ExchangeStatus::NotExchangeFile) << text;
        EXPECT_EQ(read, ProfileWithMacros {});
    }
    // A macro file is refused for a profile root, for a root without macroinfo (even one holding a
    // bare item), and for an unclosed root.
    const char* notMacros[] { "<profile/>", "<macro/>", "<macro><item/></macro>", "<macro>" };
    for (const char* text : notMacros) {
        MacroWithEvents read;
        EXPECT_EQ(ReadMacro(text, read), ExchangeStatus::NotExchangeFile) << text;
    }
}

// Limits apply to the whole file: exactly kMaxKeyItems items read fine, while one more gives
// TooLarge and empties the output rather than truncating it.
TEST(ExchangeFormat, FilesPastTheLimitsAreRefusedWhole)
{
    ProfileWithMacros read;
    ASSERT_EQ(ReadProfile(ManyKeys(kMaxKeyItems), read), ExchangeStatus::Ok);
    EXPECT_EQ(read.keys.size(), kMaxKeyItems);
    // read still holds the accepted result from the call above, so the next check shows that a
    // refused read clears it.
    EXPECT_EQ(ReadProfile(ManyKeys(kMaxKeyItems + 1), read), ExchangeStatus::TooLarge);
    EXPECT_EQ(read, ProfileWithMacros {}) << "nothing of a refused file is handed on";

    std::string macros = "<profile>";
    // The <= bound writes kMaxMacros + 1 empty macros, one past the limit.
    for (size_t i = 0; i <= kMaxMacros; ++i)
        macros += "<macroinfo/>";
    EXPECT_EQ(ReadProfile(macros + "</profile>", read), ExchangeStatus::TooLarge);

    std::string events = "<macro><macroinfo><macroitems>";
    for (size_t i = 0; i <= kMaxEvents; ++i)
        events += "<item/>";
    MacroWithEvents macro;
    EXPECT_EQ(ReadMacro(events + "</macroitems></macroinfo></macro>", macro), ExchangeStatus::TooLarge);
    // The limit on events holds for all the macros of a profile together.
    std::string split = "<profile>";
    // Two macros of kMaxEvents / 2 + 1 events each are under the limit one at a time but over it
    // together.
    for (int half = 0; half < 2; ++half) {
        split += "<macroinfo><macroitems>";
        for (size_t i = 0; i < kMaxEvents / 2 + 1; ++i)
            split += "<item/>";
        split += "</macroitems></macroinfo>";
    }
    EXPECT_EQ(ReadProfile(split + "</profile>", read), ExchangeStatus::TooLarge);

    // A text of exactly kMaxTextBytes bytes is accepted; one byte more in either key description
    // or in an event description fails the whole read.
    const std::string longest(kMaxTextBytes, 'x');
    EXPECT_EQ(ReadMacro("<macro><macroinfo name=\"" + longest + "\"/></macro>", macro), ExchangeStatus::Ok);
    EXPECT_EQ(macro.macro.name, longest);
    for (const char* attribute : { "layout_desc", "macro_desc" }) {
        EXPECT_EQ(ReadProfile("<profile><keyitems><item " + std::string(attribute) + "=\"" + longest
                          + "x\"/>"
                            "</keyitems></profile>",
                      read),
            ExchangeStatus::TooLarge)
            << attribute;
    }
    EXPECT_EQ(ReadMacro("<macro><macroinfo><macroitems><item desc=\"" + longest
                      + "x\"/></macroitems></macroinfo></macro>",
                  macro),
        ExchangeStatus::TooLarge);
    // The refused read leaves macro at its default, although the call before it had filled in the
    // name.
    EXPECT_EQ(macro, MacroWithEvents {});
}

} // namespace
} // namespace clavora::exchange
