#include "platform/Settings.h"

#include "lumoui/Manager.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <glib.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace clavora {

namespace {

constexpr const char* kGroup = "settings";
// Values are read into a fixed buffer of this many bytes, as they always were.
constexpr size_t kMaxValueBytes = 255;
constexpr int kLanguageEnglishUs = 1033;
constexpr int kLanguageChinese = 2052;

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileDeleter>;

struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};
using GStringPtr = std::unique_ptr<gchar, GFreeDeleter>;

enum class OpenState { Opened, Created, Failed };

// Held from reading the file to writing it again: the screen light's thread stores its grant
// while the window thread may store another value.
std::mutex g_fileLock;

// Empty without a home folder: the settings then stay at their defaults.
std::string SettingsFolder()
{
    const std::string home = GetConfigHome();
    return home.empty() ? home : home + "/" + lumo::Manager::GetDeviceName() + "/";
}

bool IsUsableValueName(const std::string& name)
{
    return !name.empty() && name.find_first_of("=[]\n\r") == std::string::npos;
}

// Opens the settings file the way the original opened its registry key: a missing file is
// created empty; an unreadable or malformed one is a failure.
OpenState OpenSettings(KeyFilePtr& file, bool createWhenMissing)
{
    const std::string path = GetSettingsPath();
    file.reset(g_key_file_new());
    if (path.empty())
        return OpenState::Failed;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return OpenState::Failed;
        if (createWhenMissing) {
            std::string error;
            CreateFolderTree(SettingsFolder());
            WriteFileAtomically(path, "", error);
        }
        return OpenState::Created;
    }
    GError* error = nullptr;
    const auto flags = static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
    if (!g_key_file_load_from_file(file.get(), path.c_str(), flags, &error)) {
        g_clear_error(&error);
        return OpenState::Failed;
    }
    return OpenState::Opened;
}

// The stored value, or an empty text when it is missing.
std::string StoredValue(GKeyFile* file, const std::string& valueName)
{
    GStringPtr value(g_key_file_get_string(file, kGroup, valueName.c_str(), nullptr));
    if (!value)
        return {};
    std::string text(value.get());
    if (text.size() > kMaxValueBytes)
        text.resize(kMaxValueBytes);
    return text;
}

} // namespace

std::string GetSettingsPath()
{
    const std::string folder = SettingsFolder();
    return folder.empty() ? folder : folder + "settings.ini";
}

int ReadSetting(const std::string& valueName) { return DecimalToInt(ReadSettingText(valueName)); }

std::string ReadSettingText(const std::string& valueName)
{
    std::lock_guard lock(g_fileLock);
    KeyFilePtr file;
    if (OpenSettings(file, true) != OpenState::Opened || !IsUsableValueName(valueName))
        return {};
    return StoredValue(file.get(), valueName);
}

void WriteSetting(const std::string& valueName, const std::string& text)
{
    std::lock_guard lock(g_fileLock);
    KeyFilePtr file;
    if (!IsUsableValueName(valueName) || OpenSettings(file, false) == OpenState::Failed)
        return;
    g_key_file_set_string(file.get(), kGroup, valueName.c_str(), text.c_str());
    gsize length = 0;
    GStringPtr data(g_key_file_to_data(file.get(), &length, nullptr));
    if (!data)
        return;
    std::string error;
    CreateFolderTree(SettingsFolder());
    WriteFileAtomically(GetSettingsPath(), std::string_view(data.get(), length), error);
}

int ReadLanguageSetting()
{
    std::lock_guard lock(g_fileLock);
    KeyFilePtr file;
    switch (OpenSettings(file, true)) {
    case OpenState::Created:
        return 0;
    case OpenState::Failed:
        return kLanguageEnglishUs;
    case OpenState::Opened:
        break;
    }
    return DecimalToInt(StoredValue(file.get(), kSettingLanguage));
}

void WriteLanguageSetting(int lcid) { WriteSetting(kSettingLanguage, std::to_string(lcid)); }

int LanguageFromLocale()
{
    return LanguageFromLocaleNames(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

int LanguageFromLocaleNames(const char* lcAll, const char* lcMessages, const char* lang)
{
    std::string_view name;
    for (const char* candidate : { lcAll, lcMessages, lang }) {
        if (candidate && *candidate) {
            name = candidate;
            break;
        }
    }
    // Simplified Chinese ("zh_CN", "zh_SG" or plain "zh", optionally followed by a codeset
    // such as ".UTF-8" or a modifier such as "@pinyin") has its own language file; every other
    // desktop language reads English.
    const std::string_view language = name.substr(0, name.find_first_of(".@"));
    const bool simplifiedChinese = language == "zh" || language == "zh_CN" || language == "zh_SG";
    return simplifiedChinese ? kLanguageChinese : kLanguageEnglishUs;
}

} // namespace clavora
