// The program starts an administrator's helper only when no one but root could have put it there.

#include "platform/InputServiceStarter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace clavora::test {
namespace {

TEST(InputServiceStarter, TrustsOnlyHelpersNoOneButRootCanChange)
{
    TempDir dir; // under /tmp, which everyone may write
    const std::string inTemp = dir.Write("clavora-inputd-setup", "#!/bin/sh\n");
    ::chmod(inTemp.c_str(), 0755);
    const struct {
        const char* name;
        std::string path;
        bool trusted;
    } cases[] = {
        {"root's program in root's folders", "/usr/bin/env", true},
        {"a file in a folder others may write", inTemp, false},
        {"a folder", "/usr/bin", false},
        {"a relative path", "usr/bin/env", false},
        {"nothing there", "/usr/libexec/clavora/not-there", false},
        // /bin is a link on merged systems: a link's target could be changed by whoever owns it.
        {"through a link", "/bin/sh", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        struct stat info = {};
        if (test.path == "/bin/sh" && (::lstat("/bin", &info) != 0 || !S_ISLNK(info.st_mode)))
            continue; // not a merged system: nothing to check
        EXPECT_EQ(IsTrustedHelper(test.path), test.trusted);
    }
}

TEST(InputServiceStarter, AProgramRunFromItsBuildFolderNeverRunsAHelper)
{
    // /usr/bin/env would succeed if it ran; the program's own folder decides first.
    EXPECT_FALSE(StartInstalledInputService("/home/someone/clavora/build/bin/", "/usr/bin/env"));
    EXPECT_FALSE(StartInstalledInputService("/usr/lib/clavora/", "/tmp/helper"));
}

} // namespace
} // namespace clavora::test
