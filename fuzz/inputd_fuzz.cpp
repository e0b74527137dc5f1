// Any bytes as one datagram to the input service: every local user can send them. A message
// that is accepted must be exactly what the encoder writes for it, so nothing is read past
// what was checked and no two byte strings mean the same request.
#include "inputd/InputMessages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace clavora::inputd;
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<Message> message = Decode(bytes);
    if (!message)
        return 0;
    const std::vector<std::uint8_t> again = Encode(*message);
    Check(again.size() == size);
    Check(std::equal(again.begin(), again.end(), bytes.begin()));
    Check(message->table.size() <= kMaxArmEntries);
    return 0;
}
