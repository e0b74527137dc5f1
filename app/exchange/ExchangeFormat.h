#pragma once

// The two exchange files, written and read with XmlDocument.
//
//   profile file   <profile> <profileinfo name/> <keyitems> <item .../>* </keyitems>
//                  <macroinfo name macro_id times type delaytime>
//                    <macroitems> <item desc type value delay_time/>* </macroitems>
//                  </macroinfo>* </profile>
//   macro file     <macro> <macroinfo name times type delaytime> <macroitems> ... </macroinfo>
//                  </macro>
//
// Both start with the declaration line and CR LF and are UTF-8; numbers are written in
// decimal. A key item's attributes are fn_layer, key_code, layout_value, layout_desc,
// macro_type, macro_value, macro_value2, macro_value3, macro_desc, in this order.
//
// Reading takes numbers with a plain decimal conversion (a missing or wordy attribute reads as
// 0, a number beyond int as the nearest limit) and texts as they stand, turned into valid
// UTF-8. A file past any of the limits below is refused whole: files the program writes stay
// far below them, and a file that does not is not worth the memory or the time.

#include "exchange/ExchangeStatus.h"
#include "store/ExchangeRecords.h"

#include <cstddef>
#include <string>

namespace clavora {

class XmlDocument;

namespace exchange {

inline constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
inline constexpr std::size_t kMaxFileBytes = 2u << 20;
inline constexpr std::size_t kMaxKeyItems = 1024;
inline constexpr std::size_t kMaxMacros = 1024;
// Events of all the macros of one file together.
inline constexpr std::size_t kMaxEvents = 20000;
inline constexpr std::size_t kMaxTextBytes = 1024;

// The document of a profile: its name, its keys, and one macro element per key of type 3.
bool BuildProfileDocument(const ProfileWithMacros& profile, XmlDocument& doc);
// The document of a single macro (its id is not written).
bool BuildMacroDocument(const MacroWithEvents& macro, XmlDocument& doc);

// Reads a loaded profile document: its keys in file order and its macros in file order, each
// macro's events with record_index = position. The profile's name is the one the file gives
// (the importer names the profile after the file instead).
ExchangeStatus ReadProfileDocument(XmlDocument& doc, ProfileWithMacros& out);
// Reads a loaded macro document: the first macro element; its name and id as the file gives
// them (the id is 0: macro files carry none).
ExchangeStatus ReadMacroDocument(XmlDocument& doc, MacroWithEvents& out);

} // namespace exchange
} // namespace clavora
