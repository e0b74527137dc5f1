/*
 * Writes generated pictures below an application folder, each through a temporary file that is
 * then renamed into place, and records each failure as a message instead of stopping. Png and
 * Bytes put a file in the skin folder and, for mirrored names, again at the same relative path in
 * the application folder; AppPng writes only to the application folder. Every path that is written
 * is kept in m_files, which RemoveStale compares with the previous manifest, so RemoveStale
 * belongs after all writes.
 */
#include "AssetWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace clavora::assets {
namespace {

bool IsMirrored(const std::string& name)
{
    // rfind from position 0 is a prefix test: "icon/a.png" matches, "x/icon/a.png" does not.
    return name.rfind("icon/", 0) == 0 || name.rfind("logo/", 0) == 0 ||
           name.rfind("keyboard/", 0) == 0 || name == "Clavora.ico" || name == "Clavora.png";
}

} // namespace

AssetWriter::AssetWriter(std::string appFolder) : m_appFolder(std::move(appFolder))
{
    // The trailing slash lets every later path be built by plain concatenation. An empty folder
    // stays empty, which leaves paths relative to the working directory.
    if (!m_appFolder.empty() && m_appFolder.back() != '/')
        m_appFolder += '/';
}

std::vector<uint8_t> AssetWriter::Encode(const std::string& name, const Canvas& canvas)
{
    if (!canvas.IsValid()) {
        Fail(name + ": drawing failed");
        return {};
    }
    std::vector<uint8_t> bytes = canvas.EncodePng();
    if (bytes.empty())
        Fail(name + ": PNG encoding failed");
    return bytes;
}

void AssetWriter::Png(const std::string& name, const Canvas& canvas)
{
    const std::vector<uint8_t> bytes = Encode(name, canvas);
    if (!bytes.empty())
        Bytes(name, bytes);
}

void AssetWriter::AppPng(const std::string& name, const Canvas& canvas)
{
    const std::vector<uint8_t> bytes = Encode(name, canvas);
    if (!bytes.empty() && WriteFile(name, bytes))
        ++m_written;
}

void AssetWriter::Bytes(const std::string& name, const std::vector<uint8_t>& bytes)
{
    // Only the skin copy counts towards m_written. A failed mirror copy still lands in m_errors
    // through WriteFile.
    if (WriteFile(SkinFolder() + name, bytes))
        ++m_written;
    if (IsMirrored(name))
        WriteFile(name, bytes);
}

void AssetWriter::Fail(const std::string& message)
{
    m_errors.push_back(message);
}

void AssetWriter::RemoveStale(const std::string& manifestPath)
{
    std::ifstream previous(manifestPath);
    std::string line;
    while (std::getline(previous, line)) {
        // Only names this writer could have made: relative, never leaving the folder.
        if (line.empty() || line.front() == '/' || line.find("..") != std::string::npos)
            continue;
        // A linear search of this run's files for each manifest line. A failed removal is not
        // recorded.
        if (std::find(m_files.begin(), m_files.end(), line) == m_files.end())
            std::remove((m_appFolder + line).c_str());
    }
    previous.close();
    // The manifest is rewritten from scratch with this run's files, in the order they were
    // written.
    std::ofstream manifest(manifestPath, std::ios::trunc);
    for (const std::string& file : m_files)
        manifest << file << '\n';
    if (!manifest.good())
        Fail(manifestPath + ": cannot write");
}

bool AssetWriter::WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes)
{
    namespace fs = std::filesystem;
    const std::string path = m_appFolder + relative;
    std::error_code ec;
    // With an error_code, create_directories reports failure instead of throwing, and a folder
    // that already exists is not an error.
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (ec) {
        Fail(path + ": " + ec.message());
        return false;
    }
    // Write beside the target and rename, so a reader never sees half a picture.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.good()) {
            out.close();
            std::remove(temp.c_str());
            Fail(path + ": cannot write");
            return false;
        }
    }
    // std::filesystem::rename replaces an existing file at the target.
    fs::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        Fail(path + ": " + ec.message());
        return false;
    }
    // A path is recorded only after its rename succeeds, so m_files lists only complete files.
    m_files.push_back(relative);
    return true;
}

} // namespace clavora::assets
