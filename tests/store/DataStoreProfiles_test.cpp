/*
 * Tests the profile table through the store: inserting, renaming, changing the app, deleting and
 * listing. It also covers name lookup and the status column that marks the active profile. Raw SQL
 * checks the stored types and sets up states the store API does not produce itself.
 */
#include "StoreTestSupport.h"

namespace clavora::test {
namespace {

using ProfilesTest = StoreTest;

TEST_F(ProfilesTest, InsertListRenameAndDelete)
{
    // Ids start at 1 on a fresh file and rise by one per insert. Non-ASCII names are kept as
    // given.
    EXPECT_EQ(Store().InsertProfile("Profile 1", ""), 1);
    EXPECT_EQ(Store().InsertProfile("配置 2", "app.exe"), 2);
    EXPECT_EQ(Store().InsertProfile("Profile 3", ""), 3);
    EXPECT_TRUE(Store().RenameProfile(3, "Renamed"));
    EXPECT_TRUE(Store().SetProfileApp(1, "Firefox"));
    EXPECT_TRUE(Store().SetProfileApp(3, "Game"));
    EXPECT_TRUE(Store().SetProfileApp(3, ""));
    EXPECT_TRUE(Store().DeleteProfile(1));

    std::vector<ProfileRecord> profiles;
    ASSERT_EQ(Store().ListProfiles(profiles), 2);
    // Profile 1 is gone, and the list keeps id order. Profile 3's app was set to "Game" and then
    // cleared to "".
    EXPECT_EQ(profiles[0], (ProfileRecord { 2, "配置 2", 0, "app.exe", 0 }));
    EXPECT_EQ(profiles[1], (ProfileRecord { 3, "Renamed", 0, "", 0 }));

    // Empty texts are stored as text, never as NULL.
    RawDb db(Store().GetPath());
    EXPECT_EQ(db.Rows("SELECT typeof(app) FROM t_profile_data WHERE profile = 3"),
        (std::vector<std::vector<std::string>> { { "text" } }));
}

TEST_F(ProfilesTest, GetProfileNameEmptiesTheNameWhenAbsent)
{
    ASSERT_EQ(Store().InsertProfile("Game", ""), 1);
    std::string name = "stale";
    EXPECT_TRUE(Store().GetProfileName(1, name));
    EXPECT_EQ(name, "Game");
    // A missing id returns false and also clears the output, here overwriting "Game".
    EXPECT_FALSE(Store().GetProfileName(2, name));
    EXPECT_EQ(name, "");
}

TEST_F(ProfilesTest, DeletingAProfileKeepsItsKeyAssignments)
{
    ASSERT_EQ(Store().InsertProfile("p", ""), 1);
    ASSERT_GT(Store().SaveKeyAssignment(KeyAssignment { 0, 1, 0, 4, 0, "", 2, 5, 0, 0, "B" }), 0);
    // Deleting a profile does not cascade; its key assignment row remains.
    ASSERT_TRUE(Store().DeleteProfile(1));
    std::vector<KeyAssignment> keys;
    EXPECT_EQ(Store().ListKeyAssignments(1, 0, keys), 1);
}

TEST_F(ProfilesTest, ExactlyOneProfileIsActive)
{
    for (const char* name : { "a", "b", "c" })
        ASSERT_GT(Store().InsertProfile(name, ""), 0);
    EXPECT_EQ(Store().GetActiveProfile(), 0);

    EXPECT_TRUE(Store().SetActiveProfile(2));
    EXPECT_EQ(Store().GetActiveProfile(), 2);
    EXPECT_TRUE(Store().SetActiveProfile(3));
    EXPECT_EQ(Store().GetActiveProfile(), 3);
    RawDb db(Store().GetPath());
    EXPECT_EQ(db.Int("SELECT count(*) FROM t_profile_data WHERE status = 1"), 1);

    // Naming a profile that does not exist is not a failure: afterwards none is active.
    EXPECT_TRUE(Store().SetActiveProfile(42));
    EXPECT_EQ(Store().GetActiveProfile(), 0);
}

TEST_F(ProfilesTest, GetActiveProfileTakesTheFirstOfSeveral)
{
    for (const char* name : { "a", "b", "c" })
        ASSERT_GT(Store().InsertProfile(name, ""), 0);
    RawDb db(Store().GetPath());
    // Marks profiles 2 and 3 active at once, a state SetActiveProfile never leaves. The lower id,
    // 2, is returned.
    ASSERT_EQ(db.Exec("UPDATE t_profile_data SET status = 1 WHERE profile >= 2"), SQLITE_OK);
    EXPECT_EQ(Store().GetActiveProfile(), 2);
}

} // namespace
} // namespace clavora::test
