/*
 * Runs ControlTool against a FakeProgram listening on a socket in a temporary folder. The tests
 * check what the user sees (exit code, stdout and stderr) and the exact request line the program
 * received. FakeProgram gives the same fixed reply to every line, so each test picks the reply it
 * needs, including refusals and the reply an older program would send. RunTool builds a new
 * ControlTool with string streams on each call, so one test can run several commands against the
 * same listener.
 */
#include "ctl/ControlTool.h"

#include "platform/InstanceListener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <mutex>
#include <sstream>

using namespace clavora;
using clavora::test::TempDir;

namespace {

// A program's socket that answers every line with a fixed text and remembers the last line.
class FakeProgram {
public:
    // RunTool blocks the test thread while the reply is produced, so the handler runs on another
    // thread; the recorded lines are therefore guarded by m_lock.
    explicit FakeProgram(const std::string& path, std::string answer) : m_answer(std::move(answer))
    {
        EXPECT_TRUE(m_listener.Start(path, [this](std::string_view line) {
            std::lock_guard lock(m_lock);
            m_lines.emplace_back(line);
            return m_answer;
        }));
    }
    // Used by the quit test to make the program go away while the tool is running.
    void Stop() { m_listener.Stop(); }
    // Returns a copy taken under the lock, so the caller can read it while the listener keeps
    // recording.
    std::vector<std::string> Lines()
    {
        std::lock_guard lock(m_lock);
        return m_lines;
    }

private:
    std::string m_answer;
    std::mutex m_lock;
    std::vector<std::string> m_lines;
    // Declared last, so it is destroyed before the answer, lock and lines its handler uses.
    InstanceListener m_listener;
};

// The tool's exit code and everything it wrote to each stream.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome RunTool(const std::string& path, std::vector<std::string> arguments)
{
    std::ostringstream out, err;
    const int code = ControlTool(path).Run(arguments, out, err);
    return { code, out.str(), err.str() };
}

// A status reply with one record of each kind the tool prints. The profile name holds quotes to
// check escaping in the JSON output, and the 1 and 0 flag fields show up as true and false there.
const char* const kStatusAnswer = "keyboard\t1\tHalcyon 104\t201\n"
                                  "connection\t0\tUSB\n"
                                  "profile\t2\tGaming \"A\"\t1\n"
                                  "light\t4\tStatic\t3\t0\t00FF00\t0\n"
                                  "ok\n";

} // namespace

TEST(ControlTool, ExitCodesForUsageHelpAndNoProgram)
{
    TempDir dir;
    const std::string path = dir.File("program.sock");
    // Help goes to stdout with kDone and must be exactly HelpText, which names every command and
    // the exit statuses.
    const Outcome help = RunTool(path, { "--help" });
    EXPECT_EQ(help.code, ControlTool::kDone);
    EXPECT_EQ(help.out, ControlTool::HelpText());
    for (const char* command : { "status", "profile list", "profile switch PROFILE", "light mode MODE", "macro play MACRO",
             "quit", "Exit status:" })
        EXPECT_NE(help.out.find(command), std::string::npos) << command;

    // A bad option value gives kUsage rather than kNotRunning even though nothing listens yet, so
    // arguments are checked before any connection is tried.
    const Outcome usage = RunTool(path, { "light", "mode", "Wave", "--speed", "fast" });
    EXPECT_EQ(usage.code, ControlTool::kUsage);
    EXPECT_TRUE(usage.out.empty());
    EXPECT_NE(usage.err.find("--speed takes a number"), std::string::npos) << usage.err;

    // With no listener at the path, a valid command exits with kNotRunning and says so on stderr.
    const Outcome absent = RunTool(path, { "status" });
    EXPECT_EQ(absent.code, ControlTool::kNotRunning);
    EXPECT_NE(absent.err.find("not running"), std::string::npos);
}

TEST(ControlTool, StatusPrintsForPeopleAndAsJson)
{
    TempDir dir;
    const std::string path = dir.File("program.sock");
    FakeProgram program(path, kStatusAnswer);
    // The text view puts each label in a padded column and shows the mode numbers next to their
    // names. The JSON view nests each record under its kind and escapes the quotes in the profile
    // name.
    const Outcome text = RunTool(path, { "status" });
    EXPECT_EQ(text.code, ControlTool::kDone);
    EXPECT_EQ(text.out, "keyboard    Halcyon 104\n"
                        "connection  USB (mode 0)\n"
                        "profile     2  Gaming \"A\"\n"
                        "light       Static (mode 4): brightness 3, speed 0, colour 00FF00\n");
    const Outcome json = RunTool(path, { "status", "--json" });
    EXPECT_EQ(json.out, "{\"keyboard\":{\"attached\":true,\"name\":\"Halcyon 104\",\"device_type\":201},"
                        "\"connection\":{\"mode\":0,\"name\":\"USB\"},"
                        "\"profile\":{\"id\":2,\"name\":\"Gaming \\\"A\\\"\",\"active\":true},"
                        "\"light\":{\"mode\":4,\"name\":\"Static\",\"brightness\":3,\"speed\":0,\"colour\":\"00FF00\","
                        "\"multicolour\":false}}\n");
    // Both runs sent the same tab-joined request, so --json only changes how the reply is printed.
    EXPECT_EQ(program.Lines(), (std::vector<std::string> { "ctl\tstatus", "ctl\tstatus" }));
}

TEST(ControlTool, ListsAndTheRequestLine)
{
    TempDir dir;
    const std::string path = dir.File("program.sock");
    FakeProgram program(path, "profile\t1\tOne\t0\nprofile\t2\tTwo words\t1\nok\n");
    // The active profile is marked with "*" and the others with a space, followed by the id and
    // the name.
    EXPECT_EQ(RunTool(path, { "profile", "list" }).out, "  1\tOne\n* 2\tTwo words\n");
    EXPECT_EQ(RunTool(path, { "--json", "profile", "list" }).out,
        "{\"profiles\":[{\"id\":1,\"name\":\"One\",\"active\":false},{\"id\":2,\"name\":\"Two words\",\"active\":true}]}\n");
    // --json may stand anywhere and is not sent. The request puts options before a "--" and the
    // arguments after it, so the program can read an argument that starts with dashes.
    RunTool(path, { "light", "mode", "--json", "Two words", "--colour", "00ff00" });
    EXPECT_EQ(program.Lines().back(), "ctl\tlight\tmode\t--colour\t00ff00\t--\tTwo words");
}

TEST(ControlTool, RefusalsAndUnknownRequestsExitWithOne)
{
    TempDir dir;
    const std::string path = dir.File("program.sock");
    {
        // A refusal's reason goes to stderr after the tool's name, and the tool exits with
        // kRefused.
        FakeProgram program(path, "refused\tNo profile is called \"x\".\n");
        const Outcome refused = RunTool(path, { "profile", "switch", "x" });
        EXPECT_EQ(refused.code, ControlTool::kRefused);
        EXPECT_TRUE(refused.out.empty());
        EXPECT_EQ(refused.err, "clavoractl: No profile is called \"x\".\n");
    }
    {
        // A program from before these commands.
        FakeProgram program(path, "ignored\n");
        // A reply with no ok line is reported as a command the program does not take, also with
        // kRefused.
        const Outcome older = RunTool(path, { "macro", "list" });
        EXPECT_EQ(older.code, ControlTool::kRefused);
        EXPECT_NE(older.err.find("does not take this command"), std::string::npos);
    }
    {
        // A bare ok succeeds; in JSON, a command that returns no records prints only the ok flag.
        FakeProgram program(path, "ok\n");
        EXPECT_EQ(RunTool(path, { "profile", "switch", "2" }).code, ControlTool::kDone);
        EXPECT_EQ(RunTool(path, { "--json", "profile", "switch", "2" }).out, "{\"ok\":true}\n");
    }
}

TEST(ControlTool, QuitWaitsUntilTheProgramIsGone)
{
    TempDir dir;
    const std::string path = dir.File("program.sock");
    FakeProgram program(path, "ok\n");
    // The helper thread stops the listener only after the quit line has arrived, so the program
    // disappears after it has answered. It polls every 5 ms.
    std::thread ending([&] {
        while (program.Lines().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        program.Stop();
    });
    EXPECT_EQ(RunTool(path, { "quit" }).code, ControlTool::kDone);
    // Joined before program goes out of scope, because the thread holds a reference to it.
    ending.join();
}
