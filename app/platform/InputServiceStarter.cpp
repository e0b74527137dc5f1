#include "platform/InputServiceStarter.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace clavora {

namespace {

bool OnlyRootWrites(const struct stat& info)
{
    return info.st_uid == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool IsSystemFolder(const std::string& folder)
{
    return folder.rfind("/usr/", 0) == 0;
}

} // namespace

bool IsTrustedHelper(const std::string& path)
{
    struct stat info = {};
    if (path.empty() || path.front() != '/' || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !OnlyRootWrites(info))
        return false;
    std::string folder = path;
    while (folder.size() > 1) {
        folder.erase(folder.find_last_of('/'));
        if (folder.empty())
            folder = "/";
        if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !OnlyRootWrites(info))
            return false;
    }
    return true;
}

std::vector<std::string> InputServiceCommandLine(const std::string& helper, const std::string& launcher)
{
    return {launcher, helper};
}

bool StartInstalledInputService(const std::string& appFolder, const std::string& helper)
{
    if (!IsSystemFolder(appFolder)) {
        std::fprintf(stdout, "input service: not started; this program is not installed system-wide\n");
        return false;
    }
    if (!IsTrustedHelper(helper)) {
        std::fprintf(stdout, "input service: %s is missing or could be changed by others; not run\n", helper.c_str());
        return false;
    }
    const std::vector<std::string> command = InputServiceCommandLine(helper);
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stdout, "input service: cannot start %s\n", argv[0]);
        return false;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::fprintf(stdout, "input service: start %s\n", succeeded ? "done" : "failed or refused");
    return succeeded;
}

} // namespace clavora
