/*
 * Converts between store names and exchange file names. NameFromFileName takes a path apart.
 * SuggestedFileName builds a name through SafeName, which cleans the name byte by byte, trims it
 * and then cuts it with CutUtf8, so no multibyte character is split.
 */
#include "exchange/ExchangeNames.h"

#include "platform/Utf8Text.h"

#include <cstring>

namespace clavora::exchange {

namespace {

constexpr const char* kExtension = ".xml";
// Bytes of the name part; with the extension well inside the 255 bytes file systems allow.
constexpr std::size_t kMaxNameBytes = 200;

// Control bytes, DEL and the separator and wildcard characters are refused. Bytes of 0x80 and
// above pass, so multibyte characters survive.
bool IsRefusedInFileName(unsigned char c)
{
    return c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr;
}

// The longest prefix of valid UTF-8 text of at most `bytes` bytes.
std::string CutUtf8(const std::string& text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    // The cut backs up over continuation bytes so it lands on the start of a character: "aé" (61
    // C3 A9) cut to 2 bytes gives "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string SafeName(const std::string& name)
{
    std::string safe;
    for (const char c : ValidUtf8Prefix(name, name.size()))
        safe += IsRefusedInFileName(static_cast<unsigned char>(c)) ? '_' : c;
    const std::size_t start = safe.find_first_not_of(". ");
    safe = start == std::string::npos ? std::string() : safe.substr(start);
    safe = CutUtf8(safe, kMaxNameBytes);
    // Trailing blanks are dropped after the cut, so the cut cannot leave one behind: "  ..a/b "
    // becomes "a_b".
    const std::size_t end = safe.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : safe.substr(0, end + 1);
}

} // namespace

std::string NameFromFileName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.find('.');
    return dot == std::string::npos ? std::string() : file.substr(0, dot);
}

std::string SuggestedFileName(const std::string& name, const std::string& fallback)
{
    std::string safe = SafeName(name);
    // If both the name and the fallback clean to nothing, the result is the extension alone.
    if (safe.empty())
        safe = SafeName(fallback);
    return safe + kExtension;
}

} // namespace clavora::exchange
