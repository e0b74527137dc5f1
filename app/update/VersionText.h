#pragma once

// Version texts as the update server publishes them and as config.xml and the keyboard give
// them: parts separated by '.', each read as a decimal number.

#include <optional>
#include <string>
#include <string_view>

namespace clavora {

// True when `local` is older than `remote`. Parts are compared from the left as decimal
// numbers; a part one text lacks counts as 0, so 1.2 and 1.2.0 are the same version.
bool IsOlderVersion(std::string_view local, std::string_view remote);

// The version a server's "version" text names: the text without surrounding white space,
// when that is 1 to 10 characters of digits, letters, '.', '-' and '_'. The version becomes
// part of file names and addresses, so anything else (a path, a query, an HTML page) is no
// version at all.
std::optional<std::string> PublishedVersion(std::string_view text);

// The keyboard's firmware value as published versions count: its hexadecimal digits read
// as a decimal number (0x0105 reads as 105).
int FirmwareVersionNumber(int value);

} // namespace clavora
