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
    // The no-selection messages (text, title). Texts 151/152 and 541 are also the autostart
    // box, the language button and the first area row, so a message built from them would say
    // "Start with the system" / "Zone 1"; these numbers hold the messages' own words.
    static constexpr int kTextNoProfile = 158;
    static constexpr int kTitleNoProfile = 159;
    static constexpr int kTextNoMacro = 540;
    static constexpr int kTitleNoMacro = 547;

    ExchangeModel(DataStore& store, IExchangeHost& host);

    void ExportProfile();
    void ImportProfile();
    void ExportMacro();
    void ImportMacro();

    // The same work on a file named by the caller (the command-line tool): nothing is asked
    // and nothing shown but what an import stored.
    ExchangeStatus ExportProfileTo(int profile, const std::string& path);
    ExchangeStatus ImportProfileFrom(const std::string& path);
    ExchangeStatus ExportMacroTo(int macro, const std::string& path);
    ExchangeStatus ImportMacroFrom(const std::string& path);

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
