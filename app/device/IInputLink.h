#pragma once

// IInputLink - the program's end of the key filter and the virtual keyboard.
//
// On a real system both live in the input service, a small privileged process the program
// talks to over a local socket (InputServiceClient); with the stand-in keyboard and in tests
// the same filter code runs inside the program (LocalInputLink). Either way the filter carries
// out remapped keys itself and tells the program only about the keys it must act on.

#include "device/IKeySource.h"
#include "device/IVirtualKeys.h"
#include "inputd/KeyAction.h"

#include <functional>
#include <span>
#include <vector>

namespace clavora {

struct InputLinkEvents {
    // A key of the armed table with a Notify action went down or up.
    std::function<void(const FilterKeyEvent&)> watched;
    // A key event while recording.
    std::function<void(const PhysicalKeyEvent&)> recorded;
    // The filter forgot its table (the user's session became inactive and active again, or
    // the service restarted): the table should be armed again.
    std::function<void()> rearm;
};

class IInputLink {
public:
    virtual ~IInputLink() = default;

    // Connects and starts taking the keyboard's keys; the events arrive on a thread of the link
    // and must not block it for long. False when the filter or the virtual keyboard is not
    // available.
    virtual bool Open(InputLinkEvents events) = 0;
    // Gives the keyboard back and releases everything the program holds. No event arrives
    // once it returns.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Loads the table (up to 256 entries) or clears it.
    virtual bool Arm(std::span<const WatchedKeyAction> table) = 0;
    virtual bool Disarm() = 0;

    // Recording on or off: every key of every keyboard comes to `recorded` and none reaches
    // the system.
    virtual bool SetRecording(bool on) = 0;

    // The keyboards whose keys the filter takes (the configured models). The service has its
    // own list and ignores this.
    virtual void SetKeyboards(const std::vector<KeyboardId>& keyboards) = 0;

    virtual IVirtualKeys& Keys() = 0;
};

} // namespace clavora
