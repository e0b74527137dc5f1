#include "inputd/InputServiceMain.h"

#include "description/PlatformKeyCodes.h"
#include "inputd/InputServer.h"
#include "inputd/InputStandIn.h"
#include "platform/EvdevKeySource.h"
#include "platform/ExitRelease.h"
#include "platform/LocalSocket.h"
#include "platform/UhidBackend.h"

#include <signal.h>
#include <sys/socket.h>
#include <systemd/sd-daemon.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace clavora {

namespace {

constexpr int kDefaultIdleExitSeconds = 60;
constexpr int kListenBacklog = 8;

struct Options {
    std::string socket;
    std::string keyboards = kDefaultKeyboardsFile;
    std::string standIn;
    int idleExitSeconds = kDefaultIdleExitSeconds;
};

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    // Every option needs a value: a trailing name with nothing after it, or any unknown name,
    // fails the whole parse.
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string value = argv[++i];
        if (name == "--socket")
            options.socket = value;
        else if (name == "--keyboards")
            options.keyboards = value;
        else if (name == "--stand-in")
            options.standIn = value;
        else if (name == "--idle-exit") {
            char* end = nullptr;
            const long seconds = std::strtol(value.c_str(), &end, 10);
            // Digits only, up to a day: "90" gives 90, while "90s" or "-1" fail the parse and
            // print usage.
            if (*end != '\0' || seconds < 0 || seconds > 86400)
                return std::nullopt;
            options.idleExitSeconds = static_cast<int>(seconds);
        } else
            return std::nullopt;
    }
    return options;
}

std::uint32_t KeyboardUsageOfEvdevKey(std::uint16_t evdevCode)
{
    const int usage = EvdevToHidUsage(evdevCode);
    // Zero marks a key without a HID keyboard usage.
    return usage > 0 ? MakeUsage(kKeyboardPage, static_cast<std::uint16_t>(usage)) : 0;
}

UniqueFd ListeningSocket(const Options& options)
{
    // A path wins over activation; systemd's descriptor is taken only when exactly one was passed
    // and it is a listening Unix sequenced-packet socket, else the result is invalid.
    if (!options.socket.empty())
        return UniqueFd(ListenOnLocalSocket(options.socket, kListenBacklog, SOCK_SEQPACKET, 0600));
    if (sd_listen_fds(1) == 1 && sd_is_socket_unix(SD_LISTEN_FDS_START, SOCK_SEQPACKET, 1, nullptr, 0) > 0)
        return UniqueFd(SD_LISTEN_FDS_START);
    return {};
}

// Ending by a signal goes through the serving loop, so the keyboards are given back in order.
InputServer* g_server = nullptr;

void OnStopSignal(int)
{
    if (g_server)
        g_server->Stop();
}

} // namespace

std::optional<std::vector<KeyboardId>> ReadKeyboardsFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    std::vector<KeyboardId> keyboards;
    std::string line;
    while (std::getline(in, line)) {
        // Text from '#' on is dropped; the scan then needs a lone vid:pid pair, so "1234:abcd #
        // pad" yields 1234:abcd while "1234:abcd extra" and malformed lines are skipped.
        line = line.substr(0, line.find('#'));
        unsigned vid = 0, pid = 0;
        char rest = 0;
        if (std::sscanf(line.c_str(), " %4x:%4x %c", &vid, &pid, &rest) == 2)
            keyboards.push_back({static_cast<std::uint16_t>(vid), static_cast<std::uint16_t>(pid)});
    }
    return keyboards;
}

int InputServiceMain(int argc, char** argv)
{
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: clavora-inputd [--socket PATH] [--keyboards FILE] [--idle-exit SECONDS] "
                             "[--stand-in CONTROL]\n");
        return 2;
    }
    const std::optional<std::vector<KeyboardId>> keyboards = ReadKeyboardsFile(options->keyboards);
    if (!keyboards)
        std::fprintf(stderr, "clavora-inputd: cannot read %s; no keyboard will be taken\n", options->keyboards.c_str());

    UniqueFd listen = ListeningSocket(*options);
    if (!listen.IsValid()) {
        std::fprintf(stderr, "clavora-inputd: no socket to serve (start it through its socket unit, or --socket)\n");
        return 1;
    }

    std::unique_ptr<ISessionPolicy> sessions;
    std::unique_ptr<InputStandIn> standIn;
    std::unique_ptr<VHidev> device;
    std::shared_ptr<IKeySource> source;
    if (!options->standIn.empty()) {
        auto own = std::make_unique<OwnUserSessionPolicy>();
        standIn = std::make_unique<InputStandIn>(*own);
        if (!standIn->Start(options->standIn)) {
            std::fprintf(stderr, "clavora-inputd: cannot listen on %s\n", options->standIn.c_str());
            return 1;
        }
        sessions = std::move(own);
        source = standIn->Keys();
    } else {
        sessions = CreateLogindSessionPolicy();
        device = std::make_unique<VHidev>(std::make_unique<UhidBackend>());
        source = std::make_shared<EvdevKeySource>(KeyboardUsageOfEvdevKey);
        ExitRelease::InstallSignalHandlers();
    }
    VHidev& virtualDevice = standIn ? standIn->Device() : *device;

    InputServer server({virtualDevice, source, *sessions, keyboards.value_or(std::vector<KeyboardId>{})},
                       std::move(listen));
    // Set before the handlers go in and cleared after Run; a signal outside that window finds null
    // and does nothing.
    g_server = &server;
    struct sigaction stop = {};
    stop.sa_handler = OnStopSignal;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    sd_notify(0, "READY=1");
    server.Run(std::chrono::seconds(options->idleExitSeconds));
    g_server = nullptr;
    sd_notify(0, "STOPPING=1");
    // Only a socket created here by path is unlinked; an activated one is left alone.
    if (!options->socket.empty())
        ::unlink(options->socket.c_str());
    return 0;
}

} // namespace clavora
