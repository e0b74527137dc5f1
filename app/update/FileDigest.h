#pragma once

// SHA-256 digests of downloaded files, and the digest a server publishes beside an archive
// ("<archive>.sha256": the hex digest, optionally followed by white space and a file name, as
// sha256sum writes it).

#include <optional>
#include <string>
#include <string_view>

namespace clavora {

// The file's SHA-256 digest as 64 lower-case hex digits; none when it cannot be read.
std::optional<std::string> Sha256OfFile(const std::string& path);

// The digest a published text names, in lower case; none when its first word is not 64 hex
// digits.
std::optional<std::string> PublishedDigest(std::string_view text);

} // namespace clavora
