#pragma once

// Names between exchange files and the store: an imported profile or macro is named after its
// file, and an exported one suggests a file name made from its own name.

#include <string>

namespace clavora::exchange {

// The file name of a path (after its last '/') up to its first '.'; a file name without a
// '.' gives an empty name. "/home/me/Gaming.old.xml" -> "Gaming".
std::string NameFromFileName(const std::string& path);

// A file name for a profile or macro called `name`, ending in ".xml": the name with every
// character a file name should not hold (path separators, control characters, the characters
// other systems refuse) made '_', leading dots and blanks dropped, cut to a length every file
// system takes. An empty result falls back to `fallback`.
std::string SuggestedFileName(const std::string& name, const std::string& fallback);

} // namespace clavora::exchange
