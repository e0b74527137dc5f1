#pragma once

// The rules profile and macro names share: new names numbered after a word, and the words no
// name may contain.

#include <string>
#include <vector>

namespace clavora {

inline constexpr int kMaxNameNumber = 1000;

// "<prefix> <n>" with the smallest n from 1 to 1000 that no entry of `taken` equals exactly;
// "<prefix> 1000" when every one is taken.
std::string FirstFreeNumberedName(const std::string& prefix, const std::vector<std::string>& taken);

// True when the name, in lower case, contains one of the words. Only ASCII letters have a case
// here; the bytes of other characters are compared as they are.
bool ContainsBlockedWord(const std::string& name, const std::vector<std::string>& blocked);

} // namespace clavora
