// The input service over its real socket, on the stand-in keyboard and virtual device: what it
// accepts, from whom, and that nothing stays held whatever the program does or fails to do.

#include "ReportLog.h"
#include "support/TempDir.h"

#include "device/InputServiceClient.h"
#include "device/emulator/KeySourceStandIn.h"
#include "inputd/InputServer.h"
#include "platform/LocalSocket.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace clavora::test {
namespace {

using namespace std::chrono_literals;
using inputd::Message;
using inputd::MessageType;
using inputd::Status;

constexpr std::uint16_t kA = 0x04;
constexpr std::uint16_t kB = 0x05;
constexpr std::uint16_t kM = 0x10;

// Waits up to two seconds for a condition the service brings about on its own threads.
bool Eventually(const std::function<bool()>& condition)
{
    // 400 tries 5 ms apart, then one last check after the final sleep, so a condition met right at
    // the deadline still counts.
    for (int i = 0; i < 400; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

// A policy that lets no one in: a peer of another user.
struct NobodyActive : ISessionPolicy {
    bool IsActive(uid_t) override { return false; }
    int ChangeFd() override { return -1; }
    void Acknowledge() override {}
};

class ServiceRig {
public:
    // Initialisers run in declaration order: dir, log, keys and sessions exist before m_policy and
    // server are built from them, and the thread starts last, once server is complete.
    explicit ServiceRig(ISessionPolicy* policy = nullptr)
        : m_policy(policy ? policy : &sessions)
        , server({log.device, keys, *m_policy, {}},
                 UniqueFd(ListenOnLocalSocket(SocketPath(), 4, SOCK_SEQPACKET)))
        , m_thread([this] { server.Run(0ms); })
    {
    }
    // Stop must come before join, and Run must have returned before server is destroyed.
    ~ServiceRig()
    {
        server.Stop();
        m_thread.join();
    }
    std::string SocketPath() const { return dir.File("inputd.sock"); }

    // A link with its events collected.
    struct Program {
        explicit Program(const std::string& path)
            : link(path)
        {
        }
        // The callbacks may run on the client's own threads while the test polls, so both lists
        // are guarded by mutex.
        bool Open()
        {
            InputLinkEvents events;
            events.watched = [this](const FilterKeyEvent& event) {
                std::lock_guard lock(mutex);
                watched.push_back(event);
            };
            events.recorded = [this](const PhysicalKeyEvent& event) {
                std::lock_guard lock(mutex);
                recorded.push_back(event);
            };
            events.rearm = [this] { ++rearms; };
            return link.Open(std::move(events));
        }
        std::size_t Watched()
        {
            std::lock_guard lock(mutex);
            return watched.size();
        }
        std::size_t Recorded()
        {
            std::lock_guard lock(mutex);
            return recorded.size();
        }
        InputServiceClient link;
        std::mutex mutex;
        std::vector<FilterKeyEvent> watched;
        std::vector<PhysicalKeyEvent> recorded;
        // Atomic because the rearm callback increments it while the test reads it without the
        // mutex.
        std::atomic<int> rearms{0};
    };

    TempDir dir;
    ReportLog log;
    std::shared_ptr<KeySourceStandIn> keys = std::make_shared<KeySourceStandIn>();
    OwnUserSessionPolicy sessions;

private:
    // Declared before server so it is already set when server is built from *m_policy.
    ISessionPolicy* m_policy;

public:
    InputServer server;

private:
    // Declared last so the thread starts only after every other member is built.
    std::thread m_thread;
};

// Sends raw bytes as one datagram and returns the answer.
std::optional<Message> RawRequest(int fd, const std::vector<std::uint8_t>& bytes)
{
    // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE in the test process.
    if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0)
        return std::nullopt;
    // On a SOCK_SEQPACKET socket one recv takes one whole datagram, and a buffer of
    // kMaxMessageSize holds any reply.
    std::uint8_t buffer[inputd::kMaxMessageSize];
    const ssize_t size = ::recv(fd, buffer, sizeof buffer, 0);
    // A timeout, an error or a closed peer (size 0 or less) gives no message.
    return size > 0 ? inputd::Decode({buffer, static_cast<std::size_t>(size)}) : std::nullopt;
}

UniqueFd RawConnect(const std::string& path)
{
    // SOCK_SEQPACKET like the service's listener, so each send arrives as one message.
    UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than sun_path holds, leaving the zeroed last byte as the
    // terminator.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // A two-second receive timeout makes a missing reply fail the test instead of hanging it.
    timeval timeout = {2, 0};
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return fd;
}

// Press fails until a table is armed; once armed, the remapped press is already on the device when
// Press returns, while watched-key events reach the program later, so only those are waited for.
TEST(InputServer, RemapsOnTheReadingThreadAndReportsMacroKeys)
{
    ServiceRig rig;
    ServiceRig::Program program(rig.SocketPath());
    ASSERT_TRUE(program.Open());
    EXPECT_FALSE(rig.keys->Press(kA)) << "the keyboard is taken only once a table is armed";
    const std::vector<WatchedKeyAction> table = {{kA, 7, {KeyActionKind::Key, kB}}, {kM, 7, {KeyActionKind::Notify, 0}}};
    ASSERT_TRUE(program.link.Arm(table));

    ASSERT_TRUE(rig.keys->Press(kA));
    EXPECT_EQ(rig.log.HeldKeys(), std::vector<int>{kB}); // written before Press returned
    rig.keys->Release(kA);
    EXPECT_TRUE(rig.log.NothingHeld());

    rig.keys->Press(kM);
    rig.keys->Release(kM);
    ASSERT_TRUE(Eventually([&] { return program.Watched() == 2; }));
    EXPECT_EQ(program.watched[0].keyCode, kM);
    EXPECT_EQ(program.watched[0].pressed, 1);
    EXPECT_EQ(program.watched[1].pressed, 0);
}

// With recording on, both edges reach the program and the device log stays empty.
TEST(InputServer, RecordingSwallowsEveryKeyAndSendsItToTheProgram)
{
    ServiceRig rig;
    ServiceRig::Program program(rig.SocketPath());
    ASSERT_TRUE(program.Open());
    ASSERT_TRUE(program.link.SetRecording(true));
    rig.keys->Press(kA);
    rig.keys->Release(kA);
    ASSERT_TRUE(Eventually([&] { return program.Recorded() == 2; }));
    EXPECT_EQ(program.recorded[0].usage, MakeUsage(kKeyboardPage, kA));
    EXPECT_TRUE(program.recorded[0].pressed);
    EXPECT_EQ(rig.log.Count(), 0u) << "nothing reached the system";
    ASSERT_TRUE(program.link.SetRecording(false));
}

// Keys the program holds are released when its link goes, whether it closes the link in order or
// only its raw socket is closed.
TEST(InputServer, WhatTheProgramPressesIsReleasedWhenItGoesAway)
{
    ServiceRig rig;
    {
        ServiceRig::Program program(rig.SocketPath());
        ASSERT_TRUE(program.Open());
        ASSERT_TRUE(program.link.Keys().Key(kA, true));
        ASSERT_TRUE(program.link.Keys().Consumer(0xE2, true));
        EXPECT_EQ(rig.log.HeldKeys(), std::vector<int>{kA});
    } // closed in order
    EXPECT_TRUE(Eventually([&] { return rig.log.NothingHeld(); }));

    // A program that dies mid-press: only its socket closes.
    UniqueFd raw = RawConnect(rig.SocketPath());
    Message press;
    press.type = MessageType::Report;
    press.sequence = 1;
    press.report = {KeyActionKind::Mouse, 0};
    press.pressed = true;
    const std::optional<Message> reply = RawRequest(raw.Get(), inputd::Encode(press));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, Status::Ok);
    EXPECT_EQ(rig.log.MouseButtons(), 1);
    // Closing the socket is the only signal the service gets here, and it must still lift the
    // mouse button.
    raw.Reset();
    EXPECT_TRUE(Eventually([&] { return rig.log.NothingHeld(); }));
}

// The program closes its link and opens it again (a start that timed out, a quit and a new
// start in one process): the second connection is served like the first.
TEST(InputServer, ALinkClosedAndOpenedAgainIsServedAgain)
{
    ServiceRig rig;
    ServiceRig::Program program(rig.SocketPath());
    ASSERT_TRUE(program.Open());
    program.link.Close();
    ASSERT_TRUE(program.Open());
    // The reopened link is served as before: an empty table arms and a program key press is
    // written.
    EXPECT_TRUE(program.link.Arm({}));
    ASSERT_TRUE(program.link.Keys().Key(kA, true));
    EXPECT_EQ(rig.log.HeldKeys(), std::vector<int>{kA});
}

// Each malformed request gets a Reply naming its request type with a non-Ok status instead of
// silence or a dropped connection; a request of unknown type is answered as Hello.
TEST(InputServer, RefusesMalformedRequestsWithAReason)
{
    ServiceRig rig;
    UniqueFd raw = RawConnect(rig.SocketPath());
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        MessageType request;
    } cases[] = {
        {"arm cut short", {0x02, 0, 5, 0, 1, 0, 4}, MessageType::Arm},
        {"report of a watched-key kind", {0x04, 0, 5, 0, 4, 4, 0, 1}, MessageType::Report},
        {"unknown type", {0x33, 0, 5, 0}, MessageType::Hello},
        {"longer than any request", std::vector<std::uint8_t>(5000, 0x02), MessageType::Arm},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::uint8_t> bytes = test.bytes;
        // Bytes 2 and 3 are set to 5 and 0 in every case of more than four bytes, including the
        // 5000-byte filler, so each reply can be checked for sequence 5.
        if (bytes.size() > 4) {
            bytes[2] = 5;
            bytes[3] = 0;
        }
        const std::optional<Message> reply = RawRequest(raw.Get(), bytes);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->type, MessageType::Reply);
        EXPECT_EQ(reply->sequence, 5);
        EXPECT_EQ(reply->request, test.request);
        EXPECT_NE(reply->status, Status::Ok);
    }
    // The connection still serves well-formed requests.
    Message hello;
    hello.type = MessageType::Hello;
    hello.sequence = 6;
    hello.version = inputd::kProtocolVersion;
    const std::optional<Message> reply = RawRequest(raw.Get(), inputd::Encode(hello));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, Status::Ok);
}

// The policy refuses every peer: Open fails with NotAllowed, and a raw Report sent without Hello
// is answered NotAllowed and writes nothing.
TEST(InputServer, OnlyTheUserOfTheActiveSessionIsServed)
{
    NobodyActive otherUser;
    ServiceRig rig(&otherUser);
    ServiceRig::Program program(rig.SocketPath());
    EXPECT_FALSE(program.Open());
    EXPECT_EQ(program.link.LastRefusal(), Status::NotAllowed);

    UniqueFd raw = RawConnect(rig.SocketPath());
    Message press;
    press.type = MessageType::Report;
    press.sequence = 2;
    press.report = {KeyActionKind::Key, kA};
    press.pressed = true;
    const std::optional<Message> reply = RawRequest(raw.Get(), inputd::Encode(press));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, Status::NotAllowed);
    EXPECT_EQ(rig.log.Count(), 0u);
}

// Switching the session away releases remapped and program-held keys, gives the keyboard back and
// refuses requests; switching back sends the program one rearm event, after which a fresh table
// works again.
TEST(InputServer, ASessionSwitchGivesTheKeyboardBackAndForgetsTheTable)
{
    ServiceRig rig;
    ServiceRig::Program program(rig.SocketPath());
    ASSERT_TRUE(program.Open());
    ASSERT_TRUE(program.link.Arm(std::vector<WatchedKeyAction>{{kA, 7, {KeyActionKind::Key, kB}}}));
    rig.keys->Press(kA);
    ASSERT_TRUE(program.link.Keys().Key(0x1A, true));
    EXPECT_EQ(rig.log.HeldKeys(), (std::vector<int>{kB, 0x1A}));

    rig.sessions.SetActive(false);
    EXPECT_TRUE(Eventually([&] { return rig.log.NothingHeld(); }));
    EXPECT_FALSE(rig.keys->Press(kB)) << "the keyboard went back to the system";
    EXPECT_FALSE(program.link.Keys().Key(0x1A, true)) << "requests of an inactive session are refused";
    EXPECT_EQ(program.link.LastRefusal(), Status::NotAllowed);

    rig.sessions.SetActive(true);
    // The table is not restored by itself; the program must answer the rearm event with a new Arm.
    ASSERT_TRUE(Eventually([&] { return program.rearms == 1; }));
    ASSERT_TRUE(program.link.Arm(std::vector<WatchedKeyAction>{{kA, 7, {KeyActionKind::Key, kB}}}));
    EXPECT_TRUE(rig.keys->Press(kA));
    EXPECT_EQ(rig.log.HeldKeys(), std::vector<int>{kB});
}

// With Run(30ms) the service ends after 30 ms without clients; a client connected before Run keeps
// it going through the 150 ms sleep, and once it is dropped Run returns by itself and is joined
// without Stop.
TEST(InputServer, EndsAfterAQuietSpellWithoutClientsButNotWhileOneIsConnected)
{
    TempDir dir;
    ReportLog log;
    OwnUserSessionPolicy sessions;
    InputServer server({log.device, std::make_shared<KeySourceStandIn>(), sessions, {}},
                       UniqueFd(ListenOnLocalSocket(dir.File("s.sock"), 4, SOCK_SEQPACKET)));
    std::atomic<bool> ended{false};
    UniqueFd client = RawConnect(dir.File("s.sock"));
    std::thread serving([&] {
        server.Run(30ms);
        ended = true;
    });
    std::this_thread::sleep_for(150ms);
    EXPECT_FALSE(ended) << "ended with a client connected";
    client.Reset();
    serving.join(); // ends by itself once the client is gone
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace clavora::test
