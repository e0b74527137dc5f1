// Digests of downloaded files and the digest texts servers publish.

#include "support/TempDir.h"
#include "update/FileDigest.h"

#include <gtest/gtest.h>

namespace clavora::test {
namespace {

// The digest both tests expect for a file or text holding the three bytes "abc".
constexpr const char* kDigestOfAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(FileDigest, Sha256OfAFile)
{
    TempDir dir;
    EXPECT_EQ(Sha256OfFile(dir.Write("abc", "abc")), kDigestOfAbc);
    EXPECT_EQ(Sha256OfFile(dir.Write("empty", "")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // A missing file yields an empty optional rather than a digest.
    EXPECT_FALSE(Sha256OfFile(dir.File("missing")));
}

TEST(FileDigest, PublishedTexts)
{
    const std::string digest = kDigestOfAbc;
    // An upper-case copy shows that parsing ignores case and hands back the lower-case form.
    std::string upper = digest;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        { digest, true },
        { digest + "\n", true },
        { digest + "  Keyboard-Software-2.0.zip\n", true }, // as sha256sum writes it
        { "\n " + upper + "\r\n", true },
        { digest.substr(1), false },
        { digest + "0", false },
        { "g" + digest.substr(1), false },
        { "", false },
        { "<html>not found</html>", false },
    };
    // Valid texts must parse to exactly the lower-case digest, whatever surrounds it; texts that
    // are too short, too long, contain a non-hex character or are not a digest at all must yield
    // no value.
    for (const Case& c : cases) {
        const std::optional<std::string> parsed = PublishedDigest(c.text);
        if (c.valid)
            EXPECT_EQ(parsed, digest) << c.text;
        else
            EXPECT_FALSE(parsed) << c.text;
    }
}

} // namespace
} // namespace clavora::test
