/*
 * Checks startup from two sides. ReadDeviceName is fed a table of config.xml texts and must return
 * the software name only when it is a plain name on a software element directly under a config
 * root. The built program is run as a child process with its XDG folders pointed into a temporary
 * directory. RunProgram builds the child's environment and can keep sending a quit command over
 * the single-instance socket until one is accepted. WholeProgram takes the device name from the
 * config.xml beside the binary, so the instance name and settings path the tests use follow that
 * config.
 */
#include "startup/Startup.h"

#include "platform/SingleInstance.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The process environment, walked by RunProgram to copy the parent's variables into the child.
extern char** environ;

using namespace clavora;
using clavora::test::ReadFileBytes;
using clavora::test::ScopedEnv;
using clavora::test::TempDir;

namespace {

TEST(ReadDeviceName, TakesTheSoftwareNameOrNothing)
{
    // One row per config text; name is what ReadDeviceName must return, with an empty string for
    // every rejected case.
    struct Case {
        const char* label;
        const char* config; // null: no file at all
        const char* name;
    };
    // "named" shows that entities are decoded: K&amp;Co 2 comes back as K&Co 2.
    const Case cases[] = {
        { "named", "<config><device.info/><software name=\"K&amp;Co 2\" version=\"1\"/></config>", "K&Co 2" },
        { "first software wins", "<config><software name=\"A\"/><software name=\"B\"/></config>", "A" },
        { "no file", nullptr, "" },
        { "malformed", "<config><software name=\"A\"></config>", "" },
        { "other root", "<settings><software name=\"A\"/></settings>", "" },
        { "no software", "<config><device.info/></config>", "" },
        { "software not directly below config", "<config><x><software name=\"A\"/></x></config>", "" },
        { "no name", "<config><software version=\"1\"/></config>", "" },
        { "empty name", "<config><software name=\"\"/></config>", "" },
        { "a path, not a name", "<config><software name=\"../escape\"/></config>", "" },
        { "dot dot", "<config><software name=\"..\"/></config>", "" },
        { "control character", "<config><software name=\"a&#10;b\"/></config>", "" },
    };
    // One folder serves every case, and config.xml is rewritten in place each time.
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = dir.File("config.xml");
        // Without this, a case with no config would still see the previous case's file; removing a
        // missing file just returns false.
        std::filesystem::remove(path);
        if (c.config)
            dir.Write("config.xml", c.config);
        EXPECT_EQ(ReadDeviceName(path), c.name);
    }
}

// Runs the built program with the given variables set (or, when empty, removed) on top of
// this process's environment and returns its exit code. With `quitName`, a program that keeps
// running (its window open) is asked to quit through the instance socket of that device name,
// as another process would.
int RunProgram(const std::vector<std::pair<std::string, std::string>>& overrides, const std::string& quitName = {})
{
    // Matching on "name=" rather than the bare name keeps LANG from also knocking out an entry
    // such as LANGUAGE.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : overrides)
            replaced = replaced || entry.starts_with(name + "=");
        if (!replaced)
            env.push_back(entry);
    }
    // An override with an empty value is only dropped above, which is how LC_ALL and LC_MESSAGES
    // end up unset.
    for (const auto& [name, value] : overrides) {
        if (!value.empty())
            env.push_back(name + "=" + value);
    }
    // envp points into env's strings, so env must stay unchanged until execve.
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = std::string(CLAVORA_BIN_DIR) + "/clavora";
    char* argv[] = { program.data(), nullptr };

    const pid_t pid = fork();
    if (pid == 0) {
        // If execve returns, _exit(127) ends the child without running the test process's
        // destructors.
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    if (pid < 0)
        return -1;
    int status = 0;
    if (!quitName.empty()) {
        // 400 tries, 25 ms apart, poll for about ten seconds. A child that ends first gives its
        // code; otherwise the loop stops at the first accepted quit, and a blocking wait follows
        // either way.
        for (int attempt = 0; attempt < 400; ++attempt) {
            const pid_t ended = waitpid(pid, &status, WNOHANG);
            if (ended == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            if (SingleInstance::SendCommand(quitName, "quit"))
                break;
            usleep(25000);
        }
    }
    // A child killed by a signal, or a failed wait, gives -1, just as a failed fork does.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class WholeProgram : public ::testing::Test {
protected:
    WholeProgram()
    {
        const std::string name = ReadDeviceName(std::string(CLAVORA_BIN_DIR) + "/config.xml");
        // Falls back to "Clavora" when config.xml is missing or yields no name.
        m_name = name.empty() ? "Clavora" : name;
    }

    // The window runs headless on the stand-in keyboard; a first instance is quit once it
    // is up, a second one ends by itself.
    int Run(const std::string& lang, bool quit = true)
    {
        // Sets the same runtime folder in this process while SendCommand runs, not only in the
        // child.
        ScopedEnv runtime("XDG_RUNTIME_DIR", m_dir.Path().string());
        // LC_ALL and LC_MESSAGES get empty values so they are removed and LANG is left to decide
        // the language.
        return RunProgram({ { "XDG_CONFIG_HOME", m_dir.File("config") }, { "XDG_DATA_HOME", m_dir.File("data") },
                              { "XDG_RUNTIME_DIR", m_dir.Path().string() }, { "LC_ALL", "" }, { "LC_MESSAGES", "" },
                              { "LANG", lang }, { "LUMOUI_HEADLESS", "1" }, { "CLAVORA_EMULATOR", "1" } },
            quit ? m_name : std::string());
    }
    std::string SettingsPath() const { return m_dir.File("config/" + m_name + "/settings.ini"); }

    TempDir m_dir;
    std::string m_name;
};

TEST_F(WholeProgram, FirstStartRemembersTheLanguageOnceAndMakesTheStoreFolder)
{
    ASSERT_EQ(Run("en_US.UTF-8"), 0);
    // The first start writes an LCID entry into settings.ini.
    EXPECT_NE(ReadFileBytes(SettingsPath()).find("LCID=1033"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.File("data/" + m_name + " Files/db")));

    // A later start under another language writes nothing.
    ASSERT_EQ(Run("zh_CN.UTF-8"), 0);
    EXPECT_NE(ReadFileBytes(SettingsPath()).find("LCID=1033"), std::string::npos);

    // Only with the settings file gone does the next start write the new language's LCID.
    std::filesystem::remove(SettingsPath());
    ASSERT_EQ(Run("zh_CN.UTF-8"), 0);
    EXPECT_NE(ReadFileBytes(SettingsPath()).find("LCID=2052"), std::string::npos);
}

TEST_F(WholeProgram, SecondStartActivatesTheRunningOneAndEnds)
{
    ScopedEnv runtime("XDG_RUNTIME_DIR", m_dir.Path().string());
    // The test takes the primary role first, so the program it starts is the second instance.
    SingleInstance first(m_name);
    ASSERT_EQ(first.Acquire(), SingleInstance::Role::Primary);
    std::promise<InstanceMessage> received;
    // The done flag lets only the first message fulfil the promise; a second set_value would throw
    // std::future_error.
    first.SetMessageHandler([&, done = false](InstanceMessage message) mutable {
        if (!std::exchange(done, true))
            received.set_value(message);
    });

    // quit is false because the second instance must end by itself after messaging the first.
    EXPECT_EQ(Run("en_US.UTF-8", false), 0);
    auto message = received.get_future();
    ASSERT_EQ(message.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(message.get(), InstanceMessage::Activate);
    // It left before touching any settings.
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
}

} // namespace
