#pragma once

// ExchangeFiles - exports profiles and macros to exchange files and imports them back, on the
// store alone: no window, no message, nothing asked. The window's buttons and the command-line
// tool both work through it.
//
// An import is all or nothing: the file is read whole and checked first, then everything it
// brings is stored in one transaction, so a file that fails anywhere leaves no profile, no
// macro and no key behind. A profile is named after its file (ExchangeNames.h), never after the
// name written inside it. Exports replace the target file in one step.
//
// Any thread; the store serialises the work.

#include "exchange/ExchangeStatus.h"
#include "store/MacroRecord.h"

#include <string>
#include <vector>

namespace clavora {

class DataStore;

// What an import stored.
struct ImportedProfile {
    int profile = 0;
    std::string name;
    // The macros the file brought that the store did not have, in file order.
    std::vector<MacroRecord> createdMacros;
};

struct ImportedMacro {
    int macro = 0;
    std::string name;
};

class ExchangeFiles {
public:
    explicit ExchangeFiles(DataStore& store);

    // Writes the profile's keys on layer 0 (in store order) with the macros they play.
    ExchangeStatus ExportProfile(int profile, const std::string& path);
    ExchangeStatus ExportMacro(int macro, const std::string& path);

    // Stores the profile file at `path` as a new profile. The caller shows it and makes it
    // the active profile; the store's active flag is not touched here.
    ExchangeStatus ImportProfile(const std::string& path, ImportedProfile& out);
    // Stores the macro file at `path` as a new macro.
    ExchangeStatus ImportMacro(const std::string& path, ImportedMacro& out);

private:
    DataStore& m_store;
};

} // namespace clavora
