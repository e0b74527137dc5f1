/*
 * Runs TrayIcon against a private dbus-daemon shared by the whole suite, with FakeWatcher as the
 * watcher and TrayClient as the host. The tests check registration, exported properties and
 * pixmaps, menu layout and events, change signals, registration again when a watcher returns,
 * removal, and behaviour without a bus. EventLog gathers TrayEvents under a mutex so the test
 * thread can read them. Data() supplies a base tooltip and a two-command menu that each test
 * adjusts.
 */
#include "platform/TrayIcon.h"

#include "FakeWatcher.h"
#include "PngFile.h"
#include "PrivateBus.h"
#include "ScopedEnv.h"
#include "TrayClient.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>

namespace clavora {
namespace {

using MenuEntries = std::vector<std::pair<int, std::string>>;

// Collects what the tray delivers on its thread, for reading on the test thread.
class EventLog {
public:
    TrayEventHandler Handler()
    {
        // Captures this, so the log must outlive every tray using the handler. m_log is a fixture
        // member, while each tray is a local of the test body and is destroyed first.
        return [this](const TrayEvent& event) {
            std::lock_guard lock(m_lock);
            m_events.push_back(event);
        };
    }
    std::vector<TrayEvent> Events() const
    {
        // Returns a copy taken under the lock, so the caller never reads while the tray appends.
        std::lock_guard lock(m_lock);
        return m_events;
    }

private:
    mutable std::mutex m_lock;
    std::vector<TrayEvent> m_events;
};

std::string ItemService()
{
    // The service name TrayIcon is expected to own: a fixed prefix, this process id and a fixed
    // suffix.
    return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-109";
}

// For states another thread brings about with no event to wait on.
bool Eventually(const std::function<bool()>& done)
{
    // Checks every millisecond for up to five seconds, and gives false on timeout so the EXPECT
    // fails.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

size_t ThreadCount()
{
    // Each entry in /proc/self/task is one thread of this process.
    auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

class TrayIconTest : public ::testing::Test {
protected:
    // The daemon is started before the first test of the suite and deleted after the last.
    static void SetUpTestSuite() { s_bus = new test::PrivateBus; }
    static void TearDownTestSuite()
    {
        delete s_bus;
        s_bus = nullptr;
    }
    // An empty address means the daemon did not start; the ASSERT stops the test before it uses
    // the bus.
    void SetUp() override { ASSERT_FALSE(Address().empty()) << "dbus-daemon did not start"; }

    static const std::string& Address() { return s_bus->Address(); }
    static TrayIconData Data()
    {
        TrayIconData data;
        data.toolTip = "Clavora";
        data.menu = { { kTrayCommandCloseSettings, "Close settings" }, { kTrayCommandExit, "Exit" } };
        return data;
    }

    static inline test::PrivateBus* s_bus = nullptr;
    EventLog m_log;
};

TEST_F(TrayIconTest, RegistersWithTheWatcherAndShowsNameTipAndPicture)
{
    test::TempDir dir;
    std::string name;
    // 130 two-byte characters make 260 bytes.
    for (int i = 0; i < 130; ++i)
        name += "\xC3\x84"; // Ä: two bytes, one character
    TrayIconData data = Data();
    data.toolTip = name;
    // The first image is 2x1 with alpha, and the second is 1x1 without alpha.
    data.iconFiles = { test::WritePng(dir.File("icon.png"), 2, 1, { 255, 0, 0, 255, 0, 0, 255, 128 }, true),
        test::WritePng(dir.File("icon1.png"), 1, 1, { 1, 2, 3 }, false) };
    test::FakeWatcher watcher(Address());
    ASSERT_TRUE(watcher.IsServing());

    TrayIcon tray(m_log.Handler(), Address());
    EXPECT_TRUE(tray.Add(data));
    EXPECT_TRUE(tray.IsAdded());
    EXPECT_EQ(watcher.WaitForRegistrations(1), std::vector<std::string> { ItemService() });

    test::TrayClient host(Address(), ItemService());
    // The title is cut to 127 characters (254 bytes) without splitting a character, while Title
    // and Id keep the full name.
    EXPECT_EQ(host.ToolTipTitle(), name.substr(0, 127 * 2));
    EXPECT_EQ(host.ItemString("Title"), name);
    EXPECT_EQ(host.ItemString("Id"), name);
    EXPECT_EQ(host.ItemString("Category"), "ApplicationStatus");
    EXPECT_EQ(host.ItemString("Status"), "Active");
    EXPECT_FALSE(host.ItemIsMenu());
    EXPECT_EQ(host.MenuPath(), "/MenuBar");
    const std::vector<TrayPixmap> pixmaps = host.IconPixmaps();
    ASSERT_EQ(pixmaps.size(), 2u);
    EXPECT_EQ(pixmaps[0].width, 2);
    EXPECT_EQ(pixmaps[0].height, 1);
    // Each pixel is given as A,R,G,B. For example, (255,0,0,255) becomes 255,255,0,0 and
    // (0,0,255,128) becomes 128,0,0,255.
    EXPECT_EQ(pixmaps[0].argb, (std::vector<uint8_t> { 255, 255, 0, 0, 128, 0, 0, 255 }));
    EXPECT_EQ(pixmaps[1].width, 1);
    // An image without alpha gets alpha 255.
    EXPECT_EQ(pixmaps[1].argb, (std::vector<uint8_t> { 255, 1, 2, 3 }));
    EXPECT_EQ(host.ItemString("IconName"), ""); // not installed in a theme
    EXPECT_EQ(host.MenuLayout().second.size(), 2u);
}

TEST_F(TrayIconTest, UnreadablePicturesAreReportedAndTheRestShown)
{
    test::TempDir dir;
    test::FakeWatcher watcher(Address());
    TrayIconData data = Data();
    const std::string missing = dir.File("missing.png");
    const std::string broken = dir.Write("broken.png", "\x89PNG\r\n\x1a\nnot really");
    data.iconFiles = { missing, test::WritePng(dir.File("good.png"), 1, 1, { 9, 8, 7 }, false), broken };
    data.iconName = "clavora";
    TrayIcon tray(m_log.Handler(), Address());
    ::testing::internal::CaptureStderr();
    // Unreadable files are logged by path and do not make Add fail; the readable one is still
    // shown.
    EXPECT_TRUE(tray.Add(data));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(missing), std::string::npos) << log;
    EXPECT_NE(log.find(broken), std::string::npos) << log;
    EXPECT_EQ(log.find("good.png"), std::string::npos) << log;

    test::TrayClient host(Address(), ItemService());
    const std::vector<TrayPixmap> pixmaps = host.IconPixmaps();
    ASSERT_EQ(pixmaps.size(), 1u);
    EXPECT_EQ(pixmaps[0].argb, (std::vector<uint8_t> { 255, 9, 8, 7 }));
    // The given icon name is exported as is, next to the pixmaps.
    EXPECT_EQ(host.ItemString("IconName"), "clavora");
    EXPECT_EQ(host.ToolTipTitle(), "Clavora");
}

TEST_F(TrayIconTest, NoPicturesStillAddsTheIconAndSaysSo)
{
    test::FakeWatcher watcher(Address());
    TrayIcon tray(m_log.Handler(), Address());
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(tray.Add(Data()));
    // With no icon files the item is still added, and a "no picture" note goes to stderr.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("no picture"), std::string::npos);
    test::TrayClient host(Address(), ItemService());
    EXPECT_TRUE(host.IconPixmaps().empty());
    EXPECT_EQ(host.ToolTipTitle(), "Clavora");
}

TEST_F(TrayIconTest, ClicksAndMenuChoicesReachTheHandler)
{
    test::FakeWatcher watcher(Address());
    TrayIcon tray(m_log.Handler(), Address());
    ASSERT_TRUE(tray.Add(Data()));
    test::TrayClient host(Address(), ItemService());

    EXPECT_TRUE(host.Click("Activate", 5, 6));
    EXPECT_TRUE(host.Click("ContextMenu", 7, 8));
    // SecondaryActivate is accepted but adds no event; only five events follow.
    EXPECT_TRUE(host.Click("SecondaryActivate", 9, 9));
    EXPECT_TRUE(host.MenuEvent(kTrayCommandCloseSettings, "clicked"));
    EXPECT_TRUE(host.MenuEvent(kTrayCommandExit, "clicked"));
    // "hovered" is accepted but is not a command.
    EXPECT_TRUE(host.MenuEvent(kTrayCommandExit, "hovered"));
    EXPECT_FALSE(host.MenuEvent(999, "clicked"));
    // The known id runs, giving the third command event, and 999 is reported unknown.
    EXPECT_EQ(host.MenuClickGroup({ kTrayCommandExit, 999 }), std::vector<int> { 999 });
    // A group made only of unknown ids is refused as a whole.
    EXPECT_EQ(host.MenuClickGroup({ 999 }), std::vector<int> { -1 });

    // The handler has run by the time each call is answered, so no waiting is needed here.
    std::vector<TrayEvent> events = m_log.Events();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, TrayEvent::Kind::Activate);
    EXPECT_EQ(events[1].kind, TrayEvent::Kind::ContextMenu);
    EXPECT_EQ(std::make_pair(events[1].x, events[1].y), std::make_pair(7, 8));
    const int commands[] = { kTrayCommandCloseSettings, kTrayCommandExit, kTrayCommandExit };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[2 + i].kind, TrayEvent::Kind::Command);
        EXPECT_EQ(events[2 + i].command, commands[i]);
    }
}

TEST_F(TrayIconTest, MenuListsEachCommandOnceWithEscapedLabels)
{
    test::FakeWatcher watcher(Address());
    TrayIconData data = Data();
    // The duplicate id 100 keeps only its first label, and ids 0 and -3 are dropped. An underscore
    // is doubled so it shows as a literal character rather than an access-key mark.
    data.menu = { { 200, "Close_settings" }, { 100, "Exit" }, { 100, "Again" }, { 0, "Root" }, { -3, "Bad" } };
    TrayIcon tray(m_log.Handler(), Address());
    ASSERT_TRUE(tray.Add(data));
    test::TrayClient host(Address(), ItemService());
    EXPECT_EQ(host.MenuLayout().second, (MenuEntries { { 200, "Close__settings" }, { 100, "Exit" } }));
}

TEST_F(TrayIconTest, ToolTipAndMenuChangesAreAnnounced)
{
    test::FakeWatcher watcher(Address());
    TrayIcon tray(m_log.Handler(), Address());
    ASSERT_TRUE(tray.Add(Data()));
    test::TrayClient host(Address(), ItemService());

    host.Watch("/StatusNotifierItem", "org.kde.StatusNotifierItem", "NewToolTip");
    // 200 characters are cut to 127 in the title.
    tray.SetToolTip(std::string(200, 'x'));
    EXPECT_TRUE(host.WaitForSignal());
    EXPECT_EQ(host.ToolTipTitle(), std::string(127, 'x'));

    unsigned before = host.MenuLayout().first;
    host.Watch("/MenuBar", "com.canonical.dbusmenu", "LayoutUpdated");
    tray.SetMenu({ { 200, "Einstellungen" }, { 100, "Beenden" } });
    EXPECT_TRUE(host.WaitForSignal());
    auto [revision, entries] = host.MenuLayout();
    // The menu revision rises with every new layout.
    EXPECT_GT(revision, before);
    EXPECT_EQ(entries, (MenuEntries { { 200, "Einstellungen" }, { 100, "Beenden" } }));
}

TEST_F(TrayIconTest, WatcherAppearingLaterGetsTheRegistration)
{
    TrayIcon tray(m_log.Handler(), Address());
    // With no watcher yet, Add reports false; the later registration needs no second Add.
    EXPECT_FALSE(tray.Add(Data()));
    EXPECT_FALSE(tray.IsAdded());
    {
        test::FakeWatcher watcher(Address());
        EXPECT_EQ(watcher.WaitForRegistrations(1), std::vector<std::string> { ItemService() });
        EXPECT_TRUE(Eventually([&] { return tray.IsAdded(); }));
    }
    // The host went away; a new one (a restarted panel) gets the item again.
    EXPECT_TRUE(Eventually([&] { return !tray.IsAdded(); }));
    test::FakeWatcher restarted(Address());
    EXPECT_EQ(restarted.WaitForRegistrations(1).size(), 1u);
    EXPECT_TRUE(Eventually([&] { return tray.IsAdded(); }));
}

TEST_F(TrayIconTest, RemoveTakesTheItemOffTheBusAndAddBringsItBack)
{
    test::FakeWatcher watcher(Address());
    TrayIcon tray(m_log.Handler(), Address());
    ASSERT_TRUE(tray.Add(Data()));
    tray.Remove();
    EXPECT_FALSE(tray.IsAdded());
    EXPECT_TRUE(watcher.WaitForItemGone(ItemService()));
    // A second Remove is harmless.
    tray.Remove();

    EXPECT_TRUE(tray.Add(Data()));
    // Adding again registers a second time, yet the watcher lists the item once.
    EXPECT_EQ(watcher.WaitForRegistrations(2).size(), 2u);
    EXPECT_EQ(watcher.Items(), std::vector<std::string> { ItemService() });
}

TEST_F(TrayIconTest, RemoveFromTheHandlerEndsTheItem)
{
    test::FakeWatcher watcher(Address());
    std::unique_ptr<TrayIcon> tray;
    // The handler calls Remove from inside event delivery.
    tray = std::make_unique<TrayIcon>([&tray](const TrayEvent&) { tray->Remove(); }, Address());
    ASSERT_TRUE(tray->Add(Data()));
    test::TrayClient host(Address(), ItemService());
    host.Click("Activate", 0, 0);
    EXPECT_TRUE(watcher.WaitForItemGone(ItemService()));
    EXPECT_FALSE(tray->IsAdded());
    // Destroys the tray while the host and watcher still exist.
    tray.reset();
}

TEST_F(TrayIconTest, NoBusMeansNoIconAndNoThread)
{
    test::TempDir dir;
    const size_t threads = ThreadCount();
    // The address names a file where no bus listens.
    TrayIcon tray(m_log.Handler(), "unix:path=" + dir.File("no-bus"));
    EXPECT_FALSE(tray.Add(Data()));
    EXPECT_FALSE(tray.IsAdded());
    tray.SetToolTip("still fine");
    tray.SetMenu({});
    tray.Remove();
    // Unchanged thread count: a failed Add starts no thread, and the setters and Remove do nothing
    // without a bus.
    EXPECT_EQ(ThreadCount(), threads);

    // The session bus is found through the environment; without one there is nothing to reach.
    test::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    test::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path().string());
    TrayIcon session(m_log.Handler());
    EXPECT_FALSE(session.Add(Data()));
    EXPECT_EQ(ThreadCount(), threads);
}

TEST_F(TrayIconTest, SessionBusComesFromTheEnvironment)
{
    // The default constructor takes the bus address from DBUS_SESSION_BUS_ADDRESS.
    test::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", Address());
    test::FakeWatcher watcher(Address());
    TrayIcon tray(m_log.Handler());
    EXPECT_TRUE(tray.Add(Data()));
    EXPECT_EQ(watcher.WaitForRegistrations(1), std::vector<std::string> { ItemService() });
}

} // namespace
} // namespace clavora
