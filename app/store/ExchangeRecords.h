#pragma once

// What a profile or macro exchange file carries, as the store takes it in and gives it out:
// macros with their events, and a profile's key assignments with the macros they play.

#include "store/KeyAssignment.h"
#include "store/MacroEvent.h"
#include "store/MacroRecord.h"

#include <string>
#include <vector>

namespace clavora {

// A macro with its events in play order. On import, macro.macro_id is the id the macro had in
// the store it came from; each event's record_index is its position from 0.
struct MacroWithEvents {
    MacroRecord macro;
    std::vector<MacroEvent> events;

    bool operator==(const MacroWithEvents&) const = default;
};

// A profile's key assignments (profile and key_id unset) and one macro per assignment of
// type 3, in the order of those assignments - a macro two keys play is there twice.
struct ProfileWithMacros {
    std::string name;
    std::vector<KeyAssignment> keys;
    std::vector<MacroWithEvents> macros;

    bool operator==(const ProfileWithMacros&) const = default;
};

} // namespace clavora
