/*
 * Turns each command line that LineServer receives into one Emulator call and one reply line. Dump
 * and clear take no argument. Attach, detach, press and release each need one number. Any failure
 * is reported as an "error: …" text and not as a closed connection.
 */
#include "device/emulator/EmulatorControlSocket.h"

#include "device/emulator/Emulator.h"
#include "platform/LocalSocket.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>

namespace clavora {

namespace {

// Commands are a word and a number; the limit only stops a runaway writer.
constexpr size_t kMaxLine = 64 * 1024;
// A dump holds every report since the last one, which can run to megabytes.
constexpr auto kSendDeadline = std::chrono::seconds(10);

// A decimal or 0x-prefixed number filling the whole word.
bool ParseNumber(const std::string& word, int& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 accepts decimal, 0x hex and leading-0 octal, so "010" parses as 8. A sign, trailing
    // characters or a value outside 0 to 0xFFFF are all refused.
    const long parsed = std::strtol(word.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || parsed < 0 || parsed > 0xFFFF)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

} // namespace

EmulatorControlSocket::EmulatorControlSocket(Emulator& emulator)
    : m_emulator(emulator)
{
}

EmulatorControlSocket::~EmulatorControlSocket() { Stop(); }

std::string EmulatorControlSocket::DefaultPath()
{
    return RuntimeSocketPath("-emulator.sock");
}

bool EmulatorControlSocket::Start(const std::string& path)
{
    LineServer::Limits limits;
    limits.maxLine = kMaxLine;
    limits.sendDeadline = kSendDeadline;
    // The handler captures this, so the destructor's Stop must end serving before the object goes
    // away.
    return m_server.Start(path, limits, [this](const std::string& line) { return Execute(line); });
}

void EmulatorControlSocket::Stop() { m_server.Stop(); }

std::string EmulatorControlSocket::Execute(const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    std::string argument;
    std::string extra;
    // At most three words are read; a third word means too many arguments, and an empty line falls
    // through to unknown command.
    words >> command >> argument >> extra;
    if (!extra.empty())
        return "error: too many arguments";

    if (command == "dump" || command == "clear") {
        if (!argument.empty())
            return "error: " + command + " takes no argument";
        if (command == "dump")
            return m_emulator.Dump();
        m_emulator.Clear();
        return "ok";
    }
    int number = 0;
    // The argument is parsed once for all numbered commands; a missing or bad argument leaves
    // numbered false.
    const bool numbered = ParseNumber(argument, number);
    if (command == "attach" || command == "detach") {
        if (!numbered)
            return "error: " + command + " needs a connection mode";
        const bool done = command == "attach" ? m_emulator.Attach(number) : m_emulator.Detach(number);
        // The error echoes the argument as typed, so "detach 0x2" answers "error: no connection
        // 0x2 to detach".
        return done ? "ok" : "error: no connection " + argument + " to " + command;
    }
    if (command == "press" || command == "release") {
        // Keys are capped at 0xFF even though the parser allows up to 0xFFFF.
        if (!numbered || number > 0xFF)
            return "error: " + command + " needs a HID usage";
        return m_emulator.PressKey(number, command == "press") ? "ok" : "error: no key input stand-in";
    }
    return "error: unknown command";
}

} // namespace clavora
