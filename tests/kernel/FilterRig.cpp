/*
 * Sets up the key filter on a guest kernel with a real gadget keyboard, in one of two ways: a
 * KeyFilter over an in-process link to a virtual HID device, or a KeyFilter that talks to a
 * clavora-inputd spawned here over a socket. PlugIn must run before OpenFilter, because the
 * keyboard readers open there and the filter is then told to take that same keyboard. A KeyHandler
 * is hooked into the filter's monitor through a proxy. WaitUntilFiltering then probes with a key
 * until it comes out of the virtual device. The destructor runs Quit before it stops any service.
 */
#include "FilterRig.h"

#include "device/InputBackends.h"
#include "device/InputServiceClient.h"
#include "device/LocalInputLink.h"
#include "platform/UhidBackend.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace clavora::test {

namespace {

const GadgetIdentity kHalcyon{0xC1A0, 0x0101, "Clavora Halcyon 104", true};
constexpr KeyboardId kVirtualDevice{kVirtualDeviceVendor, kVirtualDeviceProduct};
// WaitUntilFiltering taps this key as a probe, and seeing its KEY_F12 release on the virtual
// device proves that keys pass through the filter.
constexpr std::uint8_t kProbeUsage = 0x45; // F12, assigned by no test

std::string ServicePath()
{
    // The service binary is expected in the same directory as the running test executable.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "clavora-inputd").string();
}

} // namespace

FilterRig::FilterRig(FilterHost host)
    : gadget(kHalcyon)
    , m_host(host)
{
}

FilterRig::~FilterRig()
{
    Quit();
    // m_service stays -1 unless posix_spawn succeeded, so only a started service gets SIGTERM, and
    // waitpid reaps it so no zombie is left.
    if (m_service > 0) {
        ::kill(m_service, SIGTERM);
        ::waitpid(m_service, nullptr, 0);
    }
}

bool FilterRig::PlugIn(std::string& why)
{
    if (!gadget.IsReady() || !gadget.Plug()) {
        why = "the gadget keyboard cannot be plugged in: " + gadget.Error();
        return false;
    }
    // The boot keyboard's node and the consumer control's.
    if (!aroundFilter.Open(kGadgetKeyboard, 2)) {
        why = "the keyboard's event nodes did not appear";
        return false;
    }
    return true;
}

bool FilterRig::StartService(std::string& why)
{
    // The service serves the user of the active seat session, as logind's records say.
    std::filesystem::create_directories("/run/systemd/seats");
    // Writes a seat record naming the current uid as the active session's user, so the service
    // serves this test's user.
    std::ofstream("/run/systemd/seats/seat0") << "IS_SEAT0=1\nACTIVE=c1\nACTIVE_UID=" << ::getuid() << "\n";
    const std::string keyboards = m_dir.Write("keyboards.conf", "c1a0:0101\n");
    const std::string socket = m_dir.File("inputd.sock");
    const std::string service = ServicePath();
    const char* argv[] = {service.c_str(), "--socket", socket.c_str(), "--keyboards", keyboards.c_str(),
        "--idle-exit", "0", nullptr};
    if (::posix_spawn(&m_service, service.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        why = "cannot start " + service;
        return false;
    }
    // Loading the service over the guest's shared root can take a while on a busy machine.
    for (int i = 0; i < 800 && !std::filesystem::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    m_filter = std::make_unique<KeyFilter>(std::make_unique<InputServiceClient>(socket));
    return true;
}

bool FilterRig::OpenFilter(std::string& why)
{
    if (m_host == FilterHost::Service) {
        if (!StartService(why))
            return false;
    } else {
        m_device = std::make_unique<VHidev>(CreateVirtualHidBackend(nullptr));
        m_filter = std::make_unique<KeyFilter>(std::make_unique<LocalInputLink>(*m_device, CreateKeySource(nullptr)));
    }
    // The handler queues macros into the rig's public macros queue, and the proxy hands it each
    // monitored key through OnFilterKey.
    m_handler = std::make_unique<KeyHandler>(m_filter->Keys(), macros);
    m_proxy = std::make_unique<HidUsbFilter::MonitorProxy<KeyHandler>>(m_handler.get(), &KeyHandler::OnFilterKey);
    m_filter->Monitor().AddProxy(m_proxy.get());
    m_filter->SetKeyboards({kGadgetKeyboard});
    // The service's socket may exist a moment before it takes connections.
    bool open = m_filter->Open();
    // Up to 50 more attempts, 100 ms apart.
    for (int i = 0; i < 50 && !open; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        open = m_filter->Open();
    }
    if (!open) {
        why = "the key filter did not open";
        return false;
    }
    // An empty assignment list lets every key through unchanged until a test arms its own.
    Arm({});
    // The keyboard part and the mouse part of the virtual device.
    if (!throughFilter.Open(kVirtualDevice, 2)) {
        why = "the virtual device's event nodes did not appear";
        return false;
    }
    return true;
}

void FilterRig::Arm(const std::vector<KeyAssignment>& assignments)
{
    m_filter->ArmKeyFilter(*m_handler, assignments);
}

bool FilterRig::WaitUntilFiltering()
{
    for (int attempt = 0; attempt < 30; ++attempt) {
        Tap(kProbeUsage);
        const std::vector<KeyEvent> seen = throughFilter.Collect(std::chrono::milliseconds(300));
        // The probe's release means the whole tap got through. Both sides are then drained with
        // the default quiet time so the probe never shows up in a test's events.
        if (std::find(seen.begin(), seen.end(), KeyEvent{KEY_F12, 0}) != seen.end()) {
            throughFilter.Collect();
            aroundFilter.Collect();
            return true;
        }
    }
    return false;
}

bool FilterRig::Tap(std::uint8_t usage)
{
    // A tap is a report with the key down followed by an empty report; it fails if either report
    // fails to send.
    return gadget.TypeReport(0, {usage}) && gadget.TypeReport(0, {});
}

bool FilterRig::Hold(std::vector<std::uint8_t> usages)
{
    return gadget.TypeReport(0, std::move(usages));
}

void FilterRig::Quit()
{
    if (!m_filter)
        return;
    m_filter->Quit();
    // The proxy is removed while the handler it points at still exists, before both are destroyed.
    m_filter->Monitor().RemoveProxy(m_proxy.get());
    m_filter.reset();
    m_handler.reset();
}

} // namespace clavora::test
