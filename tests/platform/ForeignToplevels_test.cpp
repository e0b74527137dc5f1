#include "platform/ForeignToplevels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace clavora::test {
namespace {

constexpr std::uint32_t kMaximized = 0;
constexpr std::uint32_t kActivated = 2;

std::vector<std::uint8_t> States(std::vector<std::uint32_t> states, size_t extraBytes = 0)
{
    std::vector<std::uint8_t> bytes(states.size() * 4 + extraBytes, 0);
    if (!states.empty())
        std::memcpy(bytes.data(), states.data(), states.size() * 4);
    return bytes;
}

// A window as the compositor announces it: details, then done.
void Show(
    ForeignToplevels& toplevels, ForeignToplevels::Id id, const char* app, const char* title, bool active)
{
    toplevels.Add(id);
    toplevels.SetAppId(id, app);
    toplevels.SetTitle(id, title);
    toplevels.SetStates(id,
        States(
            active ? std::vector<std::uint32_t> { kMaximized, kActivated } : std::vector<std::uint32_t> {}));
    toplevels.Done(id);
}

void Activate(ForeignToplevels& toplevels, ForeignToplevels::Id id, bool active)
{
    toplevels.SetStates(
        id, States(active ? std::vector<std::uint32_t> { kActivated } : std::vector<std::uint32_t> {}));
    toplevels.Done(id);
}

TEST(ForeignToplevelsTest, TheActiveWindowCountsOnceItsDetailsAreDoneAndChangesAreNewsOnce)
{
    ForeignToplevels toplevels;
    EXPECT_TRUE(toplevels.TakeActiveChange()); // nothing in front is news at the start
    Show(toplevels, 3, "org.game", "Level 1", true);
    Show(toplevels, 4, "editor", "notes", false);
    EXPECT_TRUE(toplevels.TakeActiveChange());
    EXPECT_EQ(toplevels.Active(), (AppWindow { "org.game", "", "Level 1", "", 0 }));

    // Half-told changes do not count.
    toplevels.SetStates(3, {});
    toplevels.SetStates(4, States({ kActivated }));
    EXPECT_EQ(toplevels.Active().windowClass, "org.game");
    toplevels.Done(3);
    toplevels.Done(4);
    EXPECT_TRUE(toplevels.TakeActiveChange());
    EXPECT_EQ(toplevels.Active().windowClass, "editor");

    // A new title is no news; another application in the same window is.
    toplevels.SetTitle(4, "more notes");
    toplevels.Done(4);
    EXPECT_FALSE(toplevels.TakeActiveChange());
    EXPECT_EQ(toplevels.Active().name, "more notes");
    toplevels.SetAppId(4, "other");
    toplevels.Done(4);
    EXPECT_TRUE(toplevels.TakeActiveChange());

    // The window in front closes: nothing is in front.
    toplevels.Close(4);
    EXPECT_TRUE(toplevels.TakeActiveChange());
    EXPECT_EQ(toplevels.Active(), AppWindow {});
    EXPECT_FALSE(toplevels.TakeActiveChange());
}

TEST(ForeignToplevelsTest, ConfusedCompositorsGiveAClearAnswer)
{
    ForeignToplevels toplevels;
    // Events for windows never announced, or already closed, are dropped.
    toplevels.SetAppId(9, "ghost");
    toplevels.SetStates(9, States({ kActivated }));
    toplevels.Done(9);
    Show(toplevels, 5, "first", "", true);
    toplevels.Close(5);
    toplevels.SetStates(5, States({ kActivated }));
    toplevels.Done(5);
    EXPECT_EQ(toplevels.Active(), AppWindow {});

    // Two windows claim the front: the one that became active last is in front.
    Show(toplevels, 1, "a", "", true);
    Show(toplevels, 2, "b", "", true);
    EXPECT_EQ(toplevels.Active().windowClass, "b");
    Activate(toplevels, 1, false);
    Activate(toplevels, 1, true);
    EXPECT_EQ(toplevels.Active().windowClass, "a");

    // A state array with a partial value, a name that is not UTF-8 or is far too long.
    Show(toplevels, 6, "c", "", false);
    toplevels.SetStates(6, States({ kMaximized }, 3));
    toplevels.SetStates(6, std::vector<std::uint8_t> { 2, 0, 0 });
    toplevels.SetAppId(6, "bad\xff\xfe");
    toplevels.SetTitle(6, std::string(5000, 'x').c_str());
    toplevels.Done(6);
    EXPECT_EQ(toplevels.Active().windowClass, "a");
    const std::vector<AppWindow> apps = toplevels.Applications("");
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[2].windowClass, "bad\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(apps[2].name.size(), 256u);
}

TEST(ForeignToplevelsTest, ListsOneEntryPerApplicationInTheOrderTheyCameWithoutThisProgram)
{
    ForeignToplevels toplevels;
    Show(toplevels, 9, "term", "shell", false);
    Show(toplevels, 2, "code", "a.txt", false);
    Show(toplevels, 7, "code", "b.txt", true);
    Show(toplevels, 4, "clavora", "Clavora", false);
    Show(toplevels, 5, "", "untitled", false);
    std::vector<std::string> listed;
    for (const AppWindow& app : toplevels.Applications("clavora"))
        listed.push_back(app.windowClass + "/" + app.name);
    EXPECT_EQ(listed, (std::vector<std::string> { "term/shell", "code/a.txt" }));
    toplevels.Clear();
    EXPECT_TRUE(toplevels.Applications("").empty());
}

} // namespace
} // namespace clavora::test
