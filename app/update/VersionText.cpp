/*
 * Parses and compares dotted version texts. IsOlderVersion walks both texts part by part through
 * NextPart, PublishedVersion trims and screens a server's text before it becomes part of names,
 * and FirmwareVersionNumber turns the keyboard's value into the same decimal scale.
 */
#include "update/VersionText.h"

#include "platform/Settings.h"

#include <algorithm>
#include <cstdio>

namespace clavora {

namespace {

constexpr size_t kMaxVersionChars = 10;
constexpr std::string_view kWhiteSpace = " \t\r\n\f\v";

// The next '.'-separated part of `text` from `pos`, as a number; 0 once the text is used up.
int NextPart(std::string_view text, size_t& pos)
{
    // A pos past the end marks a used-up text. After the last part pos is set to size + 1, so for
    // "1.2" the calls give 1 (pos 2), then 2 (pos 4), then 0 on every later call.
    if (pos > text.size())
        return 0;
    const size_t dot = text.find('.', pos);
    const std::string_view part = text.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
    pos = dot == std::string_view::npos ? text.size() + 1 : dot + 1;
    return DecimalToInt(std::string(part));
}

bool IsVersionChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-'
        || c == '_';
}

} // namespace

bool IsOlderVersion(std::string_view local, std::string_view remote)
{
    size_t localPos = 0;
    size_t remotePos = 0;
    // The loop runs while either text still has parts, so "1.2" against "1.10" compares 1 with 1,
    // then 2 with 10, and answers true.
    while (localPos <= local.size() || remotePos <= remote.size()) {
        const int l = NextPart(local, localPos);
        const int r = NextPart(remote, remotePos);
        if (l != r)
            return l < r;
    }
    return false;
}

std::optional<std::string> PublishedVersion(std::string_view text)
{
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
    if (text.size() > kMaxVersionChars || !std::all_of(text.begin(), text.end(), IsVersionChar)
        || text.find("..") != std::string_view::npos)
        return std::nullopt;
    return std::string(text);
}

int FirmwareVersionNumber(int value)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(value));
    return DecimalToInt(hex);
}

} // namespace clavora
