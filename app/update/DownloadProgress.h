#pragma once

// DownloadProgress - the percentages a download reports, in the order the transfer reaches
// its stages: 0 at the start, 2 with a transfer handle, 8 once the address answered, 10 when
// the size is known, then 10 + 90 x blocks / (size / 10240) after each block of 10240 bytes
// (only when the size is known and at least one block long), and 100 at the end. A value
// equal to the last one reported is not reported again.
//
// The per-block value passes 100 on the last, shorter block when the size is not a multiple
// of the block size; the value is reported as it is and whoever shows it keeps it at 100.

#include <cstdint>
#include <optional>

namespace clavora {

class DownloadProgress {
public:
    static constexpr int kBlockBytes = 10240;

    std::optional<int> Start() { return Report(0); }
    std::optional<int> HandleOpen() { return Report(2); }
    std::optional<int> AddressOpen() { return Report(8); }
    // `bytes` as the answer gives it; negative when it gives none.
    std::optional<int> SizeKnown(int64_t bytes);
    // A block was read (the last one may be shorter).
    std::optional<int> BlockRead();
    std::optional<int> End() { return Report(100); }

private:
    std::optional<int> Report(int value);

    int64_t m_size = -1;
    int64_t m_blocks = 0;
    std::optional<int> m_last;
};

} // namespace clavora
