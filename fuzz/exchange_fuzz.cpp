// Reads any bytes as a profile file and as a macro file, as an import does before it stores
// anything: nothing may pass the limits, and whatever a file gives is written out as a file
// again and must read back the same. The file name helpers get a piece of the input too.
#include "exchange/ExchangeFormat.h"
#include "exchange/ExchangeNames.h"
#include "xml/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace clavora;

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void CheckProfile(XmlDocument& doc)
{
    ProfileWithMacros profile;
    if (exchange::ReadProfileDocument(doc, profile) != ExchangeStatus::Ok) {
        Check(profile == ProfileWithMacros {});
        return;
    }
    Check(profile.keys.size() <= exchange::kMaxKeyItems && profile.macros.size() <= exchange::kMaxMacros);
    size_t events = 0;
    for (const MacroWithEvents& macro : profile.macros)
        events += macro.events.size();
    Check(events <= exchange::kMaxEvents);

    XmlDocument written;
    Check(exchange::BuildProfileDocument(profile, written));
    const std::string text = written.GetDoc();
    Check(text.starts_with(exchange::kDeclaration));
    XmlDocument again;
    Check(again.LoadFromBytes(text));
    ProfileWithMacros back;
    Check(exchange::ReadProfileDocument(again, back) == ExchangeStatus::Ok);
    Check(back == profile);
}

void CheckMacro(XmlDocument& doc)
{
    MacroWithEvents macro;
    if (exchange::ReadMacroDocument(doc, macro) != ExchangeStatus::Ok) {
        Check(macro == MacroWithEvents {});
        return;
    }
    Check(macro.events.size() <= exchange::kMaxEvents && macro.macro.macro_id == 0);
    XmlDocument written;
    Check(exchange::BuildMacroDocument(macro, written));
    XmlDocument again;
    Check(again.LoadFromBytes(written.GetDoc()));
    MacroWithEvents back;
    Check(exchange::ReadMacroDocument(again, back) == ExchangeStatus::Ok);
    Check(back == macro);
}

void CheckNames(std::string_view piece)
{
    const std::string name(piece);
    const std::string file = exchange::SuggestedFileName(name, "Profile");
    Check(file.ends_with(".xml") && file.find('/') == std::string::npos
        && file.find('\0') == std::string::npos);
    Check(file[0] != '.' && file.size() <= 255);
    Check(exchange::NameFromFileName(name).find('/') == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The importer looks at the size before it reads anything.
    if (size > exchange::kMaxFileBytes)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    XmlDocument doc;
    doc.LoadFromBytes(bytes);
    CheckProfile(doc);
    CheckMacro(doc);
    CheckNames(bytes.substr(0, 300));
    return 0;
}
