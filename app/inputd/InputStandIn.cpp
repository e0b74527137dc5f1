#include "inputd/InputStandIn.h"

#include "device/emulator/JsonWriter.h"
#include "device/emulator/VirtualHidRecorder.h"
#include "platform/LocalSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace clavora {

namespace {

constexpr std::size_t kMaxLine = 256;

} // namespace

InputStandIn::InputStandIn(OwnUserSessionPolicy& sessions)
    : m_sessions(sessions)
    , m_device(std::make_unique<VirtualHidRecorder>([this](int id, std::span<const std::uint8_t> data) {
        const std::chrono::duration<double, std::milli> t = std::chrono::steady_clock::now() - m_start;
        std::lock_guard lock(m_mutex);
        m_reports.push_back({t.count(), id, {data.begin(), data.end()}});
    }))
{
}

InputStandIn::~InputStandIn()
{
    // The serving thread stops before the socket file is removed.
    m_thread.Stop();
    if (!m_path.empty())
        ::unlink(m_path.c_str());
}

bool InputStandIn::Start(const std::string& controlPath)
{
    m_listen = UniqueFd(ListenOnLocalSocket(controlPath, 4));
    if (!m_listen.IsValid() || !m_thread.IsUsable())
        return false;
    m_path = controlPath;
    m_thread.Start([this](std::stop_token stop) { Serve(stop); });
    return true;
}

std::string InputStandIn::Execute(const std::string& line)
{
    std::istringstream in(line);
    std::string command, argument;
    in >> command >> argument;
    if (command == "press" || command == "release") {
        char* end = nullptr;
        // Base 0 accepts decimal, 0x hex or leading-zero octal: "0x70004" gives 0x70004; zero,
        // trailing text or anything above 32 bits is refused.
        const unsigned long usage = std::strtoul(argument.c_str(), &end, 0);
        if (argument.empty() || *end != '\0' || usage == 0 || usage > 0xFFFFFFFFul)
            return "error: bad usage";
        const auto value = static_cast<std::uint32_t>(usage);
        const bool taken = command == "press" ? m_keys->Press(value) : m_keys->Release(value);
        return taken ? "ok" : "error: the keyboard is not taken";
    }
    if (command == "dump") {
        JsonWriter json;
        json.BeginObject().Key("virtual_reports").BeginArray();
        std::lock_guard lock(m_mutex);
        for (const Report& report : m_reports)
            json.BeginObject().Key("t").Value(report.t).Key("id").Value(report.id).Key("hex").Hex(report.bytes).EndObject();
        json.EndArray().EndObject();
        return json.Text();
    }
    if (command == "clear") {
        std::lock_guard lock(m_mutex);
        m_reports.clear();
        return "ok";
    }
    if (command == "session" && (argument == "active" || argument == "inactive")) {
        m_sessions.SetActive(argument == "active");
        return "ok";
    }
    return "error: unknown command";
}

void InputStandIn::Serve(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        pollfd fds[2] = {{m_thread.WakeFd(), POLLIN, 0}, {m_listen.Get(), POLLIN, 0}};
        // A readable wake descriptor just sends the loop back to check the stop request.
        if (::poll(fds, 2, -1) <= 0 || (fds[0].revents & POLLIN))
            continue;
        UniqueFd client(::accept4(m_listen.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!client.IsValid())
            continue;
        // One client at a time, one command per line, until it closes.
        std::string pending;
        char buffer[128];
        for (;;) {
            const ssize_t size = ::recv(client.Get(), buffer, sizeof buffer, 0);
            if (size <= 0)
                break;
            pending.append(buffer, static_cast<std::size_t>(size));
            std::size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                const std::string reply = Execute(pending.substr(0, end)) + "\n";
                pending.erase(0, end + 1);
                SendAll(client.Get(), reply);
            }
            // Complete lines are drained first, so only an unterminated remainder over kMaxLine
            // bytes closes the client.
            if (pending.size() > kMaxLine)
                break;
        }
    }
}

} // namespace clavora
