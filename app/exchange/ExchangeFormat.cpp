/*
 * Builds and reads the profile and macro exchange documents through XmlDocument's moving position.
 * The writers chain every call with &&, so the first failed call skips the rest and returns false.
 * The readers go through Reader, which keeps one status and the event count for the whole
 * document. On any refusal the readers empty their output, so a caller gets either a whole file or
 * nothing.
 */
#include "exchange/ExchangeFormat.h"

#include "platform/DecimalText.h"
#include "platform/Utf8Text.h"
#include "xml/XmlDocument.h"

namespace clavora::exchange {

namespace {

// Element and attribute names of both files.
constexpr const char* kProfileRoot = "profile";
constexpr const char* kMacroRoot = "macro";
constexpr const char* kProfileInfo = "profileinfo";
constexpr const char* kKeyItems = "keyitems";
constexpr const char* kMacroInfo = "macroinfo";
constexpr const char* kMacroItems = "macroitems";
constexpr const char* kItem = "item";

constexpr const char* kName = "name";
constexpr const char* kMacroId = "macro_id";
constexpr const char* kTimes = "times";
constexpr const char* kDelayType = "type";
constexpr const char* kDelayTime = "delaytime";

constexpr const char* kEventDesc = "desc";
constexpr const char* kEventType = "type";
constexpr const char* kEventValue = "value";
constexpr const char* kEventDelay = "delay_time";

constexpr const char* kFnLayer = "fn_layer";
constexpr const char* kKeyCode = "key_code";
constexpr const char* kLayoutValue = "layout_value";
constexpr const char* kLayoutDesc = "layout_desc";
constexpr const char* kMacroType = "macro_type";
constexpr const char* kMacroValue = "macro_value";
constexpr const char* kMacroValue2 = "macro_value2";
constexpr const char* kMacroValue3 = "macro_value3";
constexpr const char* kMacroDesc = "macro_desc";

// --- Writing ---------------------------------------------------------------------------------

// Adds the macro element (with its id for a profile file) and its events, and leaves the
// position on the macro element.
bool AddMacro(XmlDocument& doc, const MacroWithEvents& m, bool withId)
{
    // The macro's events become item children of a macroitems element inside macroinfo.
    bool ok = doc.AddElem(kMacroInfo) && doc.SetAttrib(kName, m.macro.name);
    if (withId)
        ok = ok && doc.SetAttrib(kMacroId, m.macro.macro_id);
    ok = ok && doc.SetAttrib(kTimes, m.macro.play_times) && doc.SetAttrib(kDelayType, m.macro.delay_type)
        && doc.SetAttrib(kDelayTime, m.macro.delay_time) && doc.IntoElem() && doc.AddElem(kMacroItems)
        && doc.IntoElem();
    for (const MacroEvent& e : m.events) {
        ok = ok && doc.AddElem(kItem) && doc.SetAttrib(kEventDesc, e.desc)
            && doc.SetAttrib(kEventType, e.type) && doc.SetAttrib(kEventValue, e.value)
            && doc.SetAttrib(kEventDelay, e.delay_time);
    }
    // The first OutOfElem leaves the item list and the second leaves macroitems, so the position
    // ends on macroinfo and the next macro is added as its sibling.
    return ok && doc.OutOfElem() && doc.OutOfElem();
}

bool AddKey(XmlDocument& doc, const KeyAssignment& k)
{
    return doc.AddElem(kItem) && doc.SetAttrib(kFnLayer, k.fn_layer) && doc.SetAttrib(kKeyCode, k.key_code)
        && doc.SetAttrib(kLayoutValue, k.layout_value) && doc.SetAttrib(kLayoutDesc, k.layout_desc)
        && doc.SetAttrib(kMacroType, k.macro_type) && doc.SetAttrib(kMacroValue, k.macro_value)
        && doc.SetAttrib(kMacroValue2, k.macro_value2) && doc.SetAttrib(kMacroValue3, k.macro_value3)
        && doc.SetAttrib(kMacroDesc, k.macro_desc);
}

// --- Reading ---------------------------------------------------------------------------------

// Reads attributes of the document's current element, keeping count of what the file holds so
// far against the limits.
class Reader {
public:
    explicit Reader(XmlDocument& doc)
        : m_doc(doc)
    {
    }

    int Number(const char* name) const { return DecimalToInt(m_doc.GetAttrib(name)); }

    // A text attribute; a text past the limit refuses the file.
    std::string Text(const char* name)
    {
        std::string text = m_doc.GetAttrib(name);
        // A text over the limit refuses the whole file with TooLarge rather than being shortened.
        if (text.size() > kMaxTextBytes) {
            m_status = ExchangeStatus::TooLarge;
            return {};
        }
        return ValidUtf8Prefix(text, kMaxTextBytes);
    }

    // Counts one more of something; false (and the file refused) past the limit.
    bool Count(std::size_t& count, std::size_t limit)
    {
        // The count goes up before the check, so exactly limit entries are allowed; with limit 2,
        // the third call makes the count 3 and returns false.
        if (++count > limit)
            m_status = ExchangeStatus::TooLarge;
        return Ok();
    }

    // The macro element at the position and its events (from the first event list in it).
    MacroWithEvents Macro(bool withId)
    {
        MacroWithEvents m;
        m.macro.name = Text(kName);
        // A macro file carries no id, so it is read as 0.
        m.macro.macro_id = withId ? Number(kMacroId) : 0;
        m.macro.play_times = Number(kTimes);
        m.macro.delay_type = Number(kDelayType);
        m.macro.delay_time = Number(kDelayTime);
        // A macro element without children yields the macro with no events.
        if (!m_doc.IntoElem())
            return m;
        if (m_doc.FindElem(kMacroItems) && m_doc.IntoElem()) {
            // m_events belongs to the Reader, so kMaxEvents caps the events of all macros in one
            // document together, not per macro.
            while (Ok() && m_doc.FindElem(kItem) && Count(m_events, kMaxEvents)) {
                MacroEvent e;
                e.desc = Text(kEventDesc);
                e.type = Number(kEventType);
                e.value = Number(kEventValue);
                e.delay_time = Number(kEventDelay);
                // record_index is the event's place within this macro, starting at 0.
                e.record_index = static_cast<int>(m.events.size());
                m.events.push_back(std::move(e));
            }
            m_doc.OutOfElem();
        }
        // Leaving the children brings the position back onto macroinfo, so the caller's next
        // FindElem moves on to the next sibling.
        m_doc.OutOfElem();
        return m;
    }

    KeyAssignment Key()
    {
        KeyAssignment k;
        k.fn_layer = Number(kFnLayer);
        k.key_code = Number(kKeyCode);
        k.layout_value = Number(kLayoutValue);
        k.layout_desc = Text(kLayoutDesc);
        k.macro_type = Number(kMacroType);
        k.macro_value = Number(kMacroValue);
        k.macro_value2 = Number(kMacroValue2);
        k.macro_value3 = Number(kMacroValue3);
        k.macro_desc = Text(kMacroDesc);
        return k;
    }

    bool Ok() const { return m_status == ExchangeStatus::Ok; }
    ExchangeStatus Status() const { return m_status; }

private:
    XmlDocument& m_doc;
    ExchangeStatus m_status = ExchangeStatus::Ok;
    std::size_t m_events = 0;
};

// Moves to the root element; true when it has the name.
bool AtRoot(XmlDocument& doc, const char* name)
{
    doc.ResetPos();
    // FindElem with no name takes the first top-level element, so only the first root counts.
    return doc.IsWellFormed() && doc.FindElem() && doc.GetTagName() == name;
}

} // namespace

bool BuildProfileDocument(const ProfileWithMacros& profile, XmlDocument& doc)
{
    // SetDoc starts the document afresh with the declaration. Profileinfo and keyitems are
    // siblings under the root, and the key items go inside keyitems.
    bool ok = doc.SetDoc(kDeclaration) && doc.AddElem(kProfileRoot) && doc.IntoElem()
        && doc.AddElem(kProfileInfo) && doc.SetAttrib(kName, profile.name) && doc.AddElem(kKeyItems)
        && doc.IntoElem();
    for (const KeyAssignment& key : profile.keys)
        ok = ok && AddKey(doc, key);
    // This leaves keyitems, so the macros are added as further children of the root after it.
    ok = ok && doc.OutOfElem();
    for (const MacroWithEvents& macro : profile.macros)
        ok = ok && AddMacro(doc, macro, true);
    return ok;
}

bool BuildMacroDocument(const MacroWithEvents& macro, XmlDocument& doc)
{
    return doc.SetDoc(kDeclaration) && doc.AddElem(kMacroRoot) && doc.IntoElem()
        && AddMacro(doc, macro, false);
}

ExchangeStatus ReadProfileDocument(XmlDocument& doc, ProfileWithMacros& out)
{
    out = {};
    // Anything but a well-formed document with a profile root that has children is refused as
    // NotExchangeFile.
    if (!AtRoot(doc, kProfileRoot) || !doc.IntoElem())
        return ExchangeStatus::NotExchangeFile;
    Reader read(doc);
    if (doc.FindElem(kProfileInfo))
        out.name = read.Text(kName);

    // Each pass starts again at the root's first child, so the macros and the key list are looked
    // up from the start of the root whatever else was found before.
    doc.ResetPos();
    doc.FindElem();
    doc.IntoElem();
    std::size_t macros = 0;
    // Ok is checked first, so the loop stops right after a macro whose text or events went past a
    // limit.
    while (read.Ok() && doc.FindElem(kMacroInfo) && read.Count(macros, kMaxMacros))
        out.macros.push_back(read.Macro(true));

    doc.ResetPos();
    doc.FindElem();
    doc.IntoElem();
    std::size_t keys = 0;
    if (read.Ok() && doc.FindElem(kKeyItems) && doc.IntoElem()) {
        // Only the first keyitems element is read; the break catches a key whose text went past
        // the limit.
        while (doc.FindElem(kItem) && read.Count(keys, kMaxKeyItems)) {
            out.keys.push_back(read.Key());
            if (!read.Ok())
                break;
        }
    }
    // Any refusal clears what was read so far, so the caller never sees a partial profile.
    if (!read.Ok())
        out = {};
    return read.Status();
}

ExchangeStatus ReadMacroDocument(XmlDocument& doc, MacroWithEvents& out)
{
    out = {};
    // Only the first macroinfo under a macro root is read; any further ones are ignored.
    if (!AtRoot(doc, kMacroRoot) || !doc.IntoElem() || !doc.FindElem(kMacroInfo))
        return ExchangeStatus::NotExchangeFile;
    Reader read(doc);
    out = read.Macro(false);
    if (!read.Ok())
        out = {};
    return read.Status();
}

} // namespace clavora::exchange
