#pragma once

#include <string>

namespace clavora {

// Decimal text to int as the settings and the exchange files are read: leading white space, an
// optional sign, then digits up to the first other character; no digits → 0; out of range →
// the nearest limit.
int DecimalToInt(const std::string& text);

} // namespace clavora
