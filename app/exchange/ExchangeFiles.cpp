#include "exchange/ExchangeFiles.h"

#include "exchange/ExchangeFormat.h"
#include "exchange/ExchangeNames.h"
#include "store/DataStore.h"
#include "xml/XmlDocument.h"

#include <sys/stat.h>

namespace clavora {

namespace {

constexpr int kLayer = 0;

// Loads an exchange file: a regular file within the size limit that is well-formed XML. The
// size is looked at before anything is read, and a pipe or a device is never opened, so no
// file can make the program wait or fill its memory.
ExchangeStatus LoadFile(const std::string& path, XmlDocument& doc)
{
    struct stat st { };
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return ExchangeStatus::CannotRead;
    if (static_cast<unsigned long long>(st.st_size) > exchange::kMaxFileBytes)
        return ExchangeStatus::TooLarge;
    if (doc.Load(path))
        return ExchangeStatus::Ok;
    return doc.GetResult().find("file_error") != std::string::npos ? ExchangeStatus::CannotRead
                                                                   : ExchangeStatus::NotExchangeFile;
}

// The stored macro with its events. A macro that is gone still gets its element, so the file
// keeps one per key that plays a macro: with its id and nothing else.
MacroWithEvents StoredMacro(DataStore& store, int macro)
{
    MacroWithEvents m;
    if (store.GetMacro(macro, m.macro)) {
        store.ListMacroEvents(macro, m.events);
    } else {
        m.macro.macro_id = macro;
        m.macro.play_times = 0;
        m.macro.delay_type = 0;
    }
    return m;
}

ExchangeStatus Save(XmlDocument& doc, const std::string& path)
{
    return doc.Save(path) ? ExchangeStatus::Ok : ExchangeStatus::CannotWrite;
}

} // namespace

ExchangeFiles::ExchangeFiles(DataStore& store)
    : m_store(store)
{
}

ExchangeStatus ExchangeFiles::ExportProfile(int profile, const std::string& path)
{
    ProfileWithMacros content;
    if (!m_store.GetProfileName(profile, content.name))
        return ExchangeStatus::NotFound;
    m_store.ListKeyAssignments(profile, kLayer, content.keys);
    for (const KeyAssignment& key : content.keys) {
        if (key.macro_type == kKeyFunctionMacro)
            content.macros.push_back(StoredMacro(m_store, key.macro_value));
    }
    XmlDocument doc;
    if (!exchange::BuildProfileDocument(content, doc))
        return ExchangeStatus::CannotWrite;
    return Save(doc, path);
}

ExchangeStatus ExchangeFiles::ExportMacro(int macro, const std::string& path)
{
    MacroWithEvents content;
    if (!m_store.GetMacro(macro, content.macro))
        return ExchangeStatus::NotFound;
    m_store.ListMacroEvents(macro, content.events);
    XmlDocument doc;
    if (!exchange::BuildMacroDocument(content, doc))
        return ExchangeStatus::CannotWrite;
    return Save(doc, path);
}

ExchangeStatus ExchangeFiles::ImportProfile(const std::string& path, ImportedProfile& out)
{
    out = {};
    XmlDocument doc;
    ProfileWithMacros content;
    ExchangeStatus status = LoadFile(path, doc);
    if (status == ExchangeStatus::Ok)
        status = exchange::ReadProfileDocument(doc, content);
    if (status != ExchangeStatus::Ok)
        return status;
    const std::string name = exchange::NameFromFileName(path);
    std::vector<int> created;
    const int profile = m_store.ImportProfile(name, content, created);
    if (profile == 0)
        return ExchangeStatus::StoreFailed;
    out.profile = profile;
    out.name = name;
    for (const int id : created) {
        MacroRecord macro;
        if (m_store.GetMacro(id, macro))
            out.createdMacros.push_back(macro);
    }
    return ExchangeStatus::Ok;
}

ExchangeStatus ExchangeFiles::ImportMacro(const std::string& path, ImportedMacro& out)
{
    out = {};
    XmlDocument doc;
    MacroWithEvents content;
    ExchangeStatus status = LoadFile(path, doc);
    if (status == ExchangeStatus::Ok)
        status = exchange::ReadMacroDocument(doc, content);
    if (status != ExchangeStatus::Ok)
        return status;
    content.macro.name = exchange::NameFromFileName(path);
    const int macro = m_store.ImportMacro(content);
    if (macro == 0)
        return ExchangeStatus::StoreFailed;
    out.macro = macro;
    out.name = content.macro.name;
    return ExchangeStatus::Ok;
}

} // namespace clavora
