/*
 * Turns download stages and block counts into percentages, dropping any value equal to the last
 * one reported.
 */
#include "update/DownloadProgress.h"

namespace clavora {

std::optional<int> DownloadProgress::SizeKnown(int64_t bytes)
{
    if (bytes < 0)
        return std::nullopt;
    m_size = bytes;
    return Report(10);
}

std::optional<int> DownloadProgress::BlockRead()
{
    ++m_blocks;
    const int64_t wholeBlocks = m_size / kBlockBytes;
    if (wholeBlocks <= 0)
        return std::nullopt;
    // A size of 25600 gives 2 whole blocks, so reads report 55, 100, then 145. An unknown size or
    // one under a block gives no value.
    return Report(static_cast<int>(10 + 90 * m_blocks / wholeBlocks));
}

std::optional<int> DownloadProgress::Report(int value)
{
    if (m_last == value)
        return std::nullopt;
    m_last = value;
    return value;
}

} // namespace clavora
