// Version texts: comparing versions, reading a server's version text, and the keyboard's
// firmware value.

#include "update/VersionText.h"

#include <gtest/gtest.h>

namespace clavora {
namespace {

TEST(VersionText, OlderVersions)
{
    struct Case {
        const char* local;
        const char* remote;
        bool older;
    } cases[] = {
        { "1.2.3", "1.2.10", true },   // parts are numbers, not text
        { "1.2.10", "1.2.3", false },
        { "1.2", "1.2.0", false },     // a missing part counts as 0
        { "1.2.0", "1.2", false },
        { "1.2", "1.2.1", true },
        { "1.2.1", "1.2", false },
        { "1.0.0", "1.0.0", false },
        { "1.9", "2", true },
        { "2", "1.9", false },
        { "1.02", "1.2", false },
        { "", "0.0.1", true },
        { "1.0", "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOlderVersion(c.local, c.remote), c.older) << c.local << " vs " << c.remote;
}

TEST(VersionText, PublishedVersions)
{
    struct Case {
        const char* text;
        const char* version; // null: no version
    } cases[] = {
        { "1.2.3", "1.2.3" },
        { "2.0.0\n", "2.0.0" },           // as echo writes the file
        { " \t106\r\n", "106" },
        { "1234567890", "1234567890" },  // 10 characters
        { "1.2.3.4.5.6", nullptr },      // 11 characters
        { "", nullptr },
        { "\n", nullptr },
        { "1.0-beta_2", "1.0-beta_2" },
        { "../../x", nullptr },          // would leave the update folder
        { "1/2", nullptr },
        { "1..2", nullptr },
        { "1.0?a=b", nullptr },
        { "<html>", nullptr },
        { "1.0 2.0", nullptr },
    };
    for (const Case& c : cases) {
        const std::optional<std::string> version = PublishedVersion(c.text);
        if (c.version)
            EXPECT_EQ(version, c.version) << c.text;
        else
            EXPECT_FALSE(version) << c.text;
    }
}

TEST(VersionText, FirmwareValueReadsItsHexDigitsAsDecimal)
{
    EXPECT_EQ(FirmwareVersionNumber(0x0105), 105); // bytes 0x01 0x05
    EXPECT_LT(FirmwareVersionNumber(0x0105), 106);
    EXPECT_EQ(FirmwareVersionNumber(0x0100), 100);
    EXPECT_EQ(FirmwareVersionNumber(0), 0);
    EXPECT_EQ(FirmwareVersionNumber(0x1A5), 1); // reading stops at the first letter
}

} // namespace
} // namespace clavora
