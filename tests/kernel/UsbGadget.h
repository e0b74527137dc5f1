#pragma once

// A USB keyboard made by the guest kernel's gadget stack: a configfs HID gadget on dummy_hcd,
// which the kernel's USB core enumerates like a plugged-in keyboard. Four HID interfaces, as
// the configured models have them:
//   0  boot keyboard             the test types on it (8-byte boot reports)
//   1  consumer control          the test presses media keys on it (one 16-bit usage)
//   2  vendor page 0xFF02 usage 2, feature report 7 (feature protocol) or a 64-byte output
//      report (report protocol): where configuration frames arrive
//   3  vendor page 0xFF01 usage 1, 64-byte output report: the lighting interface
// The gadget side (/dev/hidgN) is where the test reads what the program sent. Plugging and
// unplugging bind and unbind the gadget to the dummy controller.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace clavora::test {

struct GadgetIdentity {
    std::uint16_t vid = 0;
    std::uint16_t pid = 0;
    std::string product;
    // The vendor interface takes feature reports (feature protocol) rather than output
    // reports (report protocol).
    bool featureProtocol = true;
};

// What one vendor interface received, in order: 8-byte feature frames and 64-byte output
// frames, as the device saw them (an output frame without its report ID 0).
class FrameLog {
public:
    void Add(std::vector<std::uint8_t> frame);
    std::vector<std::vector<std::uint8_t>> Take();
    // Waits until `count` frames were received since the last Take (or the time is up).
    bool WaitFor(std::size_t count, int timeoutMs);

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::vector<std::uint8_t>> m_frames; // guarded by m_mutex
};

class UsbGadget {
public:
    static constexpr int kKeyboardInterface = 0;
    static constexpr int kConsumerInterface = 1;
    static constexpr int kVendorInterface = 2;
    static constexpr int kLightingInterface = 3;

    explicit UsbGadget(GadgetIdentity identity);
    ~UsbGadget(); // unplugs and removes the gadget
    UsbGadget(const UsbGadget&) = delete;
    UsbGadget& operator=(const UsbGadget&) = delete;

    // False (with the reason in Error()) when the gadget could not be made.
    bool IsReady() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }

    bool Plug();
    bool Unplug();

    // Boot keyboard report: the modifier byte and up to six keys down (HID usages).
    bool TypeReport(std::uint8_t modifiers, std::vector<std::uint8_t> keys);
    // Presses (usage) or releases (0) on the consumer interface.
    bool ConsumerReport(std::uint16_t usage);

    FrameLog& VendorFrames() { return m_vendor; }
    FrameLog& LightingFrames() { return m_lighting; }

private:
    bool Build();
    bool AddFunction(int index, const std::string& protocol, const std::string& subclass, int reportLength,
        const std::vector<std::uint8_t>& descriptor, bool outEndpoint);
    std::string NodeOf(int index) const;
    bool WriteTo(int index, const std::vector<std::uint8_t>& report);
    void StartReaders();
    void StopReaders();
    void Read(std::stop_token stop, int index, FrameLog& log);
    void Remove();

    GadgetIdentity m_identity;
    std::string m_root;
    std::string m_error;
    bool m_plugged = false;
    int m_inputs[2] = {-1, -1}; // the keyboard's and consumer interface's nodes while plugged
    FrameLog m_vendor;
    FrameLog m_lighting;
    std::vector<std::jthread> m_readers;
};

} // namespace clavora::test
