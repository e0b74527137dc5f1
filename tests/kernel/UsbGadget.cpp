#include "UsbGadget.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

namespace clavora::test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kGadgetRoot = "/sys/kernel/config/usb_gadget/clavora";
constexpr const char* kController = "dummy_udc.0";

// Boot keyboard: modifiers, reserved byte, six key slots; five LEDs out.
const std::vector<std::uint8_t> kBootKeyboard = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01,
    0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08, 0x81, 0x03, 0x95, 0x05, 0x75, 0x01,
    0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x91, 0x02, 0x95, 0x01, 0x75, 0x03, 0x91, 0x03, 0x95, 0x06,
    0x75, 0x08, 0x15, 0x00, 0x25, 0xFF, 0x05, 0x07, 0x19, 0x00, 0x29, 0xFF, 0x81, 0x00, 0xC0};
// Consumer control: one 16-bit usage, 0 when nothing is down.
const std::vector<std::uint8_t> kConsumerControl = {
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x03, 0x19, 0x00, 0x2A, 0xFF, 0x03,
    0x75, 0x10, 0x95, 0x01, 0x81, 0x00, 0xC0};
// Vendor page 0xFF02 usage 2 with feature report 7 (seven bytes after the ID).
const std::vector<std::uint8_t> kFeatureVendor = {
    0x06, 0x02, 0xFF, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x07, 0x09, 0x02, 0x15, 0x00, 0x26, 0xFF, 0x00,
    0x75, 0x08, 0x95, 0x07, 0xB1, 0x02, 0xC0};
// Vendor page 0xFF02 usage 2 with a 64-byte output report and no report IDs.
const std::vector<std::uint8_t> kOutputVendor = {
    0x06, 0x02, 0xFF, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x02, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
    0x95, 0x40, 0x91, 0x02, 0xC0};
// Vendor page 0xFF01 usage 1 with a 64-byte output report: the lighting interface.
const std::vector<std::uint8_t> kLightingVendor = {
    0x06, 0x01, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x09, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
    0x95, 0x40, 0x91, 0x02, 0xC0};

bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.flush();
    return static_cast<bool>(file);
}

std::string ReadLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

std::string Hex4(std::uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", value);
    return text;
}

} // namespace

void FrameLog::Add(std::vector<std::uint8_t> frame)
{
    {
        std::lock_guard lock(m_mutex);
        m_frames.push_back(std::move(frame));
    }
    m_arrived.notify_all();
}

std::vector<std::vector<std::uint8_t>> FrameLog::Take()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_frames, {});
}

bool FrameLog::WaitFor(std::size_t count, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_frames.size() >= count; });
}

UsbGadget::UsbGadget(GadgetIdentity identity)
    : m_identity(std::move(identity))
    , m_root(kGadgetRoot)
{
    if (!Build())
        Remove();
}

UsbGadget::~UsbGadget()
{
    Unplug();
    Remove();
}

bool UsbGadget::Build()
{
    if (fs::exists(m_root))
        Remove(); // left over from a test that failed half-way
    std::error_code error;
    if (!fs::create_directory(m_root, error)) {
        m_error = "cannot make " + m_root + " (no configfs gadget support?): " + error.message();
        return false;
    }
    fs::create_directory(m_root + "/strings/0x409", error);
    fs::create_directory(m_root + "/configs/c.1", error);
    const bool identity = WriteFile(m_root + "/idVendor", Hex4(m_identity.vid)) &&
        WriteFile(m_root + "/idProduct", Hex4(m_identity.pid)) && WriteFile(m_root + "/bcdUSB", "0x0200") &&
        WriteFile(m_root + "/bcdDevice", "0x0100") && WriteFile(m_root + "/strings/0x409/manufacturer", "Clavora") &&
        WriteFile(m_root + "/strings/0x409/product", m_identity.product) &&
        WriteFile(m_root + "/strings/0x409/serialnumber", "KT0001") &&
        WriteFile(m_root + "/configs/c.1/MaxPower", "100");
    if (!identity) {
        m_error = "cannot write the gadget's identity";
        return false;
    }
    // Interface numbers follow the order the functions are linked into the configuration.
    // Feature reports reach the gadget only over the control endpoint, so the feature
    // protocol's interface has no OUT endpoint.
    const bool functions = AddFunction(kKeyboardInterface, "1", "1", 8, kBootKeyboard, true) &&
        AddFunction(kConsumerInterface, "0", "0", 2, kConsumerControl, true) &&
        AddFunction(kVendorInterface, "0", "0", 64, m_identity.featureProtocol ? kFeatureVendor : kOutputVendor,
            !m_identity.featureProtocol) &&
        AddFunction(kLightingInterface, "0", "0", 64, kLightingVendor, true);
    if (!functions) {
        m_error = "cannot add the gadget's HID functions";
        return false;
    }
    return true;
}

bool UsbGadget::AddFunction(int index, const std::string& protocol, const std::string& subclass, int reportLength,
    const std::vector<std::uint8_t>& descriptor, bool outEndpoint)
{
    const std::string function = m_root + "/functions/hid.usb" + std::to_string(index);
    std::error_code error;
    if (!fs::create_directory(function, error))
        return false;
    const bool attributes = WriteFile(function + "/protocol", protocol) &&
        WriteFile(function + "/subclass", subclass) &&
        WriteFile(function + "/report_length", std::to_string(reportLength)) &&
        WriteFile(function + "/report_desc", std::string(descriptor.begin(), descriptor.end())) &&
        (outEndpoint || WriteFile(function + "/no_out_endpoint", "1"));
    if (!attributes)
        return false;
    fs::create_symlink(function, m_root + "/configs/c.1/hid.usb" + std::to_string(index), error);
    return !error;
}

std::string UsbGadget::NodeOf(int index) const
{
    // The function's character device, looked up by number: minors are reused between gadgets.
    const std::string numbers = ReadLine(m_root + "/functions/hid.usb" + std::to_string(index) + "/dev");
    std::ifstream uevent("/sys/dev/char/" + numbers + "/uevent");
    std::string line;
    while (std::getline(uevent, line)) {
        if (line.rfind("DEVNAME=", 0) == 0)
            return "/dev/" + line.substr(8);
    }
    return {};
}

bool UsbGadget::Plug()
{
    if (!IsReady() || m_plugged)
        return m_plugged;
    // Binding makes the gadget's nodes; the host enumerates it in the background.
    m_plugged = WriteFile(m_root + "/UDC", kController);
    if (!m_plugged)
        return false;
    for (int index : {kKeyboardInterface, kConsumerInterface})
        m_inputs[index] = ::open(NodeOf(index).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    StartReaders();
    return m_inputs[0] >= 0 && m_inputs[1] >= 0;
}

bool UsbGadget::Unplug()
{
    if (!m_plugged)
        return true;
    StopReaders();
    for (int& fd : m_inputs) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    m_plugged = !WriteFile(m_root + "/UDC", "\n");
    return !m_plugged;
}

bool UsbGadget::WriteTo(int index, const std::vector<std::uint8_t>& report)
{
    // A report waits for the host to take the one before it; the host polls only while
    // someone reads the device.
    const int fd = m_inputs[index];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (fd >= 0 && std::chrono::steady_clock::now() < deadline) {
        const ssize_t written = ::write(fd, report.data(), report.size());
        if (written == static_cast<ssize_t>(report.size()))
            return true;
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 20);
    }
    return false;
}

bool UsbGadget::TypeReport(std::uint8_t modifiers, std::vector<std::uint8_t> keys)
{
    std::vector<std::uint8_t> report = {modifiers, 0};
    keys.resize(6, 0);
    report.insert(report.end(), keys.begin(), keys.end());
    return WriteTo(kKeyboardInterface, report);
}

bool UsbGadget::ConsumerReport(std::uint16_t usage)
{
    return WriteTo(kConsumerInterface, {static_cast<std::uint8_t>(usage & 0xFF), static_cast<std::uint8_t>(usage >> 8)});
}

void UsbGadget::StartReaders()
{
    m_readers.emplace_back([this](std::stop_token stop) { Read(stop, kVendorInterface, m_vendor); });
    m_readers.emplace_back([this](std::stop_token stop) { Read(stop, kLightingInterface, m_lighting); });
}

void UsbGadget::StopReaders()
{
    for (std::jthread& reader : m_readers)
        reader.request_stop();
    m_readers.clear(); // joins
}

// Reads whatever the host sends an interface until stopped. A feature frame waits in a
// one-frame mailbox until it is read, so the reader never dawdles.
void UsbGadget::Read(std::stop_token stop, int index, FrameLog& log)
{
    const int fd = ::open(NodeOf(index).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "gadget: cannot read interface %d: %s\n", index, std::strerror(errno));
        return;
    }
    std::uint8_t buffer[256];
    while (!stop.stop_requested()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0 || !(p.revents & POLLIN))
            continue;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            log.Add({buffer, buffer + got});
    }
    ::close(fd);
}

void UsbGadget::Remove()
{
    std::error_code error;
    if (!fs::exists(m_root))
        return;
    WriteFile(m_root + "/UDC", "\n");
    for (int index = 0; index <= kLightingInterface; ++index)
        fs::remove(m_root + "/configs/c.1/hid.usb" + std::to_string(index), error);
    // configfs folders go with rmdir, never recursively.
    ::rmdir((m_root + "/configs/c.1/strings/0x409").c_str());
    ::rmdir((m_root + "/configs/c.1").c_str());
    for (int index = 0; index <= kLightingInterface; ++index)
        ::rmdir((m_root + "/functions/hid.usb" + std::to_string(index)).c_str());
    ::rmdir((m_root + "/strings/0x409").c_str());
    ::rmdir(m_root.c_str());
}

} // namespace clavora::test
