#pragma once

// ExchangeModel - the four exchange buttons: export and import of a profile beside the profile
// list, export and import of a macro on the macro page. Each export needs a selection (or shows
// why not), asks for a file with the desktop's filters and a file name made from the selected
// name, and writes it; each import asks for a file, stores what it brings (ExchangeFiles, all
// or nothing) and shows it. A cancelled chooser, a file that cannot be read or is not one of
// ours, and a failed write show nothing. Window thread only.

#include "exchange/ExchangeFiles.h"
#include "profiles/ExchangeViews.h"

namespace clavora {

class DataStore;

class ExchangeModel {
public:
    // The no-selection messages (text, title).
    static constexpr int kTextNoProfile = 151;
    static constexpr int kTitleNoProfile = 152;
    static constexpr int kTextNoMacro = 540;
    static constexpr int kTitleNoMacro = 541;

    ExchangeModel(DataStore& store, IExchangeHost& host);

    void ExportProfile();
    void ImportProfile();
    void ExportMacro();
    void ImportMacro();

    // The chooser requests of the four buttons; `name` is the shown name to offer for a save.
    static FileChooserRequest ExportProfileRequest(const std::string& name);
    static FileChooserRequest ImportProfileRequest();
    static FileChooserRequest ExportMacroRequest(const std::string& name);
    static FileChooserRequest ImportMacroRequest();

private:
    DataStore& m_store;
    IExchangeHost& m_host;
    ExchangeFiles m_files;
};

} // namespace clavora
