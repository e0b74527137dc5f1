/*
 * Tests SingleInstance across processes. A forked child takes the primary role and echoes each
 * message it receives over a pipe, while the test process acts as a second start or sends commands
 * through the socket. The fixture points XDG_RUNTIME_DIR at its TempDir, so the lock and socket
 * paths derived from m_name lie inside that folder. The tests cover role selection, which command
 * lines are taken, queueing before a handler is set, request-handler replies, recovery from a
 * killed or stale primary, socket removal and the credential check. Every wait is bounded by
 * kLivenessMs.
 */
#include "platform/SingleInstance.h"

#include "platform/InstanceListener.h"

#include "support/Received.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace clavora;
using clavora::test::ScopedEnv;
using clavora::test::TempDir;

namespace {

// Bounds every wait for the other process, so a broken build fails instead of hanging.
constexpr int kLivenessMs = 10000;

// Reads one line from fd; empty when none arrives in time.
std::string ReadLine(int fd)
{
    // Reads one byte at a time after each poll, so only one line is taken from the pipe and later
    // lines stay there for the next call.
    std::string line;
    char c;
    // The empty check comes first so that back() is never called on an empty string.
    while (line.empty() || line.back() != '\n') {
        // A timeout, a poll error or end of file (read returning 0) all give an empty result, and
        // any partial line is dropped.
        pollfd p { fd, POLLIN, 0 };
        if (poll(&p, 1, kLivenessMs) <= 0 || read(fd, &c, 1) != 1)
            return {};
        line += c;
    }
    // Drops the newline, so "ready\n" becomes "ready".
    line.pop_back();
    return line;
}

// Gives the child's exit code, or 128 plus the signal number when a signal ended it. For example,
// SIGKILL (9) gives 137. It gives -1 when waitpid fails.
int WaitExit(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Collects the messages an instance hands to its consumer.
using Inbox = test::Received<InstanceMessage>;

class SingleInstanceTest : public ::testing::Test {
protected:
    // Starts a child process that becomes the first instance and reports "ready", then every
    // message it receives, one command word per line on the returned pipe. It ends with 0
    // once it receives "quit".
    pid_t ForkPrimary(int& messages)
    {
        // fds[0] is the read end kept by the parent, and fds[1] is the write end used by the
        // child.
        int fds[2];
        if (pipe(fds) != 0)
            return -1;
        const pid_t pid = fork();
        // Child branch. It never returns into the test framework: it leaves only through _exit.
        if (pid == 0) {
            close(fds[0]);
            bool done = false;
            {
                // Scoped so the instance is destroyed before _exit, which runs no destructors.
                SingleInstance instance(m_name);
                const bool primary = instance.Acquire() == SingleInstance::Role::Primary;
                // A non-primary child still writes a line, so the parent's "ready" assertion fails
                // at once instead of waiting out the timeout.
                const std::string greeting = primary ? "ready\n" : "not primary\n";
                [[maybe_unused]] ssize_t n = write(fds[1], greeting.data(), greeting.size());
                std::mutex lock;
                std::condition_variable quit;
                // The handler sets done under the lock and notifies, which wakes the wait below.
                instance.SetMessageHandler([&](InstanceMessage message) {
                    const std::string word = SingleInstance::CommandWord(message) + std::string("\n");
                    [[maybe_unused]] ssize_t written = write(fds[1], word.data(), word.size());
                    if (message == InstanceMessage::Quit) {
                        std::lock_guard guard(lock);
                        done = true;
                        quit.notify_all();
                    }
                });
                std::unique_lock guard(lock);
                // The predicate covers a quit that arrives before the wait starts, as well as
                // spurious wakeups. Without quit, the child gives up after kLivenessMs.
                quit.wait_for(guard, std::chrono::milliseconds(kLivenessMs), [&] { return done; });
                // Leaving the scope lets the listener answer the quit command before we end.
            }
            // Exit code 0 only when quit arrived, and 3 when the wait timed out.
            _exit(done ? 0 : 3);
        }
        // The parent closes its copy of the write end, so a child that dies makes ReadLine see end
        // of file instead of waiting the full timeout.
        close(fds[1]);
        // The caller owns the read end and must close it.
        messages = fds[0];
        return pid;
    }

    TempDir m_dir;
    // Declared after m_dir, so the folder exists before the variable points at it; members are
    // built in declaration order.
    ScopedEnv m_runtime { "XDG_RUNTIME_DIR", m_dir.Path().string() };
    // The name contains a space, which also exercises paths with spaces.
    const std::string m_name = "Test Board";
};

TEST_F(SingleInstanceTest, SecondStartActivatesTheFirstAndQuitEndsIt)
{
    int messages = -1;
    const pid_t first = ForkPrimary(messages);
    ASSERT_GT(first, 0);
    ASSERT_EQ(ReadLine(messages), "ready");

    SingleInstance second(m_name);
    // Acquire on a second start returns Secondary and itself delivers "activate" to the primary.
    EXPECT_EQ(second.Acquire(), SingleInstance::Role::Secondary);
    EXPECT_EQ(ReadLine(messages), "activate");

    // True means the primary took the command; the child then echoes "quit" and exits with 0.
    EXPECT_TRUE(SingleInstance::SendCommand(m_name, "quit"));
    EXPECT_EQ(ReadLine(messages), "quit");
    EXPECT_EQ(WaitExit(first), 0);
    close(messages);
}

TEST_F(SingleInstanceTest, OnlyTheThreeCommandsAreTaken)
{
    int messages = -1;
    const pid_t first = ForkPrimary(messages);
    ASSERT_GT(first, 0);
    ASSERT_EQ(ReadLine(messages), "ready");

    // Each is refused: empty, unknown, wrong case, extra words, a leading space, digits, and a
    // second line that is no command. For "activate\nbogus" the call as a whole reports false.
    for (const char* bad : { "", "bogus", "Activate", "quit now", " quit", "1691", "activate\nbogus" })
        EXPECT_FALSE(SingleInstance::SendCommand(m_name, bad)) << bad;
    // A 5000-byte line is refused.
    EXPECT_FALSE(SingleInstance::SendCommand(m_name, std::string(5000, 'a')));
    EXPECT_TRUE(SingleInstance::SendCommand(m_name, "reload-texts"));
    // A trailing carriage return is tolerated.
    EXPECT_TRUE(SingleInstance::SendCommand(m_name, "activate\r"));
    EXPECT_TRUE(SingleInstance::SendCommand(m_name, "quit"));

    // Only the taken commands arrived, in order.
    EXPECT_EQ(ReadLine(messages), "activate"); // the part of "activate\nbogus" that was a command
    // The accepted commands arrive in the order they were sent.
    EXPECT_EQ(ReadLine(messages), "reload-texts");
    EXPECT_EQ(ReadLine(messages), "activate");
    EXPECT_EQ(ReadLine(messages), "quit");
    EXPECT_EQ(WaitExit(first), 0);
    close(messages);
}

TEST_F(SingleInstanceTest, MessagesWaitForAConsumer)
{
    SingleInstance instance(m_name);
    // No message handler is set yet, so accepted commands are held in the queue.
    ASSERT_EQ(instance.Acquire(), SingleInstance::Role::Primary);
    // Taken means queued: the answer comes after the message is stored.
    EXPECT_TRUE(SingleInstance::SendCommand(m_name, "activate"));
    EXPECT_TRUE(SingleInstance::SendCommand(m_name, "reload-texts"));

    Inbox inbox;
    instance.SetMessageHandler(inbox.Handler());
    // Now() does not wait, so the queued messages have been delivered by the time
    // SetMessageHandler returns.
    EXPECT_EQ(inbox.Now(), (std::vector { InstanceMessage::Activate, InstanceMessage::ReloadTexts }));

    EXPECT_TRUE(SingleInstance::SendCommand(m_name, "quit"));
    // With a handler set, delivery can come later, so this waits until there are three messages.
    EXPECT_EQ(inbox.WaitFor(3).back(), InstanceMessage::Quit);
}

TEST_F(SingleInstanceTest, QueueIsBoundedWithoutAConsumer)
{
    SingleInstance instance(m_name);
    ASSERT_EQ(instance.Acquire(), SingleInstance::Role::Primary);
    // Fills the queue to exactly kMaxQueued entries.
    for (size_t i = 0; i < SingleInstance::kMaxQueued; ++i)
        ASSERT_TRUE(SingleInstance::SendCommand(m_name, "activate"));
    // One more is refused rather than stored.
    EXPECT_FALSE(SingleInstance::SendCommand(m_name, "activate"));
    Inbox inbox;
    instance.SetMessageHandler(inbox.Handler());
    // Only kMaxQueued messages are delivered; the refused one never was queued.
    EXPECT_EQ(inbox.Now().size(), SingleInstance::kMaxQueued);
}

TEST_F(SingleInstanceTest, OtherLinesGoToTheRequestHandlerWhichAnswersThemWhole)
{
    SingleInstance instance(m_name);
    ASSERT_EQ(instance.Acquire(), SingleInstance::Role::Primary);
    const std::string path = SingleInstance::SocketPath(m_name);
    // Sends a raw line through the listener and returns the whole answer text, including its
    // newlines.
    const auto ask = [&](std::string_view line) { return InstanceListener::Ask(path, line, kLivenessMs).answer; };
    EXPECT_EQ(ask("report"), "ignored\n"); // nobody takes requests yet

    std::vector<std::string> asked;
    instance.SetRequestHandler(std::make_shared<const SingleInstance::RequestHandler>(
        [&](std::string_view line) -> std::optional<std::string> {
            asked.emplace_back(line);
            if (line != "report")
                return std::nullopt;
            return "a\t1\nok\n";
        }));
    EXPECT_EQ(ask("report"), "a\t1\nok\n");
    EXPECT_EQ(ask("bogus"), "ignored\n");
    // The three commands stay the instance's own; the handler never sees them.
    Inbox inbox;
    instance.SetMessageHandler(inbox.Handler());
    // Commands get "ok\n" from the instance itself, and they reach the message handler.
    EXPECT_EQ(ask("activate"), "ok\n");
    EXPECT_EQ(inbox.WaitFor(1), std::vector { InstanceMessage::Activate });
    EXPECT_EQ(asked, (std::vector<std::string> { "report", "bogus" }));

    // A null handler removes request handling, and lines go back to "ignored\n".
    instance.SetRequestHandler(nullptr);
    EXPECT_EQ(ask("report"), "ignored\n");
}

TEST_F(SingleInstanceTest, ACrashedFirstInstanceDoesNotBlockTheNextStart)
{
    int messages = -1;
    const pid_t crashed = ForkPrimary(messages);
    ASSERT_GT(crashed, 0);
    ASSERT_EQ(ReadLine(messages), "ready");
    // SIGKILL skips all cleanup, so the socket file stays behind.
    kill(crashed, SIGKILL);
    EXPECT_EQ(WaitExit(crashed), 128 + SIGKILL);
    close(messages);
    ASSERT_TRUE(std::filesystem::exists(SingleInstance::SocketPath(m_name))); // left behind

    SingleInstance next(m_name);
    // The leftover socket does not make the next start a secondary.
    EXPECT_EQ(next.Acquire(), SingleInstance::Role::Primary);
    Inbox inbox;
    next.SetMessageHandler(inbox.Handler());
    EXPECT_TRUE(SingleInstance::SendCommand(m_name, "activate"));
    EXPECT_EQ(inbox.WaitFor(1).size(), 1u);
}

TEST_F(SingleInstanceTest, StaleFilesOfAnyKindAreReplaced)
{
    // These names match the paths under the runtime folder, since LockPath and SocketPath are the
    // folder plus name and suffix. Contents and file type do not matter to Acquire.
    m_dir.Write("Test Board.lock", "left over");
    m_dir.Write("Test Board.sock", "not even a socket");
    SingleInstance instance(m_name);
    EXPECT_EQ(instance.Acquire(), SingleInstance::Role::Primary);
    EXPECT_TRUE(SingleInstance::SendCommand(m_name, "activate"));
}

TEST_F(SingleInstanceTest, EndingTheFirstInstanceRemovesItsSocket)
{
    {
        SingleInstance instance(m_name);
        ASSERT_EQ(instance.Acquire(), SingleInstance::Role::Primary);
        EXPECT_TRUE(std::filesystem::exists(SingleInstance::SocketPath(m_name)));
    }
    // Destroying the primary removes its socket, and commands then fail.
    EXPECT_FALSE(std::filesystem::exists(SingleInstance::SocketPath(m_name)));
    EXPECT_FALSE(SingleInstance::SendCommand(m_name, "activate"));
}

TEST_F(SingleInstanceTest, OtherUsersAreNotListenedTo)
{
    // setuid to another user works only as root.
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    SingleInstance instance(m_name);
    ASSERT_EQ(instance.Acquire(), SingleInstance::Role::Primary);
    Inbox inbox;
    instance.SetMessageHandler(inbox.Handler());
    // Open the way so only the credential check stands between the other user and us.
    std::filesystem::permissions(m_dir.Path(), std::filesystem::perms::all);
    std::filesystem::permissions(SingleInstance::SocketPath(m_name), std::filesystem::perms::all);

    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string path = SingleInstance::SocketPath(m_name);
    // address was zero-filled and at most size minus one bytes are copied, so sun_path always ends
    // with a zero byte.
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    const pid_t other = fork();
    if (other == 0) {
        // Only system calls from here on: the parent has threads.
        if (setuid(65534) != 0)
            _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
            _exit(3);
        // The listener may already have hung up; that is the expected outcome too.
        send(fd, "quit\n", 5, MSG_NOSIGNAL);
        // Ends the write side so the listener sees the end of the line.
        shutdown(fd, SHUT_WR);
        char reply[16];
        // Exit code 0 when the read gets end of file or an error, that is, no answer; 1 when any
        // answer came.
        _exit(read(fd, reply, sizeof(reply)) <= 0 ? 0 : 1); // dropped without an answer
    }
    EXPECT_EQ(WaitExit(other), 0);
    // Our own command still comes through, and only it.
    EXPECT_TRUE(SingleInstance::SendCommand(m_name, "activate"));
    // Only "activate" arrived, so the other user's "quit" was dropped.
    EXPECT_EQ(inbox.WaitFor(1), std::vector { InstanceMessage::Activate });
}

TEST(SingleInstancePaths, FallBackToTmpWithTheUserId)
{
    // Without XDG_RUNTIME_DIR the paths go to /tmp with the user id added. With it set, as shown
    // below, there is no user id suffix.
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    const std::string uid = std::to_string(getuid());
    EXPECT_EQ(SingleInstance::LockPath("K"), "/tmp/K-" + uid + ".lock");
    EXPECT_EQ(SingleInstance::SocketPath("K"), "/tmp/K-" + uid + ".sock");
    ScopedEnv set("XDG_RUNTIME_DIR", "/run/user/1000");
    EXPECT_EQ(SingleInstance::LockPath("K"), "/run/user/1000/K.lock");
}

TEST(SingleInstancePaths, UnusableRuntimeFolderRunsUnguarded)
{
    ScopedEnv runtime("XDG_RUNTIME_DIR", "/nonexistent/runtime/folder");
    SingleInstance instance("K");
    // An unusable folder gives Unguarded instead of a failure, so the program runs without the
    // single-instance lock.
    EXPECT_EQ(instance.Acquire(), SingleInstance::Role::Unguarded);
}

} // namespace
