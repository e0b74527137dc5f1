// Unpacks any bytes as an update archive. Whatever the archive holds, nothing may appear
// beside the target folder, and a refused archive leaves the target folder empty.
#include "update/ZipExtractor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path& WorkFolder();

void RemoveWorkFolder()
{
    std::error_code error;
    fs::remove_all(WorkFolder(), error);
}

const fs::path& WorkFolder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "clavora-zip-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return fs::path(pattern);
    }();
    // Registered once the folder exists, so it runs before the folder's name is destroyed.
    [[maybe_unused]] static const bool removedAtExit = std::atexit(RemoveWorkFolder) == 0;
    return folder;
}

size_t CountEntries(const fs::path& folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path& work = WorkFolder();
    const fs::path archive = work / "update.zip";
    const fs::path target = work / "temp";
    std::ofstream(archive, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fs::create_directories(target);

    const clavora::ExtractResult result = clavora::ExtractArchive(archive.string(), target.string());
    if (CountEntries(work) != 2 || (result != clavora::ExtractResult::Ok && CountEntries(target) != 0))
        __builtin_trap();

    std::error_code error;
    fs::remove_all(target, error);
    return 0;
}
