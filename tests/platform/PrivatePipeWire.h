#pragma once

#include "platform/UniqueFd.h"
#include "support/TempDir.h"

#include <string>
#include <sys/types.h>

namespace clavora::test {

// A PipeWire daemon of the test's own, in a runtime folder of its own, with only what video
// streams between clients need (no devices, no audio, no session manager: nothing links
// streams by itself, Link does). Ended with the object.
class PrivatePipeWire {
public:
    PrivatePipeWire();
    ~PrivatePipeWire();
    PrivatePipeWire(const PrivatePipeWire&) = delete;
    PrivatePipeWire& operator=(const PrivatePipeWire&) = delete;

    // False when the daemon could not be started on this machine.
    bool IsRunning() const { return m_pid > 0 && m_listening; }
    // A fresh connection to the daemon, as the desktop portal hands one out.
    UniqueFd Connect() const;
    // Links every port of the node named `output` to the node named `input` (pw-link); false
    // when either is not there (yet).
    bool Link(const std::string& output, const std::string& input) const;

private:
    TempDir m_runtime;
    pid_t m_pid = -1;
    bool m_listening = false;
};

} // namespace clavora::test
