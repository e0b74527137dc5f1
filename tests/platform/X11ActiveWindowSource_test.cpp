#include "platform/X11ActiveWindowSource.h"
#include "platform/PrivateXServer.h"
#include "support/Received.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace clavora::test {
namespace {

using namespace std::chrono_literals;

class X11ActiveWindowSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.IsRunning())
            GTEST_SKIP() << "no Xvfb";
    }

    PrivateXServer server;
    X11ActiveWindowSource source { server.Display() };
    Received<AppWindow> reported;
};

TEST_F(X11ActiveWindowSourceTest, ReportsEachNewWindowInFrontWithItsApplication)
{
    const int self = static_cast<int>(::getpid());
    const auto game = server.AddWindow("gamewin", "Gamewin", "Level 1", self);
    const auto editor = server.AddWindow("code", "Code", "notes.txt", 0);
    server.AnnounceActiveWindow();
    server.Activate(editor);
    ASSERT_TRUE(source.Start(reported.Handler()));
    ASSERT_EQ(reported.WaitFor(1).size(), 1u); // the window in front at the start

    // Each change is waited for: a burst of changes is reported once, as where it ended.
    server.Activate(game);
    ASSERT_EQ(reported.WaitFor(2).size(), 2u);
    server.Activate(game); // set again for the same window: no news
    EXPECT_EQ(reported.WaitFor(3, 300ms).size(), 2u);
    server.Activate(0);
    ASSERT_EQ(reported.WaitFor(3).size(), 3u);
    server.Activate(editor);
    const std::vector<AppWindow> windows = reported.WaitFor(4);
    ASSERT_EQ(windows.size(), 4u);
    EXPECT_EQ(windows[0], (AppWindow { "Code", "code", "notes.txt", "", 0 }));
    EXPECT_EQ(windows[1].windowClass, "Gamewin");
    EXPECT_EQ(windows[1].instance, "gamewin");
    EXPECT_EQ(windows[1].name, "Level 1");
    EXPECT_EQ(windows[1].pid, self);
    EXPECT_FALSE(windows[1].process.empty());
    EXPECT_EQ(windows[2], AppWindow {});
    EXPECT_EQ(windows[3].windowClass, "Code");

    source.Stop();
    server.Activate(game);
    EXPECT_EQ(reported.WaitFor(5, 200ms).size(), 4u);
}

TEST_F(X11ActiveWindowSourceTest, ListsOneEntryPerClassWithoutThisProgram)
{
    server.AddWindow("code", "Code", "a.txt", 0);
    server.AddWindow("code", "Code", "b.txt", 0);
    server.AddWindow("clavora", "clavora", "Clavora", static_cast<int>(::getpid()));
    server.AddWindow("term", "XTerm", "shell", 0);
    std::vector<std::string> classes;
    for (const AppWindow& app : source.Applications())
        classes.push_back(app.windowClass + "/" + app.name);
    EXPECT_EQ(classes, (std::vector<std::string> { "Code/a.txt", "XTerm/shell" }));
}

TEST_F(X11ActiveWindowSourceTest, WithoutAWindowManagerNamingTheActiveWindowItDoesNotStart)
{
    EXPECT_FALSE(source.Start(reported.Handler()));
    EXPECT_FALSE(X11ActiveWindowSource(":999999").Start(reported.Handler()));
}

} // namespace
} // namespace clavora::test
