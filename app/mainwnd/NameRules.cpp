/*
 * Builds names for new profiles and macros and checks names against a word list, both by plain
 * string search over the vectors passed in.
 */
#include "mainwnd/NameRules.h"

#include <algorithm>
#include <cctype>

namespace clavora {

std::string FirstFreeNumberedName(const std::string& prefix, const std::vector<std::string>& taken)
{
    // Numbers 1 to 999 are tried in order. With "Profile 1" and "Profile 2" taken, "Profile 3"
    // comes back.
    for (int number = 1; number < kMaxNameNumber; ++number) {
        std::string name = prefix + " " + std::to_string(number);
        if (std::find(taken.begin(), taken.end(), name) == taken.end())
            return name;
    }
    return prefix + " " + std::to_string(kMaxNameNumber);
}

bool ContainsBlockedWord(const std::string& name, const std::vector<std::string>& blocked)
{
    // Only the name is lowered; the words are searched for as given, and an empty word never
    // counts as found.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(blocked.begin(), blocked.end(),
        [&](const std::string& word) { return !word.empty() && lower.find(word) != std::string::npos; });
}

} // namespace clavora
