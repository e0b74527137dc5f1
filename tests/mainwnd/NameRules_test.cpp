// New names numbered after a word: the smallest free number, compared exactly.

#include "mainwnd/NameRules.h"

#include <gtest/gtest.h>

namespace clavora {
namespace {

TEST(NameRules, NewNamesTakeTheSmallestFreeNumber)
{
    std::vector<std::string> allTaken;
    for (int number = 1; number < kMaxNameNumber; ++number)
        allTaken.push_back("Macro " + std::to_string(number));
    struct Case {
        std::vector<std::string> taken;
        const char* name;
    } cases[] = {
        { {}, "Macro 1" },
        { { "Macro 1", "Macro 3" }, "Macro 2" },
        // Only exactly equal names count.
        { { "macro 1", "Macro 1 ", "Macro 01" }, "Macro 1" },
        // With 1 to 999 taken the last number is used, taken or not.
        { allTaken, "Macro 1000" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstFreeNumberedName("Macro", c.taken), c.name) << c.taken.size();
    allTaken.push_back("Macro 1000");
    EXPECT_EQ(FirstFreeNumberedName("Macro", allTaken), "Macro 1000");
}

} // namespace
} // namespace clavora
