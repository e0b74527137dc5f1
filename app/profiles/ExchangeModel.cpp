/*
 * Runs the four exchange operations against the store through a host that supplies the selection,
 * the file chooser and the lists. An export checks the selection, reads the stored name to build
 * the suggested file name, and writes through m_files. An import asks for a file, lets m_files
 * store what it contains, then tells the host what was added. The request builders are static and
 * need no model.
 */
#include "profiles/ExchangeModel.h"

#include "exchange/ExchangeNames.h"
#include "macros/MacroPageModel.h"
#include "profiles/ProfileListModel.h"
#include "startup/Language.h"
#include "store/DataStore.h"

namespace clavora {

namespace {

constexpr int kTextSaveTitle = 930;
constexpr int kTextOpenTitle = 931;
// The words for a profile and a macro: the file name offered when a name leaves nothing usable.
constexpr int kTextProfileWord = 65;
constexpr int kTextMacroWord = 331;

constexpr const char* kXmlPattern = "*.xml";

std::string Text(int number)
{
    return LoadLangString(kLangSection, number);
}

FileChooserRequest Request(FileChooserRequest::Kind kind, const char* filter, std::string name)
{
    FileChooserRequest request;
    request.kind = kind;
    request.title = Text(kind == FileChooserRequest::Kind::Save ? kTextSaveTitle : kTextOpenTitle);
    // Each request has one filter: its label comes from the caller and its pattern is always
    // *.xml.
    request.filters = { FileFilter { filter, { kXmlPattern } } };
    request.suggestedName = std::move(name);
    return request;
}

} // namespace

ExchangeModel::ExchangeModel(DataStore& store, IExchangeHost& host)
    : m_store(store)
    , m_host(host)
    , m_files(store)
{
}

FileChooserRequest ExchangeModel::ExportProfileRequest(const std::string& name)
{
    return Request(FileChooserRequest::Kind::Save, "Profile (*.xml)",
        exchange::SuggestedFileName(name, Text(kTextProfileWord)));
}

FileChooserRequest ExchangeModel::ImportProfileRequest()
{
    return Request(FileChooserRequest::Kind::Open, "Custom Key (*.xml)", {});
}

FileChooserRequest ExchangeModel::ExportMacroRequest(const std::string& name)
{
    return Request(FileChooserRequest::Kind::Save, "Macro (*.xml)",
        exchange::SuggestedFileName(name, Text(kTextMacroWord)));
}

FileChooserRequest ExchangeModel::ImportMacroRequest()
{
    return Request(FileChooserRequest::Kind::Open, "Macros (*.xml)", {});
}

void ExchangeModel::ExportProfile()
{
    const int profile = m_host.SelectedProfile();
    if (profile <= 0) {
        m_host.ShowMessage(kTextNoProfile, kTitleNoProfile);
        return;
    }
    std::string name;
    m_store.GetProfileName(profile, name);
    // The stored name is passed through DisplayText first, so the suggested file name uses the
    // name's shown form.
    const FileChoice file = m_host.ChooseFile(ExportProfileRequest(ProfileListModel::DisplayText(name)));
    if (file.IsChosen())
        m_files.ExportProfile(profile, file.path);
}

void ExchangeModel::ImportProfile()
{
    const FileChoice file = m_host.ChooseFile(ImportProfileRequest());
    ImportedProfile imported;
    if (!file.IsChosen() || m_files.ImportProfile(file.path, imported) != ExchangeStatus::Ok)
        return;
    // Macros created by the profile import are shown and selected on the macro page before the
    // profile itself is shown in the list.
    for (const MacroRecord& macro : imported.createdMacros)
        m_host.ShowImportedMacro(macro.macro_id, macro.name, true);
    m_host.ShowImportedProfile(imported.profile, imported.name);
}

void ExchangeModel::ExportMacro()
{
    const int macro = m_host.SelectedMacro();
    if (macro <= 0) {
        m_host.ShowMessage(kTextNoMacro, kTitleNoMacro);
        return;
    }
    MacroRecord record;
    m_store.GetMacro(macro, record);
    const FileChoice file = m_host.ChooseFile(ExportMacroRequest(MacroPageModel::DisplayText(record.name)));
    if (file.IsChosen())
        m_files.ExportMacro(macro, file.path);
}

void ExchangeModel::ImportMacro()
{
    const FileChoice file = m_host.ChooseFile(ImportMacroRequest());
    ImportedMacro imported;
    // A macro imported alone is added to the macro list without being selected, unlike the macros
    // a profile import brings.
    if (file.IsChosen() && m_files.ImportMacro(file.path, imported) == ExchangeStatus::Ok)
        m_host.ShowImportedMacro(imported.macro, imported.name, false);
}

} // namespace clavora
