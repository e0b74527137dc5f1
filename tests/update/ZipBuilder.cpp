/*
 * Writes zip archives with minizip for the update tests, storing each entry's Unix mode in the
 * high half of its external attributes along with a matching made-by system. ZipBytes writes
 * through a temporary folder and reads the bytes back, returning empty when WriteZip failed.
 * PatchHeaders then overwrites a 16-bit field in every local and central header of those bytes, to
 * build damaged archives.
 */
#include "ZipBuilder.h"

#include "support/TempDir.h"

#include <minizip/zip.h>
#include <zlib.h>

namespace clavora::test {

namespace {

// Version made by: high byte 3 marks Unix and low byte 20 means spec 2.0. Extractors take the mode
// from the external attributes only for Unix entries, so mode-0 entries get the DOS value alone.
constexpr uLong kMadeOnUnix = (3 << 8) | 20;
constexpr uLong kMadeOnDos = 20;

} // namespace

bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info {};
        info.external_fa = static_cast<uLong>(entry.mode) << 16;
        // Once `ok` is false, the remaining steps are skipped for every later entry, but the loop
        // still runs to the end.
        ok = ok
            && zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, entry.method,
                   Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                   entry.mode != 0 ? kMadeOnUnix : kMadeOnDos, 0, 0)
                == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose comes first so the handle is closed even after a failed entry.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

std::string PatchHeaders(std::string zip, size_t local, size_t central, uint16_t value)
{
    // Zip fields are little-endian: 0x1234 becomes the bytes 0x34 0x12.
    const std::string bytes { static_cast<char>(value & 0xFF), static_cast<char>(value >> 8) };
    for (const auto& [signature, offset] : { std::pair { std::string("PK\x03\x04", 4), local },
             std::pair { std::string("PK\x01\x02", 4), central } }) {
        // Every occurrence of a signature is patched, counting `offset` from the signature's first
        // byte, so a signature that happens to appear inside compressed data gets patched too.
        for (size_t at = 0; (at = zip.find(signature, at)) != std::string::npos; at += 4)
            zip.replace(at + offset, 2, bytes);
    }
    return zip;
}

std::string ZipBytes(const std::vector<ZipEntry>& entries)
{
    TempDir dir;
    const std::string path = dir.File("archive.zip");
    // An empty string on failure; DamagedArchives asserts that its base archive is not empty.
    return WriteZip(path, entries) ? ReadFileBytes(path) : std::string();
}

} // namespace clavora::test
