/*
 * Implements XmlDocument on top of an XmlTree, which holds the document text and, for each
 * element, spans named lead, tag, tail and end. Load and LoadFromBytes turn file bytes into UTF-8
 * with DecodeXmlFile, and Parse hands the text to XmlParser, recording its issues in the XmlResult
 * that GetResult shows. The position is two node indices in Impl, parent and current, which
 * FindElem, IntoElem and OutOfElem move. SetAttrib and AddElem change the document by writing new
 * tag text into the tree's spans, and GetDoc serializes the tree back to text.
 */
#include "xml/XmlDocument.h"

#include "platform/FileIo.h"
#include "platform/TextCodec.h"
#include "xml/XmlSyntax.h"
#include "xml/XmlEncoding.h"
#include "xml/XmlParser.h"
#include "xml/XmlResult.h"
#include "xml/XmlTree.h"

#include <cerrno>
#include <cstring>

namespace clavora {

namespace {

// Larger files are refused: none of the program's files comes near, and decoding may
// triple the size in memory.
constexpr size_t kMaxFileBytes = 64u << 20;
// Marks "no element": no current element, and the end of a child or sibling chain.
constexpr int32_t kNone = -1;

// Refuses empty names, any character at which XmlParser stops reading a name, '&' and NUL, so a
// name written into a tag reads back as that same name.
bool IsValidName(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name) {
        if (XmlParser::IsNameEnd(c) || c == '&' || c == '\0')
            return false;
    }
    return true;
}

// True for empty text too; only the four XML whitespace characters count.
bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool EndsWithLineBreak(std::string_view text)
{
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// The character data of element content: text unescaped, CDATA unwrapped, comments and
// processing instructions left out.
std::string ContentData(std::string_view content)
{
    std::string data;
    size_t pos = 0;
    // Each pass copies the text up to the next '<' unescaped, then handles the construct at that
    // '<'; for example a&amp;b<![CDATA[<x>]]><!--n-->c gives a&b<x>c.
    while (pos < content.size()) {
        const size_t lt = content.find('<', pos);
        data += XmlDocument::UnescapeText(content.substr(pos, lt - pos));
        if (lt == std::string_view::npos)
            break;
        const std::string_view rest = content.substr(lt);
        size_t skipTo;
        if (rest.starts_with("<![CDATA[")) {
            // 9 is the length of "<![CDATA["; the section body is copied without unescaping.
            const size_t end = content.find("]]>", lt + 9);
            data += content.substr(lt + 9, end - (lt + 9));
            // An unended CDATA section keeps the rest of the content as data, while an unended
            // comment or processing instruction drops it; either way the loop then stops.
            skipTo = end == std::string_view::npos ? end : end + 3;
        } else if (rest.starts_with("<!--")) {
            const size_t end = content.find("-->", lt + 4);
            skipTo = end == std::string_view::npos ? end : end + 3;
        } else if (rest.starts_with("<?")) {
            const size_t end = content.find("?>", lt + 2);
            skipTo = end == std::string_view::npos ? end : end + 2;
        } else {
            // A '<' that starts none of these constructs is kept as a literal character.
            data += '<';
            skipTo = lt + 1;
        }
        if (skipTo == std::string_view::npos)
            break;
        pos = skipTo;
    }
    return data;
}

// An attribute for NormalStartTag to set; the default value sets nothing.
struct XmlAttributeValue {
    std::string_view name; // empty: none
    std::string_view value;
};

// A start tag written back with every attribute as name="value" in the order read, each value
// re-escaped; `set` replaces the first attribute of its name or comes last. A damaged
// attribute (no value, a bare value, no space before the next one) then reads back as it read
// before, and nothing written after it can be taken for its value.
std::string NormalStartTag(std::string_view tag, size_t nameLength, bool empty, XmlAttributeValue set)
{
    // Keeps '<' and the element name, which is nameLength bytes long after it.
    std::string out(tag.substr(0, 1 + nameLength));
    const auto append = [&out](std::string_view name, std::string_view escapedValue) {
        out.append(" ").append(name).append("=\"").append(escapedValue).append("\"");
    };
    // Stays true until the attribute to set has been written, so only the first attribute of that
    // name is replaced.
    bool pending = !set.name.empty();
    XmlAttributeScanner scanner(tag, nameLength);
    XmlAttributeSpan span;
    while (scanner.Next(span)) {
        const std::string_view name = tag.substr(span.nameStart, span.nameEnd - span.nameStart);
        if (pending && name == set.name) {
            append(name, XmlDocument::EscapeText(set.value));
            pending = false;
        } else {
            const std::string_view raw = tag.substr(span.valueStart, span.valueEnd - span.valueStart);
            // Unescaping and escaping again gives each value one form: raw 1 & 2 and 1 &amp; 2
            // both come out as 1 &amp; 2, and a quote inside becomes &quot; so the double quotes
            // written around it hold.
            append(name, XmlDocument::EscapeText(XmlDocument::UnescapeText(raw)));
        }
    }
    // The attribute was not in the tag, so it goes last.
    if (pending)
        append(set.name, XmlDocument::EscapeText(set.value));
    out += empty ? "/>" : ">";
    return out;
}

} // namespace

// Per-document state behind XmlDocument: the tree, the result record, counts from the last parse
// and the navigation position.
struct XmlDocument::Impl {
    XmlTree tree;
    XmlResult result;
    int rootCount = 0;
    // Parse issues, less the one for a missing root element (see Parse).
    size_t syntaxErrors = 0;
    // Line break for new text, taken from the last parsed text: "\r\n" if it contains one
    // anywhere, otherwise "\n".
    std::string lineBreak = "\n";
    // Element whose children FindElem searches; kDocument is the document level.
    int32_t parent = XmlTree::kDocument;
    // kNone until FindElem finds an element below parent.
    int32_t current = kNone;

    void Parse(std::string text)
    {
        // Indices from the previous tree mean nothing in the new one, so the position is reset
        // first.
        parent = XmlTree::kDocument;
        current = kNone;
        lineBreak = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        // Text over the tree's limit is not parsed: the document is left empty, counted as one
        // syntax error and reported as a file_error with the system message for EFBIG.
        if (text.size() > XmlTree::kMaxTextBytes) {
            tree.Reset({});
            rootCount = 0;
            syntaxErrors = 1;
            result.Add("file_error", {}, std::strerror(EFBIG));
            return;
        }
        tree.Reset(std::move(text));
        const XmlParseReport report = XmlParser::Parse(tree);
        for (const XmlIssue& issue : report.issues) {
            if (issue.name.empty())
                result.Add(issue.kind, { { "type", issue.type }, { "offset", std::to_string(issue.offset) } });
            else
                result.Add(issue.kind, { { "type", issue.type }, { "offset", std::to_string(issue.offset) },
                                           { "name", issue.name } });
        }
        // Issues beyond those listed are reported only as a count, e.g. 12 counted and 10 listed
        // give count 2.
        if (report.issueCount > report.issues.size())
            result.Add("more_errors", { { "count", std::to_string(report.issueCount - report.issues.size()) } });
        rootCount = report.rootCount;
        // When no root element was found one issue is discounted, so a text without elements,
        // which SetDoc accepts for building, counts as error-free.
        syntaxErrors = report.issueCount - (rootCount == 0 ? 1 : 0);
    }

    // Only valid while current is not kNone; callers check that first.
    XmlNode& Current() { return tree.Node(current); }
    const XmlNode& Current() const { return tree.Node(current); }

    // Makes an empty-element tag "<p .../>" a start tag with an end tag, so it can hold children.
    bool OpenUp(int32_t index)
    {
        // The document level has no tag to change, and a tag without "/>" already has an end tag.
        if (index == XmlTree::kDocument)
            return true;
        const std::string_view tag = tree.View(tree.Node(index).tag);
        if (!tag.ends_with("/>"))
            return true;
        // Cutting "/>" off a damaged tag can leave one that still ends in '/' (a bare value
        // "x/"), so the tag is written back whole.
        const std::string start = NormalStartTag(tag, tree.Node(index).nameLength, false, {});
        // The end tag repeats the element's name; both spans are replaced, and false comes back if
        // either replace fails.
        const std::string end = std::string("</").append(tree.Name(index)).append(">");
        return tree.Replace(tree.Node(index).tag, start) && tree.Replace(tree.Node(index).end, end);
    }
};

XmlDocument::XmlDocument() : m_impl(std::make_unique<Impl>()) { }
XmlDocument::~XmlDocument() = default;

bool XmlDocument::SetDoc(std::string_view utf8Text)
{
    // Parse adds to the record without clearing it, so the record is cleared here and describes
    // this text alone; zero roots pass, unlike IsWellFormed, so a new document can start from
    // empty text.
    m_impl->result.Clear();
    m_impl->Parse(std::string(utf8Text));
    return m_impl->syntaxErrors == 0 && m_impl->rootCount <= 1;
}

std::string XmlDocument::GetDoc() const { return m_impl->tree.Serialize(); }

// Stricter than SetDoc's result: exactly one root element is needed.
bool XmlDocument::IsWellFormed() const { return m_impl->syntaxErrors == 0 && m_impl->rootCount == 1; }

bool XmlDocument::Load(const std::string& path)
{
    m_impl->result.Clear();
    std::string bytes;
    std::string error;
    // The size cap is handed to ReadWholeFile.
    if (!ReadWholeFile(path, kMaxFileBytes, bytes, error)) {
        // The document is emptied, and whatever Parse recorded for the empty text is dropped so
        // the record holds only the file error.
        m_impl->Parse({});
        m_impl->result.Clear();
        m_impl->result.Add("file_error", {}, error);
        return false;
    }
    return LoadFromBytes(bytes);
}

bool XmlDocument::LoadFromBytes(std::string_view bytes)
{
    m_impl->result.Clear();
    // The same cap as Load, checked here for bytes that did not come through ReadWholeFile.
    if (bytes.size() > kMaxFileBytes) {
        m_impl->Parse({});
        m_impl->result.Clear();
        m_impl->result.Add("file_error", {}, std::strerror(EFBIG));
        return false;
    }
    // DecodeXmlFile writes the read and conversion notes first, so parse issues follow them in the
    // record; success needs exactly one root, as in IsWellFormed.
    m_impl->Parse(DecodeXmlFile(bytes, m_impl->result));
    return IsWellFormed();
}

bool XmlDocument::Save(const std::string& path)
{
    XmlResult& result = m_impl->result;
    result.Clear();
    // The target encoding comes from the declaration in the current text, so editing the
    // declaration changes how the file is written.
    const XmlEncoded encoded = EncodeXmlFile(GetDoc());
    std::string error;
    if (!WriteFileAtomically(path, encoded.bytes, error)) {
        result.Add("file_error", {}, error);
        return false;
    }
    result.Add("write", { { "encoding", encoded.encoding }, { "length", std::to_string(encoded.bytes.size()) } });
    // Any encoding name other than "UTF-8", an iconv name included, is noted as a conversion.
    if (encoded.encoding != "UTF-8")
        result.Add("converted_to", { { "encoding", encoded.encoding } });
    if (encoded.lost > 0)
        result.Add("conversion_loss", { { "count", std::to_string(encoded.lost) } });
    return true;
}

const std::string& XmlDocument::GetResult() const { return m_impl->result.Text(); }

void XmlDocument::ResetPos()
{
    m_impl->parent = XmlTree::kDocument;
    m_impl->current = kNone;
}

bool XmlDocument::FindElem(std::string_view name)
{
    const XmlTree& tree = m_impl->tree;
    // With nothing current the search starts at the parent's first child, otherwise at the current
    // element's next sibling; current moves only on a match, so a failed search leaves the
    // position as it was.
    int32_t n = m_impl->current == kNone ? tree.Node(m_impl->parent).firstChild : tree.Node(m_impl->current).next;
    for (; n != kNone; n = tree.Node(n).next) {
        if (name.empty() || tree.Name(n) == name) {
            m_impl->current = n;
            return true;
        }
    }
    return false;
}

bool XmlDocument::IntoElem()
{
    if (m_impl->current == kNone)
        return false;
    m_impl->parent = m_impl->current;
    m_impl->current = kNone;
    return true;
}

bool XmlDocument::OutOfElem()
{
    if (m_impl->parent == XmlTree::kDocument)
        return false;
    // The parent becomes current and its own parent the new parent, so a later FindElem goes on
    // after the element just left.
    m_impl->current = m_impl->parent;
    m_impl->parent = m_impl->tree.Node(m_impl->parent).parent;
    return true;
}

std::string XmlDocument::GetTagName() const
{
    if (m_impl->current == kNone)
        return {};
    return std::string(m_impl->tree.Name(m_impl->current));
}

std::string XmlDocument::GetData() const
{
    // Only a leaf element has data; text around child elements is layout.
    if (m_impl->current == kNone || m_impl->Current().firstChild != kNone)
        return {};
    // For a leaf the tail span holds the content between start and end tag, where AddElem writes
    // it.
    return ContentData(m_impl->tree.View(m_impl->Current().tail));
}

std::string XmlDocument::GetAttrib(std::string_view name) const
{
    if (m_impl->current == kNone)
        return {};
    const std::string_view tag = m_impl->tree.View(m_impl->Current().tag);
    XmlAttributeSpan found;
    if (!FindXmlAttribute(tag, m_impl->Current().nameLength, name, found))
        return {};
    // The value span is raw tag text; entities are decoded only here.
    return UnescapeText(tag.substr(found.valueStart, found.valueEnd - found.valueStart));
}

bool XmlDocument::SetAttrib(std::string_view name, std::string_view value)
{
    // Names failing IsValidName are refused before the tag is touched.
    if (m_impl->current == kNone || !IsValidName(name))
        return false;
    XmlTree& tree = m_impl->tree;
    const std::string_view tag = tree.View(m_impl->Current().tag);
    // The whole start tag is rewritten through NormalStartTag, keeping the "/>" of an
    // empty-element tag, so the element stays empty.
    const std::string changed = NormalStartTag(tag, m_impl->Current().nameLength, tag.ends_with("/>"),
        XmlAttributeValue { name, value });
    if (!tree.Replace(m_impl->Current().tag, changed))
        return false;
    tree.CompactIfWasteful();
    return true;
}

// For example -5 is written as "-5".
bool XmlDocument::SetAttrib(std::string_view name, int value) { return SetAttrib(name, std::to_string(value)); }

bool XmlDocument::AddElem(std::string_view name, std::string_view data)
{
    return AddElem(name, data, DataForm::Escaped);
}

bool XmlDocument::AddElem(std::string_view name, std::string_view data, DataForm form)
{
    Impl& d = *m_impl;
    XmlTree& tree = d.tree;
    const int32_t parent = d.parent;
    const bool atTop = parent == XmlTree::kDocument;
    // Only one root element: at the document level a second one is refused.
    if (!IsValidName(name) || (atTop && d.rootCount > 0))
        return false;
    // Top-level elements have depth 0 and children one more than their parent; an element at the
    // parser's depth limit is refused.
    const int depth = atTop ? 0 : tree.Depth(parent) + 1;
    if (static_cast<size_t>(depth) >= XmlParser::kMaxDepth)
        return false;

    XmlNode node;
    node.nameLength = static_cast<uint32_t>(name.size());
    // Two spaces per level: at depth 2 the new element's lead is the line break and four spaces.
    const std::string indent(2 * static_cast<size_t>(depth), ' ');
    std::string lead = d.lineBreak + indent;
    std::string parentTail;
    if (d.current == kNone) {
        // Appending after the last child: the parent's trailing text moves before the new element.
        const std::string_view old = tree.View(tree.Node(parent).tail);
        // At the top level the document's trailing text becomes the lead, given a line break at
        // its end when it has none, and the document tail becomes a single line break.
        if (atTop) {
            lead = old.empty() || EndsWithLineBreak(old) ? std::string(old) : std::string(old) + d.lineBreak;
            parentTail = d.lineBreak;
        } else {
            // Inside an element a blank tail gives way to the new indentation, while text that is
            // not blank stays in front of it; the parent's tail becomes the indentation of its end
            // tag, e.g. at depth 2 a line break and two spaces.
            lead = (IsBlank(old) ? std::string() : std::string(old)) + lead;
            parentTail = d.lineBreak + std::string(indent.size() - 2, ' ');
        }
    }
    const std::string content = form == DataForm::CData ? MakeCData(data) : EscapeText(data);
    // Without data the element is an empty-element tag with no end tag; OpenUp turns it into a
    // start tag when a child is added later.
    const std::string startTag = std::string("<").append(name).append(data.empty() ? "/>" : ">");
    const std::string endTag = data.empty() ? std::string() : std::string("</").append(name).append(">");
    // OpenUp runs first, so the parent has an end tag before the child's text is placed; each
    // Append stores text and sets the node's span.
    if (!d.OpenUp(parent) || !tree.Append(lead, node.lead) || !tree.Append(startTag, node.tag)
        || !tree.Append(content, node.tail) || !tree.Append(endTag, node.end))
        return false;
    // Only appending as last child changes the parent's tail; inserting after a current element
    // leaves it.
    if (d.current == kNone && !tree.Replace(tree.Node(parent).tail, parentTail))
        return false;

    const int32_t index = tree.NewNode();
    tree.Node(index) = node;
    if (d.current == kNone)
        tree.AppendChild(parent, index);
    else
        tree.InsertAfter(d.current, index);
    // The new element becomes current, so further AddElem calls place their elements after it.
    d.current = index;
    if (atTop)
        ++d.rootCount;
    tree.CompactIfWasteful();
    return true;
}

std::string XmlDocument::EscapeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        // For example a<"b" becomes a&lt;&quot;b&quot;.
        case '<': out += "&lt;"; break;
        case '&': out += "&amp;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string XmlDocument::UnescapeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t amp = text.find('&', pos);
        out.append(text.substr(pos, amp - pos));
        if (amp == std::string_view::npos)
            break;
        size_t length = 0;
        // Gives the code point and the reference's length, or length 0 when no known reference
        // starts here, in which case the '&' is kept; decoded text is not scanned again, so
        // &#65;&foo;&amp;lt; gives A&foo;&lt;.
        const char32_t cp = DecodeXmlReference(text.substr(amp), length);
        if (length == 0) {
            out += '&';
            pos = amp + 1;
        } else {
            AppendUtf8(out, cp);
            pos = amp + length;
        }
    }
    return out;
}

std::string XmlDocument::MakeCData(std::string_view text)
{
    std::string out = "<![CDATA[";
    size_t pos = 0;
    // Each "]]>" is split after its "]]", closing one section and opening the next: a]]>b gives
    // <![CDATA[a]]]]><![CDATA[>b]]>, which reads back as a]]>b.
    for (size_t split = text.find("]]>"); split != std::string_view::npos; split = text.find("]]>", pos)) {
        out.append(text.substr(pos, split + 2 - pos)).append("]]><![CDATA[");
        pos = split + 2;
    }
    out.append(text.substr(pos)).append("]]>");
    return out;
}

} // namespace clavora
