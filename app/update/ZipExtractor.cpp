/*
 * Unpacks a zip archive through minizip in two passes over the same Unpacker. Check reads every
 * header, screening names, types, methods and the declared sizes against an allowance, before
 * anything touches the disk. Write then unpacks into a fresh staging folder, opening each folder
 * and file relative to a descriptor without following links, and counts the bytes it really gets
 * against the same allowance. Only when every entry was written are the staged top-level names
 * moved over the same names in the target folder; the staging folder is removed whatever the
 * result.
 */
#include "update/ZipExtractor.h"

#include "platform/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <minizip/unzip.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace clavora {

namespace {

// This is the upper byte of a header's "version made by"; for this host the upper 16 bits of the
// external attributes hold a Unix st_mode.
constexpr int kHostUnix = 3;
constexpr unsigned long kFlagEncrypted = 0x1;
constexpr unsigned long kDosFolder = 0x10;
constexpr int kMethodStored = 0;
constexpr int kMethodDeflated = 8;
constexpr mode_t kFileMode = 0644;
constexpr mode_t kFolderMode = 0755;
constexpr size_t kReadBytes = 64 * 1024;

// The handle is closed on every return from ExtractArchive.
struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

struct Entry {
    std::string name;
    bool folder = false;
    mode_t mode = kFileMode;
};

// A trailing '/' yields no empty last part: "a/b/" gives {"a", "b"}, and so does "a/b".
std::vector<std::string> SplitPath(const std::string& name)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < name.size()) {
        const size_t slash = name.find('/', start);
        const size_t end = slash == std::string::npos ? name.size() : slash;
        parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A regular file keeps its owner's and others' read and execute bits; nobody but the owner
// may write, and no set-id or sticky bit survives.
mode_t FileModeOf(mode_t stored)
{
    // Type bits fall away as well: a stored 0100444 gives 0644, and 04777 gives 0755.
    return (stored & 0755) | 0600;
}

class Unpacker {
public:
    // Check must run first; Write takes its entries, in order, from what Check stored. The limits
    // are held by reference and must outlive the Unpacker.
    Unpacker(unzFile zip, const ExtractLimits& limits, int64_t allowance)
        : m_zip(zip)
        , m_limits(limits)
        , m_allowance(allowance)
    {
    }

    // Reads every entry's header and refuses the archive before anything is written.
    ExtractResult Check();
    // Unpacks the checked entries below the folder `root`.
    ExtractResult Write(int root);
    // The first component of every entry: what lands directly in the target folder.
    const std::set<std::string>& TopLevel() const { return m_topLevel; }

private:
    ExtractResult ReadEntry(Entry& entry, unz_file_info64& info);
    ExtractResult WriteFile(int folder, const std::string& leaf, const Entry& entry);

    unzFile m_zip;
    const ExtractLimits& m_limits;
    const int64_t m_allowance;
    // m_topLevel collects names such as "prog" from both "prog/lib/x" and a file "prog".
    std::vector<Entry> m_entries;
    std::set<std::string> m_topLevel;
    // Actual bytes across all files, checked against the same allowance as the declared total.
    int64_t m_unpacked = 0;
};

ExtractResult Unpacker::ReadEntry(Entry& entry, unz_file_info64& info)
{
    // One byte more than the limit, so a name of exactly maxNameBytes still fits with its
    // terminating NUL.
    std::vector<char> name(m_limits.maxNameBytes + 1, '\0');
    if (unzGetCurrentFileInfo64(m_zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0)
        != UNZ_OK)
        return ExtractResult::Damaged;
    // A longer name was cut to fit, and a name with a NUL inside reads shorter than it is.
    if (info.size_filename > m_limits.maxNameBytes || std::strlen(name.data()) != info.size_filename)
        return ExtractResult::UnsafeName;
    entry.name.assign(name.data(), info.size_filename);
    if (!IsSafeEntryName(entry.name, m_limits.maxNameBytes))
        return ExtractResult::UnsafeName;

    // IsSafeEntryName has refused empty names, so back() has a character to read.
    entry.folder = entry.name.back() == '/';
    if ((info.version >> 8) == kHostUnix) {
        const auto stored = static_cast<mode_t>(info.external_fa >> 16);
        const mode_t type = stored & S_IFMT;
        // A type of 0 records none and is taken by the name's trailing '/'; links, devices and the
        // like are refused.
        if (type != 0 && type != S_IFREG && type != S_IFDIR)
            return ExtractResult::NotRegularFile;
        entry.folder = entry.folder || type == S_IFDIR;
        // With no stored mode the default 0644 stays; folders get a mode too, but only files use
        // it.
        if (stored != 0)
            entry.mode = FileModeOf(stored);
    } else {
        entry.folder = entry.folder || (info.external_fa & kDosFolder) != 0;
    }
    // Encryption is refused on any entry; the method matters only for files, since folders are
    // never read.
    if ((info.flag & kFlagEncrypted) != 0
        || (!entry.folder && info.compression_method != kMethodStored && info.compression_method != kMethodDeflated))
        return ExtractResult::Unsupported;
    return ExtractResult::Ok;
}

ExtractResult Unpacker::Check()
{
    int64_t declared = 0;
    for (int status = unzGoToFirstFile(m_zip); status != UNZ_END_OF_LIST_OF_FILE; status = unzGoToNextFile(m_zip)) {
        if (status != UNZ_OK)
            return ExtractResult::Damaged;
        // Tested before the push, so at most maxEntries entries are kept.
        if (m_entries.size() >= m_limits.maxEntries)
            return ExtractResult::TooManyEntries;
        Entry entry;
        unz_file_info64 info {};
        if (const ExtractResult result = ReadEntry(entry, info); result != ExtractResult::Ok)
            return result;
        // What the headers admit to is refused before unpacking; what they hide is counted
        // while unpacking.
        declared += static_cast<int64_t>(std::min<ZPOS64_T>(info.uncompressed_size, INT64_MAX / 2));
        if (declared > m_allowance)
            return ExtractResult::TooLarge;
        m_topLevel.insert(SplitPath(entry.name).front());
        m_entries.push_back(std::move(entry));
    }
    return ExtractResult::Ok;
}

// Opens (creating when missing) the folder `parts[0..count)` below `root`, never following a link.
UniqueFd OpenFolder(int root, const std::vector<std::string>& parts, size_t count)
{
    UniqueFd folder(fcntl(root, F_DUPFD_CLOEXEC, 0));
    for (size_t i = 0; i < count && folder.IsValid(); ++i) {
        if (mkdirat(folder.Get(), parts[i].c_str(), kFolderMode) != 0 && errno != EEXIST)
            return UniqueFd();
        folder.Reset(openat(folder.Get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return folder;
}

ExtractResult Unpacker::WriteFile(int folder, const std::string& leaf, const Entry& entry)
{
    // Two entries of one name are refused rather than one silently replacing the other.
    UniqueFd file(openat(folder, leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.IsValid())
        return ExtractResult::WriteFailed;
    // A file created before this failure stays in staging, which ExtractArchive removes.
    if (unzOpenCurrentFile(m_zip) != UNZ_OK)
        return ExtractResult::Damaged;
    std::vector<char> buffer(kReadBytes);
    ExtractResult result = ExtractResult::Ok;
    for (;;) {
        // minizip gives the bytes read, 0 at the entry's end, or a negative error.
        const int n = unzReadCurrentFile(m_zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n == 0)
            break;
        if (n < 0) {
            result = ExtractResult::Damaged;
            break;
        }
        // This stops a header that understated its size, since the declared total was checked in
        // Check.
        m_unpacked += n;
        if (m_unpacked > m_allowance) {
            result = ExtractResult::TooLarge;
            break;
        }
        // A short write counts as a failure just like an error.
        if (write(file.Get(), buffer.data(), static_cast<size_t>(n)) != n) {
            result = ExtractResult::WriteFailed;
            break;
        }
    }
    // Closing checks the entry's checksum once it was read to its end.
    const int closed = unzCloseCurrentFile(m_zip);
    // The entry is closed on every path, but its checksum result counts only when nothing failed
    // before.
    if (result == ExtractResult::Ok && closed != UNZ_OK)
        result = ExtractResult::Damaged;
    // The final mode is set only after the content was read whole and passed its checksum.
    if (result == ExtractResult::Ok && fchmod(file.Get(), entry.mode) != 0)
        result = ExtractResult::WriteFailed;
    return result;
}

ExtractResult Unpacker::Write(int root)
{
    size_t index = 0;
    for (int status = unzGoToFirstFile(m_zip); status != UNZ_END_OF_LIST_OF_FILE; status = unzGoToNextFile(m_zip)) {
        // The archive is read a second time; it must show the same entries.
        if (status != UNZ_OK || index >= m_entries.size())
            return ExtractResult::Damaged;
        const Entry& entry = m_entries[index++];
        const std::vector<std::string> parts = SplitPath(entry.name);
        // File "a/b/c" opens "a/b" and writes leaf "c"; folder "a/b/" opens, and thereby creates,
        // both "a" and "b".
        const size_t folders = entry.folder ? parts.size() : parts.size() - 1;
        const UniqueFd folder = OpenFolder(root, parts, folders);
        if (!folder.IsValid())
            return ExtractResult::WriteFailed;
        if (entry.folder)
            continue;
        if (const ExtractResult result = WriteFile(folder.Get(), parts.back(), entry); result != ExtractResult::Ok)
            return result;
    }
    // A second pass that shows fewer entries than Check stored is damaged too.
    return index == m_entries.size() ? ExtractResult::Ok : ExtractResult::Damaged;
}

// Moves what was unpacked into `staging` over the same names in `folder`.
bool MoveIntoPlace(const std::string& staging, const std::string& folder, const std::set<std::string>& names)
{
    std::error_code error;
    for (const std::string& name : names) {
        // Each name replaces the old one whole, so an old "prog" folder is removed with everything
        // in it. If a step fails, the names moved before it stay moved.
        const std::string target = folder + "/" + name;
        std::filesystem::remove_all(target, error);
        // rename stays within one file system because the staging folder lies inside the target
        // folder.
        if (error || std::rename((staging + "/" + name).c_str(), target.c_str()) != 0)
            return false;
    }
    return true;
}

int64_t Allowance(const std::string& archivePath, const ExtractLimits& limits)
{
    struct stat st {};
    // A stat failure counts as size 0, which leaves minAllowance capped at maxTotalBytes.
    const int64_t size = stat(archivePath.c_str(), &st) == 0 ? st.st_size : 0;
    // Comparing against a quotient avoids overflowing size * maxExpansion. With maxExpansion 20
    // and maxTotalBytes of 1 GiB, a 10 MiB archive gets 200 MiB, and an archive over 51.2 MiB gets
    // the full 1 GiB.
    const int64_t scaled = size > limits.maxTotalBytes / std::max<int64_t>(limits.maxExpansion, 1)
        ? limits.maxTotalBytes
        : size * limits.maxExpansion;
    return std::min(std::max(scaled, limits.minAllowance), limits.maxTotalBytes);
}

} // namespace

bool IsSafeEntryName(const std::string& name, size_t maxBytes)
{
    // This refuses "a/../b", "./a", "a//b" and "/a", and accepts "a/b" and the folder entry
    // "a/b/".
    if (name.empty() || name.size() > maxBytes || name.front() == '/')
        return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '\\')
            return false;
    }
    // Every component is a plain name; only the very end may be a '/' (a folder entry).
    const std::string path = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
    if (path.empty())
        return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string_view part = std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

ExtractResult ExtractArchive(const std::string& archivePath, const std::string& folder, const ExtractLimits& limits)
{
    ZipHandle zip(unzOpen64(archivePath.c_str()));
    if (!zip)
        return ExtractResult::CannotOpen;
    // Nothing is created on disk until Check has accepted every header.
    Unpacker unpacker(zip.get(), limits, Allowance(archivePath, limits));
    if (const ExtractResult result = unpacker.Check(); result != ExtractResult::Ok)
        return result;

    // mkdtemp replaces the XXXXXX in the string's own buffer, which C++17 lets data() expose for
    // writing.
    std::string staging = (std::filesystem::path(folder) / ".unpack-XXXXXX").string();
    if (!mkdtemp(staging.data()))
        return ExtractResult::WriteFailed;
    ExtractResult result = ExtractResult::WriteFailed;
    {
        // The descriptor lives only in this block, so it is closed before the staged names are
        // moved and removed.
        const UniqueFd root(open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (root.IsValid())
            result = unpacker.Write(root.Get());
    }
    if (result == ExtractResult::Ok && !MoveIntoPlace(staging, folder, unpacker.TopLevel()))
        result = ExtractResult::WriteFailed;
    std::error_code error;
    // This runs after every outcome, removing a partial unpack as well as the empty staging folder
    // after a full move.
    std::filesystem::remove_all(staging, error);
    return result;
}

} // namespace clavora
