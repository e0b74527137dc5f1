#pragma once

// Builds zip archives for the update tests, hostile ones included: any entry name, any Unix
// mode (links, pipes), and header fields patched afterwards.

#include <cstdint>
#include <string>
#include <vector>

namespace clavora::test {

struct ZipEntry {
    std::string name;
    std::string data;
    uint32_t mode = 0100644; // the Unix mode the entry carries; 0 for an archive made on DOS
    int method = 8;          // 8 deflate, 0 store
};

// Writes the archive; false when the zip library refused.
bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries);

// The archive's bytes (written through a temporary file).
std::string ZipBytes(const std::vector<ZipEntry>& entries);

// Overwrites a 16-bit field (`local` bytes into each local header, `central` into each
// central directory record) with `value` in every entry of the archive.
std::string PatchHeaders(std::string zip, size_t local, size_t central, uint16_t value);

} // namespace clavora::test
