#pragma once

// Unpacking a downloaded update archive (zip) into the update folder. The archive comes from
// the network, so it is treated as hostile:
//
//   - every entry name must be a plain relative path: no leading '/', no '\', no empty,
//     "." or ".." components, no control characters;
//   - only regular files and folders: links, devices and pipes are refused;
//   - no encrypted entries, only stored and deflated data;
//   - at most a few thousand entries, and at most a bounded multiple of the archive's own
//     size unpacked in total (counted as the bytes come out, not as the headers claim);
//   - every entry's checksum must match.
//
// The whole archive is first unpacked into a fresh folder inside the target folder and only
// moved into place when every entry came out whole, so a refused or damaged archive leaves
// the target folder as it was. Nothing is ever written outside the target folder.

#include <cstddef>
#include <cstdint>
#include <string>

namespace clavora {

struct ExtractLimits {
    size_t maxEntries = 4096;
    // Unpacked bytes in total: the archive's size times this, but at least minAllowance and
    // at most maxTotalBytes.
    int64_t maxExpansion = 100;
    int64_t minAllowance = int64_t { 1 } << 20;
    int64_t maxTotalBytes = int64_t { 4 } << 30;
    size_t maxNameBytes = 1024;
};

enum class ExtractResult {
    Ok,
    CannotOpen,     // missing, or not a zip archive
    TooManyEntries,
    UnsafeName,     // absolute, "..", backslash, empty or control characters
    NotRegularFile, // a link, device or pipe
    Unsupported,    // encrypted, or packed with a method other than store and deflate
    TooLarge,       // unpacks to far more than the archive's size
    Damaged,        // a read or checksum failed
    WriteFailed,    // the target folder took no more
};

// Unpacks every entry of the archive at `archivePath` into `folder` (which must exist),
// replacing files and folders of the same names there.
ExtractResult ExtractArchive(const std::string& archivePath, const std::string& folder,
    const ExtractLimits& limits = {});

// Whether `name` may be unpacked: a relative path of plain components separated by '/', a
// trailing '/' marking a folder.
bool IsSafeEntryName(const std::string& name, size_t maxBytes);

} // namespace clavora
