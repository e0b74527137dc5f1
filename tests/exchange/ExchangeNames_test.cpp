/*
 * Checks the naming helpers for imports and exports. NameFromFileName takes the base name up to
 * its first dot, and SuggestedFileName turns a name into a file name ending in .xml: path and
 * control characters become '_', leading and trailing spaces and dots are trimmed, text after a
 * NUL is dropped, the given fallback is used when nothing is left, and long names are cut on a
 * UTF-8 boundary.
 */
#include "exchange/ExchangeNames.h"

#include <gtest/gtest.h>

namespace clavora::exchange {
namespace {

TEST(ExchangeNames, AnImportIsNamedAfterItsFileUpToTheFirstDot)
{
    const std::pair<const char*, const char*> cases[] {
        { "/home/me/Gaming.old.xml", "Gaming" },
        { "Gaming.xml", "Gaming" },
        { "/home/me.d/Work.xml", "Work" }, // dots of the folders do not count
        { "/home/me/Gaming", "" }, // no dot, no name
        { "/home/me/.hidden.xml", "" },
        { "/home/me/配置.xml", "配置" },
        { "", "" },
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(NameFromFileName(path), name) << path;
}

TEST(ExchangeNames, SuggestedFileNamesHoldNoPathOrControlCharacters)
{
    const std::pair<std::string, const char*> cases[] {
        { "Profile 1", "Profile 1.xml" },
        { "../../etc/passwd", "_.._etc_passwd.xml" },
        { "a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.xml" },
        { "line\nbreak\ttab", "line_break_tab.xml" },
        { "...", "Profile.xml" }, // nothing left: the fallback
        { "  . name  ", "name.xml" },
        { "", "Profile.xml" },
        { std::string("cut\0here", 8), "cut.xml" },
        { "宏 1", "宏 1.xml" },
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(SuggestedFileName(name, "Profile"), file) << name;
}

TEST(ExchangeNames, LongNamesAreCutOnACharacterBoundary)
{
    std::string name;
    // 150 three-byte characters make 450 bytes; the expected size of 198 + 4 is 66 whole
    // characters plus ".xml", within 255, and the last kept bytes still form a complete character.
    for (int i = 0; i < 150; ++i)
        name += "配"; // three bytes each
    const std::string file = SuggestedFileName(name, "Profile");
    EXPECT_LE(file.size(), 255u);
    EXPECT_EQ(file.size(), 198u + 4u);
    EXPECT_EQ(file.substr(file.size() - 7), "配.xml");
}

} // namespace
} // namespace clavora::exchange
