#pragma once

// InputStandIn - the input service's backends for runs without input hardware: a stand-in
// keyboard whose keys are pressed over a control socket, and a recorder in place of the uhid
// device whose reports the same socket shows. Whole-program tests run the real service on
// these. One text command per line, one line back:
//   press <usage> · release <usage>   a physical key (a keyboard usage, or page << 16 | id)
//   dump                              {"virtual_reports":[{"t":ms,"id":n,"hex":"…"}…]}
//   clear                             forgets the reports
//   session active|inactive           switches the user's session (with OwnUserSessionPolicy)

#include "device/VHidev.h"
#include "device/emulator/KeySourceStandIn.h"
#include "inputd/SessionPolicy.h"
#include "platform/PollThread.h"
#include "platform/UniqueFd.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace clavora {

class InputStandIn {
public:
    explicit InputStandIn(OwnUserSessionPolicy& sessions);
    ~InputStandIn();

    std::shared_ptr<KeySourceStandIn> Keys() const { return m_keys; }
    VHidev& Device() { return m_device; }

    bool Start(const std::string& controlPath);
    std::string Execute(const std::string& line);

private:
    struct Report {
        double t;
        int id;
        std::vector<std::uint8_t> bytes;
    };
    void Serve(std::stop_token stop);

    OwnUserSessionPolicy& m_sessions;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::shared_ptr<KeySourceStandIn> m_keys = std::make_shared<KeySourceStandIn>();
    std::mutex m_mutex;
    std::vector<Report> m_reports; // guarded by m_mutex
    VHidev m_device;
    std::string m_path;
    UniqueFd m_listen;
    PollThread m_thread;
};

} // namespace clavora
