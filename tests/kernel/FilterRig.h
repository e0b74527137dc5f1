#pragma once

// The key filter on the guest kernel: the gadget keyboard plugged in, the program's KeyFilter
// and KeyHandler over either the in-process link or a clavora-inputd started here, and
// readers on both sides of the filter - the virtual device's nodes (what the system gets
// through the filter) and the keyboard's own nodes (what it gets around it).

#include "Assignments.h"
#include "EventNodes.h"
#include "UsbGadget.h"

#include "device/HidUsbFilter.h"
#include "device/KeyFilter.h"
#include "device/KeyHandler.h"
#include "device/MacroPlayQueue.h"
#include "device/VHidev.h"
#include "support/TempDir.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace clavora::test {

enum class FilterHost { InProcess, Service };

inline constexpr KeyboardId kGadgetKeyboard{0xC1A0, 0x0101};

class FilterRig {
public:
    explicit FilterRig(FilterHost host);
    ~FilterRig();

    // Plugs the keyboard in and opens the readers of its nodes. False with a reason.
    bool PlugIn(std::string& why);
    // Starts the filter (and the service) and opens the virtual device's readers.
    bool OpenFilter(std::string& why);
    void Arm(const std::vector<KeyAssignment>& assignments);
    // Macro recording on (a recorder) or off (empty).
    bool SetRecorder(KeyFilter::Recorder recorder) { return m_filter->SetRecorder(std::move(recorder)); }
    // Taps a key nobody assigned until it comes out of the virtual device: the filter has the
    // keyboard then. Drains both sides.
    bool WaitUntilFiltering();

    bool Tap(std::uint8_t usage);
    // The boot keyboard's state: these keys down, all others up.
    bool Hold(std::vector<std::uint8_t> usages);

    // The program's own exit.
    void Quit();

    FilterHost Host() const { return m_host; }

    UsbGadget gadget;
    EventNodes throughFilter; // the virtual device's nodes
    EventNodes aroundFilter;  // the keyboard's own nodes
    MacroPlayQueue macros;

private:
    bool StartService(std::string& why);

    FilterHost m_host;
    TempDir m_dir;
    std::unique_ptr<VHidev> m_device; // in-process only
    std::unique_ptr<KeyFilter> m_filter;
    std::unique_ptr<KeyHandler> m_handler;
    std::unique_ptr<HidUsbFilter::MonitorProxy<KeyHandler>> m_proxy;
    pid_t m_service = -1;
};

} // namespace clavora::test
