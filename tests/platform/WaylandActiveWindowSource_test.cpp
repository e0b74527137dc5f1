#include "platform/PrivateSway.h"
#include "platform/WaylandActiveWindowSource.h"
#include "support/Received.h"

#include <gtest/gtest.h>

#include <wayland-server-core.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace clavora::test {
namespace {

using namespace std::chrono_literals;

// In any order: sway names the windows there are at the start newest first.
std::vector<std::string> Classes(const std::vector<AppWindow>& windows)
{
    std::vector<std::string> classes;
    for (const AppWindow& window : windows)
        classes.push_back(window.windowClass);
    std::sort(classes.begin(), classes.end());
    return classes;
}

class WaylandActiveWindowSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!sway.IsRunning())
            GTEST_SKIP() << "no sway";
    }

    PrivateSway sway;
    WaylandActiveWindowSource source { sway.Display() };
    Received<AppWindow> reported;
};

TEST_F(WaylandActiveWindowSourceTest, ReportsEachWindowComingToTheFrontByItsAppId)
{
    ASSERT_TRUE(sway.AddWindow("org.clavora.Game", "Level 1"));
    ASSERT_TRUE(sway.AddWindow("notes", "todo.txt"));
    ASSERT_TRUE(source.Start(reported.Handler()));
    ASSERT_EQ(reported.WaitFor(1).size(), 1u); // the window in front at the start
    EXPECT_EQ(reported.Now()[0], (AppWindow { "notes", "", "todo.txt", "", 0 }));
    EXPECT_EQ(Classes(source.Applications()), (std::vector<std::string> { "notes", "org.clavora.Game" }));

    ASSERT_TRUE(sway.Focus("org.clavora.Game"));
    ASSERT_EQ(reported.WaitFor(2).size(), 2u);
    ASSERT_TRUE(sway.Focus("org.clavora.Game")); // already in front: no news
    ASSERT_TRUE(sway.Focus("notes"));
    const std::vector<AppWindow> windows = reported.WaitFor(3);
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[1], (AppWindow { "org.clavora.Game", "", "Level 1", "", 0 }));
    EXPECT_EQ(windows[2].windowClass, "notes");

    // A window that opens later is listed and, in front, reported.
    ASSERT_TRUE(sway.AddWindow("late", "Late"));
    ASSERT_EQ(reported.WaitFor(4).size(), 4u);
    EXPECT_EQ(reported.Now()[3].windowClass, "late");
    EXPECT_EQ(
        Classes(source.Applications()), (std::vector<std::string> { "late", "notes", "org.clavora.Game" }));

    source.Stop();
    ASSERT_TRUE(sway.Focus("notes"));
    EXPECT_EQ(reported.WaitFor(5, 300ms).size(), 4u);
}

TEST_F(WaylandActiveWindowSourceTest, ACompositorThatGoesAwayLeavesNothingInFront)
{
    ASSERT_TRUE(sway.AddWindow("game", "Game"));
    ASSERT_TRUE(source.Start(reported.Handler()));
    ASSERT_EQ(reported.WaitFor(1).size(), 1u);
    EXPECT_EQ(reported.Now()[0].windowClass, "game");
    sway.Kill();
    const std::vector<AppWindow> windows = reported.WaitFor(2);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[1], AppWindow {});
    EXPECT_TRUE(source.Applications().empty());
    source.Stop();
}

// A compositor that answers but names no windows: GNOME's and KDE's do not offer the protocol.
TEST(WaylandActiveWindowSourceStartTest, DoesNotStartWhereTheCompositorDoesNotNameItsWindows)
{
    char folder[] = "/tmp/clavora-plain-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/wayland-plain";
    wl_display* server = wl_display_create();
    ASSERT_EQ(wl_display_add_socket_fd(server,
                  [&] {
                      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                      sockaddr_un address {};
                      address.sun_family = AF_UNIX;
                      path.copy(address.sun_path, sizeof address.sun_path - 1);
                      ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
                      ::listen(fd, 4);
                      return fd;
                  }()),
        0);
    std::jthread loop([server](std::stop_token stop) {
        while (!stop.stop_requested()) {
            wl_event_loop_dispatch(wl_display_get_event_loop(server), 20);
            wl_display_flush_clients(server);
        }
    });

    Received<AppWindow> reported;
    WaylandActiveWindowSource source(path);
    EXPECT_FALSE(source.Start(reported.Handler()));
    EXPECT_TRUE(source.Applications().empty());
    loop.request_stop();
    loop.join();
    wl_display_destroy(server);
    ::unlink(path.c_str());
    ::rmdir(folder);
    EXPECT_TRUE(reported.Now().empty());
}

// A compositor that takes the connection but never answers, and a socket nobody serves.
TEST(WaylandActiveWindowSourceStartTest, DoesNotStartWithoutACompositorThatAnswers)
{
    char folder[] = "/tmp/clavora-mute-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/wayland-mute";
    const int mute = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(mute, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(mute, 1), 0);

    Received<AppWindow> reported;
    WaylandActiveWindowSource silent(path);
    EXPECT_FALSE(silent.Start(reported.Handler()));
    EXPECT_FALSE(WaylandActiveWindowSource(std::string(folder) + "/wayland-none").Start(reported.Handler()));
    EXPECT_TRUE(reported.Now().empty());
    ::close(mute);
    ::unlink(path.c_str());
    ::rmdir(folder);
}

} // namespace
} // namespace clavora::test
