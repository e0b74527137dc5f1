/*
 * Resolves the program's folders from the executable's location, environment variables and the
 * password database, and creates the private data folder. The application folder can be overridden
 * at run time under a mutex, while the executable's own folder is looked up once and cached.
 */
#include "platform/Paths.h"

#include "lumoui/Manager.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace clavora {

namespace {

std::mutex g_overrideLock;
std::string g_appFolderOverride;

std::string WithTrailingSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Closes a folder of ours to everyone else; false when it is not a folder of this user.
bool MakePrivate(const std::string& path)
{
    struct stat st {};
    // lstat is used rather than stat, and the folder must be a directory owned by the effective
    // user before its mode is touched.
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    // Group and other bits are cleared only when one of them is set: mode 0755 becomes 0700, and
    // an owner-only folder is left untouched.
    return (st.st_mode & 077) == 0 || chmod(path.c_str(), st.st_mode & 0700) == 0;
}

std::string PasswordDatabaseHome()
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // Starts at the size sysconf suggests, or 1024 bytes when it suggests none, and doubles on
    // ERANGE up to 1 MiB.
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 1024);
    for (;;) {
        passwd entry {};
        passwd* found = nullptr;
        const int rc = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // A missing entry, or a home that is not absolute, yields an empty string rather than a
        // relative path.
        if (rc != 0 || !found || !found->pw_dir || found->pw_dir[0] != '/')
            return {};
        return found->pw_dir;
    }
}

std::string ExecutableFolder()
{
    std::string buffer(4096, '\0');
    // readlink does not NUL-terminate, so the result is cut to the n bytes it wrote; the folder
    // part keeps its trailing '/'.
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return "./";
    buffer.resize(static_cast<size_t>(n));
    return buffer.substr(0, buffer.rfind('/') + 1);
}

} // namespace

std::string GetAppFolder()
{
    {
        std::lock_guard lock(g_overrideLock);
        if (!g_appFolderOverride.empty())
            return g_appFolderOverride;
    }
    // Computed once, on the first call that finds no override.
    static const std::string folder = ExecutableFolder();
    return folder;
}

void SetAppFolderOverride(const std::string& folder)
{
    std::lock_guard lock(g_overrideLock);
    g_appFolderOverride = folder.empty() ? std::string() : WithTrailingSlash(folder);
}

std::string GetHomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    return PasswordDatabaseHome();
}

std::string GetConfigHome()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return xdg;
    const std::string home = GetHomeFolder();
    return home.empty() ? home : home + "/.config";
}

std::string GetDataFolder()
{
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else {
        base = GetHomeFolder();
        if (base.empty())
            return {};
        base += "/.local/share";
    }
    return WithTrailingSlash(base) + lumo::Manager::GetDeviceName() + " Files/";
}

bool CreateFolderTree(const std::string& path, unsigned mode)
{
    if (path.empty())
        return false;
    if (IsFolder(path))
        return true;
    // Create each prefix that ends just before a '/', skipping the root.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1))
        mkdir(path.substr(0, pos).c_str(), mode);
    if (mkdir(path.c_str(), mode) == 0)
        return true;
    return errno == EEXIST && IsFolder(path);
}

bool CreateDataFolder(const std::string& subfolder)
{
    const std::string folder = GetDataFolder();
    // The data folder ends in '/', so the subfolder is appended directly; each level is made
    // private after it is created.
    if (!CreateFolderTree(folder, 0700) || !MakePrivate(folder))
        return false;
    return subfolder.empty() || (CreateFolderTree(folder + subfolder, 0700) && MakePrivate(folder + subfolder));
}

} // namespace clavora
