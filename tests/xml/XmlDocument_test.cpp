/*
 * Exercises XmlDocument through its public calls: loading raw bytes in many encodings, parsing
 * with a result record of errors, a cursor moved by FindElem, IntoElem and OutOfElem, the
 * attribute and data getters, in-place editing, and saving. Most checks search GetResult for an
 * entry's opening "<name" only, so an entry may carry attributes or content without breaking them.
 * Each test builds its own documents; the cursor starts before the root, and reaching children
 * takes FindElem on the parent and then IntoElem. Table-driven tests use SCOPED_TRACE so that a
 * failure names its case.
 */
#include "xml/XmlDocument.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using clavora::XmlDocument;
using clavora::test::ReadFileBytes;
using clavora::test::TempDir;

namespace {

using namespace std::string_literals;

// The attribute "a" of the root element, or "<not well formed>".
std::string RootAttribute(XmlDocument& doc)
{
    // A failed parse returns a marker rather than "", because GetAttrib also gives "" for an
    // attribute that is missing. FindElem with no name takes the first element at the current
    // level, which here is the root.
    if (!doc.IsWellFormed() || !doc.FindElem())
        return "<not well formed>";
    return doc.GetAttrib("a");
}

// One load case: the raw file bytes, the decoded attribute, and a result entry that shows which
// path the loader took.
struct EncodingCase {
    const char* label;
    std::string bytes;
    std::string expected; // the root's "a" attribute in UTF-8
    const char* resultElement; // an element the result record must hold
};

TEST(XmlDocumentLoad, DetectsAndConvertsEncodings)
{
    // Literals ending in s are std::string literals, so they keep their embedded NULs; a plain
    // char pointer would stop at the first zero, and the UTF-16 and NUL-removal cases rely on
    // those zeros.
    const std::vector<EncodingCase> cases = {
        { "plain UTF-8", "<r a=\"\xC3\xA9\xE2\x82\xAC\"/>", "é€", "utf8_detection" },
        { "UTF-8 with BOM", "\xEF\xBB\xBF<r a=\"\xC3\xA9\"/>", "é", "read" },
        { "UTF-16LE BOM", "\xFF\xFE<\0r\0 \0a\0=\0\"\0\xE9\0\xAC\x20\"\0/\0>\0"s, "é€", "read" },
        { "UTF-16BE BOM", "\xFE\xFF\0<\0r\0 \0a\0=\0\"\0\xE9\x20\xAC\0\"\0/\0>"s, "é€", "endian_swap" },
        { "UTF-16LE, no BOM", "<\0r\0 \0a\0=\0\"\0\x2D\x4E\"\0/\0>\0"s, "中", "read" },
        { "UTF-16 surrogate pair", "\xFF\xFE<\0r\0 \0a\0=\0\"\0\x3D\xD8\x00\xDE\"\0/\0>\0"s, "😀", "read" },
        { "undeclared 8-bit is Windows-1252", "<r a=\"\x80\xE9\x9F\"/>", "€éŸ", "converted_from" },
        { "declared ISO-8859-1 reads as Windows-1252",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xE9\x80\"/>", "é€", "converted_from" },
        { "declared GB2312", "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<r a=\"\xD6\xD0\xCE\xC4\"/>", "中文",
            "converted_from" },
        { "declared Shift_JIS", "<?xml version='1.0' encoding='Shift_JIS'?><r a=\"\x93\xfa\x96\x7b\"/>", "日本",
            "converted_from" },
        { "HTML meta charset",
            "<html a=\"\xD6\xD0\"><meta http-equiv=\"Content-Type\" content=\"text/html; charset=GB2312\"/></html>",
            "中", "converted_from" },
        { "unknown declared name falls back to detection",
            "<?xml version=\"1.0\" encoding=\"x-none\"?><r a=\"\xC3\xA9\"/>", "é", "utf8_detection" },
        { "declared UTF-8 with a bad byte", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"x\xFFy\"/>",
            "x\xEF\xBF\xBDy", "read" },
        { "NULs removed from 8-bit text", "<r a=\"x\0y\"/>\0"s, "xy", "nulls_removed" },
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.label);
        XmlDocument doc;
        // EXPECT rather than ASSERT, so that one failing case still lets the remaining cases run;
        // the result record is printed on failure.
        EXPECT_TRUE(doc.LoadFromBytes(c.bytes)) << doc.GetResult();
        EXPECT_EQ(RootAttribute(doc), c.expected);
        // Only the entry's name is matched, after its '<', so any attributes it carries do not
        // matter.
        EXPECT_NE(doc.GetResult().find("<"s + c.resultElement), std::string::npos) << doc.GetResult();
    }
}

// After the byte-order mark there are nine bytes, an odd count, because the final newline is a
// single byte. The load still succeeds, and the record reports the cut with a truncation_error
// entry.
TEST(XmlDocumentLoad, OddUtf16LengthIsReportedAndTheRestKept)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.LoadFromBytes("\xFF\xFE<\0r\0/\0>\0\n"s));
    EXPECT_NE(doc.GetResult().find("<truncation_error"), std::string::npos);
}

TEST(XmlDocumentLoad, MissingFileGivesFileErrorWithTheSystemMessage)
{
    // A fresh TempDir is empty, so absent.xml cannot exist in it.
    TempDir dir;
    XmlDocument doc;
    ASSERT_TRUE(doc.SetDoc("<old/>"));
    EXPECT_FALSE(doc.Load(dir.File("absent.xml")));
    // The message is the platform's text for a missing file, placed inside the file_error entry.
    EXPECT_NE(doc.GetResult().find("<file_error>No such file or directory</file_error>"), std::string::npos);
    // Nothing of the previous document survives a failed load.
    EXPECT_FALSE(doc.FindElem());
    // GetDoc returns the empty string here, not "<old/>".
    EXPECT_EQ(doc.GetDoc(), "");
}

// A text that must fail to parse, and the name of the error entry it must produce.
struct ErrorCase {
    const char* text;
    const char* kind;
};

TEST(XmlDocumentParse, ReportsEveryErrorKindAndKeepsTheText)
{
    // One or more cases per error entry: mismatched and missing end tags, a second root, no root
    // at all, tags cut off before '>', a space or nothing after '<', and unclosed DOCTYPE, comment
    // and CDATA sections, or ones with misspelled openers.
    const std::vector<ErrorCase> cases = {
        { "<r><a></r>", "unended_start_tag" },
        { "<r><a>", "unended_start_tag" },
        { "<r></a></r>", "lone_end_tag" },
        { "<r/><s/>", "root_has_sibling" },
        { "", "no_root_element" },
        { "<?xml version=\"1.0\"?>\n<!-- only a comment -->", "no_root_element" },
        { "<r><a b='1'", "unterminated_tag_syntax" },
        { "<r a='x></r>", "unterminated_tag_syntax" },
        { "<r><a <b/></r>", "unterminated_tag_syntax" },
        { "<r></r", "unterminated_tag_syntax" },
        { "<?xml version=\"1.0\"", "unterminated_tag_syntax" },
        { "<r>< a/></r>", "first_tag_syntax" },
        { "<r></></r>", "first_tag_syntax" },
        { "<!DOCTYPE r [<!ENTITY x 'y'>\n<r/>", "doctype_tag_syntax" },
        { "<r><!-- never closed </r>", "comment_tag_syntax" },
        { "<r><!- x -></r>", "comment_tag_syntax" },
        { "<r><![CDATA[ never closed </r>", "cdata_section_syntax" },
        { "<r><![CDAT[x]]></r>", "cdata_section_syntax" },
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.text);
        XmlDocument doc;
        // SetDoc's return is not checked. The test relies on IsWellFormed, and on the text being
        // kept unchanged even when it does not parse.
        doc.SetDoc(c.text);
        EXPECT_FALSE(doc.IsWellFormed());
        EXPECT_NE(doc.GetResult().find("<"s + c.kind), std::string::npos) << doc.GetResult();
        EXPECT_EQ(doc.GetDoc(), c.text);
    }
}

TEST(XmlDocumentParse, WellFormedDocumentsRoundTripUnchanged)
{
    // CRLF line ends, a tab, spaces around '=', a DOCTYPE whose internal comment holds ']' and
    // '>', and a dotted element name must all survive byte for byte.
    const char* const texts[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<config>\r\n\t<a x='1' y = \"2\"/>\r\n</config>\r\n",
        "<!DOCTYPE r [<!ELEMENT r ANY> <!-- it's ] > -->]>\n<r><![CDATA[<x>]]><?pi a?><!--c--></r>",
        "<device.info><Keyboard><KeyItems><key code=\"29\" rect=\"1#2#3#4\"/></KeyItems></Keyboard></device.info>",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        XmlDocument doc;
        EXPECT_TRUE(doc.SetDoc(text)) << doc.GetResult();
        EXPECT_TRUE(doc.IsWellFormed());
        EXPECT_EQ(doc.GetDoc(), text);
    }
}

TEST(XmlDocumentNavigate, FindSearchesForwardAmongSiblings)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.SetDoc("<r><a n='1'/><b n='2'/><a n='3'><c/></a><b n='4'/>text</r>"));
    EXPECT_FALSE(doc.IntoElem()); // nothing current yet
    EXPECT_FALSE(doc.OutOfElem());
    // The root has no sibling, so a second search for "r" at the top level fails.
    ASSERT_TRUE(doc.FindElem("r"));
    EXPECT_FALSE(doc.FindElem("r"));
    ASSERT_TRUE(doc.IntoElem());

    // The cursor starts before the first child, so this search reaches the first "b".
    EXPECT_TRUE(doc.FindElem("b"));
    EXPECT_EQ(doc.GetAttrib("n"), "2");
    // The search goes on from the current element, so the first "a" is behind us.
    EXPECT_TRUE(doc.FindElem("a"));
    EXPECT_EQ(doc.GetAttrib("n"), "3");
    EXPECT_TRUE(doc.FindElem());
    EXPECT_EQ(doc.GetTagName(), "b");
    EXPECT_EQ(doc.GetAttrib("n"), "4");
    // "text" after the last "b" is character data, not an element, so nothing follows it.
    EXPECT_FALSE(doc.FindElem("a"));
    EXPECT_EQ(doc.GetAttrib("n"), "4"); // a failed search keeps the position

    ASSERT_TRUE(doc.OutOfElem());
    EXPECT_EQ(doc.GetTagName(), "r");
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("a"));
    EXPECT_EQ(doc.GetAttrib("n"), "1"); // into starts again at the first child
    ASSERT_TRUE(doc.FindElem("a"));
    ASSERT_TRUE(doc.IntoElem());
    EXPECT_TRUE(doc.FindElem("c"));
    // "c" is the only child of the second "a".
    EXPECT_FALSE(doc.FindElem("c"));

    // ResetPos puts the cursor back before the root: the tag name is empty and FindElem starts
    // from the top again.
    doc.ResetPos();
    EXPECT_EQ(doc.GetTagName(), "");
    EXPECT_TRUE(doc.FindElem("r"));
}

TEST(XmlDocumentAttributes, DecodesReferencesAndReadsEveryQuoting)
{
    XmlDocument doc;
    // The value holds the five predefined entities, decimal and hex character references (one of
    // them outside the 16-bit range), and references the test expects to be left as written. The
    // other attributes cover single quotes, an unquoted value, a name with no value, a name that
    // is a prefix of another, a repeated name, and spaces around '='.
    ASSERT_TRUE(doc.SetDoc("<r e=\"&lt;&amp;&gt;&apos;&quot;&#65;&#x42;&#x1F600;&bogus;&#0;&#xD800;&#;&\""
                           " s='single \"q\"' bare=42 flag ab=\"long\" a=\"short\" a=\"second\" sp = 'x' />"));
    ASSERT_TRUE(doc.FindElem());
    EXPECT_EQ(doc.GetAttrib("e"), "<&>'\"AB😀&bogus;&#0;&#xD800;&#;&");
    EXPECT_EQ(doc.GetAttrib("s"), "single \"q\"");
    EXPECT_EQ(doc.GetAttrib("bare"), "42");
    EXPECT_EQ(doc.GetAttrib("flag"), "");
    // A prefix match would find "ab" and give "long", and a last-wins rule would give "second".
    // The reader takes the first attribute whose name matches exactly.
    EXPECT_EQ(doc.GetAttrib("a"), "short");
    EXPECT_EQ(doc.GetAttrib("sp"), "x");
    EXPECT_EQ(doc.GetAttrib("missing"), "");
    // The element's own name is not one of its attributes.
    EXPECT_EQ(doc.GetAttrib("r"), "");
}

TEST(XmlDocumentAttributes, EntitiesDeclaredInTheDocumentAreNeverExpanded)
{
    // Each numbered entity is declared as two references to the one numbered below it. An external
    // SYSTEM entity follows, and both kinds are then used in an attribute and in content.
    std::string laughs = "<!DOCTYPE r [\n<!ENTITY lol \"lol\">\n";
    for (int i = 1; i < 10; ++i)
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"&lol" + std::to_string(i - 1) + ";&lol"
            + std::to_string(i - 1) + ";\">\n";
    laughs += "<!ENTITY ext SYSTEM \"file:///etc/passwd\">\n]>\n<r a=\"&lol9;&ext;\">&lol9;</r>";
    XmlDocument doc;
    // Entity declarations inside a DOCTYPE are parsed without error.
    ASSERT_TRUE(doc.SetDoc(laughs)) << doc.GetResult();
    ASSERT_TRUE(doc.FindElem("r"));
    // The attribute and the content come back exactly as written, so neither internal nor external
    // entities are resolved.
    EXPECT_EQ(doc.GetAttrib("a"), "&lol9;&ext;");
    EXPECT_EQ(doc.GetData(), "&lol9;");
}

TEST(XmlDocumentData, UnwrapsCDataAndSkipsComments)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.SetDoc("<r><a>x &amp; <![CDATA[<y>]]><!-- no -->z</a><b><c/></b></r>"));
    ASSERT_TRUE(doc.FindElem());
    EXPECT_EQ(doc.GetData(), ""); // an element with children has no data of its own
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("a"));
    // The entity is decoded, the CDATA markers are dropped while their raw content stays, and the
    // comment is removed. The pieces join with no separator.
    EXPECT_EQ(doc.GetData(), "x & <y>z");
}

TEST(XmlDocumentWrite, BuildsADocumentInTheDocumentsLineBreaks)
{
    XmlDocument doc;
    // A declaration with no root is accepted by SetDoc but is not well formed, so a document can
    // be built up from it.
    EXPECT_TRUE(doc.SetDoc("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_FALSE(doc.IsWellFormed());
    EXPECT_FALSE(doc.SetAttrib("a", "1")); // nothing current
    ASSERT_TRUE(doc.AddElem("profile"));
    // A second element at the top level is refused, because the root may have no sibling.
    EXPECT_FALSE(doc.AddElem("second_root"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem("profileinfo"));
    ASSERT_TRUE(doc.SetAttrib("name", "A"));
    ASSERT_TRUE(doc.AddElem("keyitems"));
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.AddElem("item"));
    // The integer overload writes the number in decimal, including the minus sign.
    ASSERT_TRUE(doc.SetAttrib("key_code", 4));
    ASSERT_TRUE(doc.SetAttrib("macro_type", -1));
    // This makes keyitems current again, so the next AddElem puts "note" after it, under profile.
    ASSERT_TRUE(doc.OutOfElem());
    ASSERT_TRUE(doc.AddElem("note", "a<b"));
    EXPECT_TRUE(doc.IsWellFormed());
    // Added elements are indented two spaces per level. Lines end in the CRLF that follows the
    // declaration, and the text data is escaped.
    EXPECT_EQ(doc.GetDoc(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<profile>\r\n"
        "  <profileinfo name=\"A\"/>\r\n"
        "  <keyitems>\r\n"
        "    <item key_code=\"4\" macro_type=\"-1\"/>\r\n"
        "  </keyitems>\r\n"
        "  <note>a&lt;b</note>\r\n"
        "</profile>\r\n");
}

TEST(XmlDocumentWrite, AddsAfterTheCurrentElementAndIntoEmptyElements)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.SetDoc("<r><a/><c/><e x='1' /></r>"));
    ASSERT_TRUE(doc.FindElem());
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("a"));
    // "b" is inserted right after the current "a", ahead of "c".
    ASSERT_TRUE(doc.AddElem("b"));
    ASSERT_TRUE(doc.FindElem("e"));
    ASSERT_TRUE(doc.IntoElem());
    // IntoElem also works on an element with no children, and AddElem there gives it its first
    // child.
    ASSERT_TRUE(doc.AddElem("f"));
    ASSERT_TRUE(doc.OutOfElem());
    // OutOfElem has made "e" current, so x is replaced and y is added on "e".
    ASSERT_TRUE(doc.SetAttrib("x", "2"));
    ASSERT_TRUE(doc.SetAttrib("y", "3"));

    XmlDocument again;
    // The edited text is read back by a second document, so the test checks the text and not the
    // in-memory state.
    ASSERT_TRUE(again.SetDoc(doc.GetDoc())) << doc.GetDoc();
    ASSERT_TRUE(again.FindElem());
    ASSERT_TRUE(again.IntoElem());
    std::string order;
    while (again.FindElem())
        order += again.GetTagName();
    // Reading back the names in order shows each insertion went where it should.
    EXPECT_EQ(order, "abce");
    EXPECT_EQ(again.GetAttrib("x"), "2");
    EXPECT_EQ(again.GetAttrib("y"), "3");
    ASSERT_TRUE(again.IntoElem());
    EXPECT_TRUE(again.FindElem("f"));
}

TEST(XmlDocumentWrite, RefusesNamesThatCannotBeRead)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.SetDoc(""));
    // Each rejected name is empty or holds a space, '>', '/', '=', a quote or '&'.
    for (const char* bad : { "", "a b", "a>", "a/b", "x=y", "q\"", "&a" }) {
        EXPECT_FALSE(doc.AddElem(bad)) << bad;
        // Before "ok" exists nothing is current, so SetAttrib fails whatever the name.
        EXPECT_FALSE(doc.SetAttrib(bad, "v")) << bad;
    }
    ASSERT_TRUE(doc.AddElem("ok"));
    // With "ok" current, this check shows that a bad attribute name is refused on its own.
    EXPECT_FALSE(doc.SetAttrib("a b", "v"));
}

TEST(XmlDocumentWrite, EscapedValuesRoundTrip)
{
    // The values are empty text, the five special characters, already-escaped text, non-ASCII, a
    // tab, and the CDATA terminator.
    const std::string values[] = { "", "<&>'\"", "&amp; stays literal", "中文 😀", "tab\there", "]]>" };
    XmlDocument doc;
    ASSERT_TRUE(doc.SetDoc(""));
    ASSERT_TRUE(doc.AddElem("r"));
    ASSERT_TRUE(doc.IntoElem());
    for (const std::string& v : values) {
        ASSERT_TRUE(doc.AddElem("v", v));
        ASSERT_TRUE(doc.SetAttrib("a", v));
        // The CData form wraps the same value in a CDATA section instead of escaping it.
        ASSERT_TRUE(doc.AddElem("c", v, XmlDocument::DataForm::CData));
    }
    XmlDocument again;
    ASSERT_TRUE(again.SetDoc(doc.GetDoc())) << doc.GetDoc();
    ASSERT_TRUE(again.FindElem());
    ASSERT_TRUE(again.IntoElem());
    for (const std::string& v : values) {
        ASSERT_TRUE(again.FindElem("v"));
        EXPECT_EQ(again.GetAttrib("a"), v);
        EXPECT_EQ(again.GetData(), v);
        ASSERT_TRUE(again.FindElem("c"));
        EXPECT_EQ(again.GetData(), v);
    }
    // "]]>" cannot appear inside a CDATA section, so the writer closes the section after "]]" and
    // opens a new one before ">".
    EXPECT_NE(doc.GetDoc().find("<![CDATA[]]]]><![CDATA[>]]>"), std::string::npos);
}

struct DamagedTagCase {
    const char* tag; // the root's start tag, as a file might hold it
    // What the reader takes from it (the first attribute of each name).
    std::vector<std::pair<std::string, std::string>> attributes;
};

enum class TagEdit { AddAttribute, ReplaceFirstAttribute, AddChild };

// The document after one edit of its root, read again from its text.
bool EditAndReread(const std::string& text, TagEdit edit, const std::string& firstName, XmlDocument& again)
{
    XmlDocument doc;
    if (!doc.SetDoc(text) || !doc.FindElem())
        return false;
    bool edited = false;
    switch (edit) {
    case TagEdit::AddAttribute: edited = doc.SetAttrib("w", 7); break;
    case TagEdit::ReplaceFirstAttribute: edited = doc.SetAttrib(firstName, "<\"'&>"); break;
    // The root starts out with no children, so this adds its first child.
    case TagEdit::AddChild: edited = doc.IntoElem() && doc.AddElem("child"); break;
    }
    return edited && again.SetDoc(doc.GetDoc()) && again.FindElem();
}

TEST(XmlDocumentWrite, EditsOfDamagedStartTagsReadBackAsWritten)
{
    // Values without quotes, missing values, quotes of the other kind inside a value, '<' and '>'
    // inside quotes, no space between attributes, stray tokens, a repeated name, and a newline
    // inside a value.
    const std::vector<DamagedTagCase> cases = {
        { "<r a=\"1\" delay_time=/>", { { "a", "1" }, { "delay_time", "" } } },
        { "<r a= >", { { "a", "" } } },
        { "<r a=>", { { "a", "" } } },
        { "<r a=1 b=two/>", { { "a", "1" }, { "b", "two" } } },
        { "<r a=x//>", { { "a", "x/" } } },
        { "<r a=&lt;&bogus;>", { { "a", "<&bogus;" } } },
        { "<r a='say \"hi\"' b=\"it's\"/>", { { "a", "say \"hi\"" }, { "b", "it's" } } },
        { "<r a=\"x<y>z\"/>", { { "a", "x<y>z" } } },
        { "<r a=\"1\"b='2'c=3/>", { { "a", "1" }, { "b", "2" }, { "c", "3" } } },
        { "<r a b=\"2\" c/>", { { "a", "" }, { "b", "2" }, { "c", "" } } },
        { "<r a=x\"q\" b=1>", { { "a", "x" }, { "b", "1" } } },
        { "<r \"stray\" ;=\\ a = 'spaced' />", { { "a", "spaced" } } },
        { "<r a=\"1\" a=\"2\" b=\"3\"/>", { { "a", "1" }, { "b", "3" } } },
        { "<r a=\"line\nbreak\"\tb=\"\"/>", { { "a", "line\nbreak" }, { "b", "" } } },
    };
    for (const DamagedTagCase& c : cases) {
        const std::string tag = c.tag;
        // A self-closing tag stands alone; the other tags get an end tag so that the root is
        // complete.
        const std::string text = tag.ends_with("/>") ? tag : tag + "</r>";
        XmlDocument original;
        ASSERT_TRUE(original.SetDoc(text) && original.FindElem()) << tag;
        for (const auto& [name, value] : c.attributes)
            ASSERT_EQ(original.GetAttrib(name), value) << tag << " " << name;

        for (TagEdit edit : { TagEdit::AddAttribute, TagEdit::ReplaceFirstAttribute, TagEdit::AddChild }) {
            // Every case lists at least one attribute, so front() always has an element.
            const std::string& first = c.attributes.front().first;
            XmlDocument again;
            ASSERT_TRUE(EditAndReread(text, edit, first, again)) << tag << " edit " << static_cast<int>(edit);
            EXPECT_TRUE(again.IsWellFormed()) << again.GetDoc();
            for (const auto& [name, value] : c.attributes) {
                const bool replaced = edit == TagEdit::ReplaceFirstAttribute && name == first;
                // The replacement holds all five characters that need escaping, so the writer must
                // escape them whatever quoting the damaged tag used. Attributes that were not
                // edited must read the same as before.
                EXPECT_EQ(again.GetAttrib(name), replaced ? "<\"'&>" : value) << again.GetDoc() << " " << name;
            }
            if (edit == TagEdit::AddAttribute) {
                EXPECT_EQ(again.GetAttrib("w"), "7") << again.GetDoc();
            }
            if (edit == TagEdit::AddChild) {
                EXPECT_TRUE(again.IntoElem() && again.FindElem("child")) << again.GetDoc();
            }
        }
    }
}

TEST(XmlDocumentWrite, EscapeHelpersAreInverse)
{
    // All five special characters are escaped, including both kinds of quote.
    EXPECT_EQ(XmlDocument::EscapeText("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&apos;");
    EXPECT_EQ(XmlDocument::UnescapeText(XmlDocument::EscapeText("<a href=\"x\">&'")), "<a href=\"x\">&'");
    // Each "]]>" is split the same way: "a]]>" becomes "a]]" at the end of one section and ">" at
    // the start of the next.
    EXPECT_EQ(XmlDocument::MakeCData("a]]>b]]>"), "<![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]>");
}

struct SaveCase {
    const char* declared;
    std::string expectedBytes; // the saved file's bytes
    // The count as text, because it is compared inside the entry's markup.
    const char* lossCount;     // the conversion_loss count, or null when none
};

TEST(XmlDocumentSave, WritesTheDeclaredEncodingAndReportsLoss)
{
    const std::string body = "<r a=\"é€中\"/>";
    // With no declaration, the text is saved unchanged as UTF-8. UTF-16 is written little-endian
    // behind its byte-order mark. The two 8-bit cases show a '?' for each character they cannot
    // hold, and the count of those characters is reported.
    const std::vector<SaveCase> cases = {
        { nullptr, body, nullptr },
        { "UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, nullptr },
        { "UTF-16", "\xFF\xFE<\0?\0x\0m\0l\0 \0v\0e\0r\0s\0i\0o\0n\0=\0\"\0001\0.\0000\0\"\0 \0"
                    "e\0n\0c\0o\0d\0i\0n\0g\0=\0\"\0U\0T\0F\0-\0001\0006\0\"\0?\0>\0"
                    "<\0r\0 \0a\0=\0\"\0\xE9\0\xAC\x20\x2D\x4E\"\0/\0>\0"s,
            nullptr },
        { "windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r a=\"\xE9\x80?\"/>", "1" },
        { "GB2312", "<?xml version=\"1.0\" encoding=\"GB2312\"?><r a=\"\xA8\xA6\x80\xD6\xD0\"/>", nullptr },
        { "ISO-8859-7", "<?xml version=\"1.0\" encoding=\"ISO-8859-7\"?><r a=\"?\xA4?\"/>", "2" },
    };
    TempDir dir;
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.declared ? c.declared : "no declaration");
        const std::string text = c.declared
            ? "<?xml version=\"1.0\" encoding=\"" + std::string(c.declared) + "\"?>" + body
            : body;
        XmlDocument doc;
        ASSERT_TRUE(doc.SetDoc(text));
        // Every case writes the same file name, so each save replaces the one before.
        const std::string path = dir.File("out.xml");
        ASSERT_TRUE(doc.Save(path)) << doc.GetResult();
        EXPECT_EQ(ReadFileBytes(path), c.expectedBytes);
        // The whole entry is matched, so a wrong count fails as well as a missing entry.
        const std::string loss = c.lossCount ? "<conversion_loss count=\""s + c.lossCount + "\"/>" : "";
        if (c.lossCount)
            EXPECT_NE(doc.GetResult().find(loss), std::string::npos) << doc.GetResult();
        else
            EXPECT_EQ(doc.GetResult().find("conversion_loss"), std::string::npos) << doc.GetResult();

        // What was saved loads back to the same text, less what the encoding could not hold.
        XmlDocument loaded;
        ASSERT_TRUE(loaded.Load(path)) << loaded.GetResult();
        // Text is compared only for lossless cases, because a '?' written for a lost character
        // reads back as '?'.
        if (!c.lossCount) {
            EXPECT_EQ(loaded.GetDoc(), text);
        }
    }
}

TEST(XmlDocumentSave, UnwritablePathFailsAndLeavesNothingBehind)
{
    TempDir dir;
    XmlDocument doc;
    ASSERT_TRUE(doc.SetDoc("<r/>"));
    // Save does not create missing parent folders, and it reports the failure as a file_error
    // entry.
    EXPECT_FALSE(doc.Save(dir.File("no/such/folder/out.xml")));
    EXPECT_NE(doc.GetResult().find("<file_error>"), std::string::npos);

    // A folder where the file should go cannot be replaced, not even by root.
    std::filesystem::create_directories(dir.File("taken.xml/inner"));
    EXPECT_FALSE(doc.Save(dir.File("taken.xml")));
    // The folder and its content stay in place after the failed save.
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken.xml/inner")));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    // Only taken.xml remains in the folder, so any temporary file left behind would raise the
    // count.
    EXPECT_EQ(files, 1u); // no temporary file left behind
}

TEST(XmlDocumentHostile, DeepNestingIsBoundedAndHarmless)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    XmlDocument doc;
    // 100000 unclosed start tags make SetDoc fail with nesting_too_deep, yet the text is kept
    // whole.
    EXPECT_FALSE(doc.SetDoc(deep));
    EXPECT_NE(doc.GetResult().find("<nesting_too_deep"), std::string::npos);
    EXPECT_EQ(doc.GetDoc(), deep);
    // Walking down as far as the index goes ends.
    int depth = 0;
    // Each pass enters one more level. The count, 256, is the number of nested elements that can
    // be reached, starting at the root.
    while (doc.FindElem() && doc.IntoElem())
        ++depth;
    EXPECT_EQ(depth, 256);
}

TEST(XmlDocumentHostile, ManyErrorsKeepTheResultSmall)
{
    std::string text = "<r>";
    // Each of the 50000 lone end tags is a separate error.
    for (int i = 0; i < 50000; ++i)
        text += "</x>";
    text += "</r>";
    XmlDocument doc;
    EXPECT_FALSE(doc.SetDoc(text));
    EXPECT_LT(doc.GetResult().size(), 10000u);
    // The first 100 errors are listed in full and the rest are only counted: 50000 − 100 = 49900.
    EXPECT_NE(doc.GetResult().find("<more_errors count=\"49900\"/>"), std::string::npos);
}

TEST(XmlDocumentWrite, RepeatedEditsKeepEveryElementIntact)
{
    // Enough rewrites of a large attribute to make the document drop its replaced text.
    XmlDocument doc;
    // The original "a" keeps its single quotes and gets no v attribute, because the rewrites hit
    // the added elements.
    ASSERT_TRUE(doc.SetDoc("<r><a k='1'/>\n<b>data</b></r>"));
    ASSERT_TRUE(doc.FindElem());
    ASSERT_TRUE(doc.IntoElem());
    ASSERT_TRUE(doc.FindElem("a"));
    const std::string big(1000, 'x');
    // Every 50 passes a new element is added after the current one and becomes current. The
    // following passes rewrite its v, so each n element keeps the value from the last pass before
    // the next one, i + 49; for example, n0 ends with 49.
    for (int i = 0; i < 300; ++i) {
        if (i % 50 == 0) {
            ASSERT_TRUE(doc.AddElem("n" + std::to_string(i)));
        }
        ASSERT_TRUE(doc.SetAttrib("v", big + std::to_string(i)));
    }
    std::string expected = "<r><a k='1'/>";
    for (int i = 0; i < 300; i += 50)
        expected += "\n  <n" + std::to_string(i) + " v=\"" + big + std::to_string(i + 49) + "\"/>";
    expected += "\n<b>data</b></r>";
    EXPECT_EQ(doc.GetDoc(), expected);
}

} // namespace
