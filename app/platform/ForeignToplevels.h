#pragma once

// ForeignToplevels - the windows a Wayland compositor names to us (foreign-toplevel protocol),
// kept from its events without any Wayland types, so the rules are tested without a
// compositor. Each window's changes pile up until the compositor's "done" and then count at
// once. Several windows claiming to be active (several seats, or a confused compositor): the
// last one that became active is the one in front. Not thread-safe: its owner locks.

#include "platform/ActiveWindowSource.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace clavora {

class ForeignToplevels {
public:
    using Id = std::uint32_t;

    void Add(Id id);
    void SetTitle(Id id, const char* title);
    void SetAppId(Id id, const char* appId);
    // The state array as sent: native-endian 32-bit values; a trailing partial value is
    // ignored.
    void SetStates(Id id, std::span<const std::uint8_t> states);
    void Done(Id id);
    void Close(Id id);
    void Clear();

    // The window in front (its app_id as the class, its title): empty when none is.
    AppWindow Active() const;
    // Whether the window in front changed (another one, or its application) since the last
    // call that said so.
    bool TakeActiveChange();
    // One entry per application, in the order the compositor named their first windows,
    // leaving out `self` (this program's own application name) and windows without one.
    std::vector<AppWindow> Applications(const std::string& self) const;

private:
    struct Toplevel {
        AppWindow current;
        AppWindow pending;
        bool activated = false;
        bool pendingActivated = false;
        std::uint64_t activatedAt = 0; // when it last became active; orders claims
        std::uint64_t addedAt = 0;
    };

    using Toplevels = std::map<Id, Toplevel>;

    // The window in front; end() when none is.
    Toplevels::const_iterator Front() const;

    Toplevels m_toplevels;
    std::uint64_t m_clock = 0;
    // What TakeActiveChange last said was in front.
    Id m_reportedId = 0;
    std::string m_reportedApp;
    bool m_reportedAny = false;
};

} // namespace clavora
