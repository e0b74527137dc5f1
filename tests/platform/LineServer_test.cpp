/*
 * Checks a line server on a Unix socket: each connection sends newline-ended lines, and each line
 * gets one reply line from a handler the test supplies. Peer is a blocking client whose reads give
 * up after five seconds, so a stuck server fails a test instead of hanging it. LineServerTest
 * starts the server on a socket in a temporary folder with the Limits a test sets, and counts how
 * often the handler runs. The tests cover reply order, the line length cap, one-request
 * connections, the client cap, send and idle deadlines, and peers of another user.
 */
#include "platform/LineServer.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace clavora {
namespace {

using namespace std::chrono_literals;

// A client that never waits more than a few seconds, so a server fault fails the test instead
// of hanging it.
class Peer {
public:
    explicit Peer(const std::string& path)
        : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // snprintf cuts a path too long for sun_path to fit the buffer rather than writing past
        // it.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        // With SO_RCVTIMEO set, a recv that waits longer than this returns -1, which ends Line
        // early and makes Rest answer "(open)".
        const timeval limit { 5, 0 };
        ::setsockopt(m_fd.Get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        m_connected = ::connect(m_fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }

    bool Connected() const { return m_connected; }
    // MSG_NOSIGNAL keeps a send to a server that already closed from raising SIGPIPE and ending
    // the test process.
    void Send(const std::string& bytes) { ::send(m_fd.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    std::string Ask(const std::string& line)
    {
        Send(line + "\n");
        return Line();
    }
    // Reads one byte at a time so no byte of the next line is taken; the newline itself is
    // dropped, and a close or timeout returns whatever came so far.
    std::string Line()
    {
        std::string reply;
        char c;
        while (::recv(m_fd.Get(), &c, 1, 0) == 1 && c != '\n')
            reply += c;
        return reply;
    }
    // Everything until the server closes; "(open)" when it has not closed within the limit.
    std::string Rest()
    {
        std::string rest;
        char buffer[65536];
        for (;;) {
            // 0 means the server closed in order; a negative result here is the receive time limit
            // running out.
            const ssize_t n = ::recv(m_fd.Get(), buffer, sizeof buffer, 0);
            if (n == 0)
                return rest;
            if (n < 0)
                return "(open)";
            rest.append(buffer, static_cast<size_t>(n));
        }
    }

private:
    UniqueFd m_fd;
    bool m_connected = false;
};

class LineServerTest : public ::testing::Test {
protected:
    // "big" gets 8 << 20 = 8388608 bytes of 'x', enough to fill the socket buffers of a client
    // that never reads; every other line comes back as "re " plus the line.
    bool Start(const LineServer::Limits& limits)
    {
        return m_server.Start(m_path, limits, [this](const std::string& line) {
            ++m_calls;
            return line == "big" ? std::string(8 << 20, 'x') : "re " + line;
        });
    }

    test::TempDir m_dir;
    // Members are initialized in declaration order, so m_dir exists before its File call builds
    // the socket path.
    std::string m_path = m_dir.File("s.sock");
    std::atomic<int> m_calls { 0 };
    // Declared last, the server is destroyed first, before the temporary folder holding its
    // socket.
    LineServer m_server;
};

TEST_F(LineServerTest, LinesAreAnsweredInOrderAndTooLongOnesEndTheConnection)
{
    LineServer::Limits limits;
    // With a cap of 16, the 17-byte line below is one over: it gets the error line and then the
    // connection closes, which Rest shows as an empty remainder.
    limits.maxLine = 16;
    ASSERT_TRUE(Start(limits));
    struct stat st {};
    ASSERT_EQ(::stat(m_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Peer peer(m_path);
    // Two lines in one send; the carriage return before the first newline is not part of the line
    // the handler sees.
    peer.Send("a\r\nb\n");
    EXPECT_EQ(peer.Line(), "re a");
    EXPECT_EQ(peer.Line(), "re b");
    EXPECT_EQ(peer.Ask(std::string(17, 'y')), "error: line too long");
    EXPECT_EQ(peer.Rest(), "");
}

TEST_F(LineServerTest, OneRequestConnectionsCloseAfterTheirAnswer)
{
    LineServer::Limits limits;
    limits.oneRequest = true;
    ASSERT_TRUE(Start(limits));
    Peer peer(m_path);
    EXPECT_EQ(peer.Ask("dump"), "re dump");
    EXPECT_EQ(peer.Rest(), "");
}

TEST_F(LineServerTest, ClientsBeyondTheCapAreToldAndAFreedPlaceIsServed)
{
    LineServer::Limits limits;
    // The third client still connects at the socket level, but gets the error line and is closed
    // at once.
    limits.maxClients = 2;
    ASSERT_TRUE(Start(limits));
    auto first = std::make_unique<Peer>(m_path);
    Peer second(m_path);
    EXPECT_EQ(first->Ask("1"), "re 1");
    EXPECT_EQ(second.Ask("2"), "re 2");
    Peer third(m_path);
    ASSERT_TRUE(third.Connected());
    EXPECT_EQ(third.Rest(), "error: too many clients\n");

    // Up to 50 tries, each a new connection, cover the gap until the server sees the first client
    // gone.
    first.reset();
    // The server notices the freed place when it next polls; a few tries cover that moment.
    std::string reply;
    for (int attempt = 0; attempt < 50 && reply != "re 4"; ++attempt) {
        Peer fourth(m_path);
        reply = fourth.Ask("4");
    }
    EXPECT_EQ(reply, "re 4");
}

TEST_F(LineServerTest, AClientThatStopsReadingOrSendingIsDroppedAndOthersGoOn)
{
    LineServer::Limits limits;
    // The stuck client cannot take its 8 MiB answer within 200 ms, so it is dropped with only part
    // of it sent; the silent one sends no newline for 300 ms and is dropped with nothing sent.
    limits.sendDeadline = 200ms;
    limits.idleDeadline = 300ms;
    ASSERT_TRUE(Start(limits));
    Peer stuck(m_path);
    stuck.Send("big\n"); // an 8 MB answer it never reads
    Peer silent(m_path);
    silent.Send("half a line");
    Peer other(m_path);
    EXPECT_EQ(other.Ask("small"), "re small");

    const std::string received = stuck.Rest();
    EXPECT_LT(received.size(), size_t(8 << 20));
    EXPECT_EQ(silent.Rest(), "");
}

TEST_F(LineServerTest, PeersOfAnotherUserGetNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    ASSERT_TRUE(Start({}));
    // Let the stranger reach the socket at all.
    ASSERT_EQ(::chmod(m_dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(m_path.c_str(), 0666), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The child drops to another user and group; exit codes 2 and 3 tell failed setup apart
        // from a reply that was not empty (1).
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        Peer stranger(m_path);
        if (!stranger.Connected())
            ::_exit(3);
        ::_exit(stranger.Ask("hello").empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Zero calls shows the stranger's line never reached the handler, not merely that its reply
    // was withheld.
    EXPECT_EQ(m_calls.load(), 0);
    Peer own(m_path);
    EXPECT_EQ(own.Ask("hello"), "re hello");
}

} // namespace
} // namespace clavora
