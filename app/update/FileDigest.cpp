/*
 * Hashes a file with GLib's SHA-256 in 64 KiB reads and pulls the hex digest out of a published
 * checksum text. Both come out as lower-case hex, so they can be compared as plain strings.
 */
#include "update/FileDigest.h"

#include "platform/UniqueFd.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <glib.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace clavora {

namespace {

constexpr size_t kDigestHexChars = 64;
constexpr size_t kReadBytes = 64 * 1024;

struct ChecksumDeleter {
    void operator()(GChecksum* checksum) const { g_checksum_free(checksum); }
};

} // namespace

std::optional<std::string> Sha256OfFile(const std::string& path)
{
    const UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsValid())
        return std::nullopt;
    std::unique_ptr<GChecksum, ChecksumDeleter> checksum(g_checksum_new(G_CHECKSUM_SHA256));
    if (!checksum)
        return std::nullopt;
    std::vector<unsigned char> buffer(kReadBytes);
    for (;;) {
        const ssize_t n = read(file.Get(), buffer.data(), buffer.size());
        // A read interrupted by a signal is retried rather than counted as a failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        g_checksum_update(checksum.get(), buffer.data(), n);
    }
    // GLib's digest string belongs to the checksum, so it is copied into the std::string before
    // the deleter frees the checksum.
    return std::string(g_checksum_get_string(checksum.get()));
}

std::optional<std::string> PublishedDigest(std::string_view text)
{
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    // Only the first whitespace-separated word counts, so "<digest>  archive.tar.gz" yields the
    // digest. Empty or all-blank text gives an empty word, which the length check rejects.
    const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    const auto end = std::find_if(first, text.end(), isSpace);
    std::string digest(first, end);
    if (digest.size() != kDigestHexChars
        || !std::all_of(digest.begin(), digest.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    // Lower-cased so that an upper-case published digest still equals Sha256OfFile's output.
    std::transform(digest.begin(), digest.end(), digest.begin(),
        [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return digest;
}

} // namespace clavora
