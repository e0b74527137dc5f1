// The percentages a download reports, stage by stage.

#include "update/DownloadProgress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace clavora {
namespace {

using ::testing::ElementsAreArray;

// The reports of a whole download of `size` bytes (negative: the answer gives no size).
std::vector<int> Reports(int64_t size, int64_t bytes)
{
    DownloadProgress progress;
    std::vector<int> out;
    const auto take = [&](std::optional<int> value) {
        if (value)
            out.push_back(*value);
    };
    take(progress.Start());
    take(progress.HandleOpen());
    take(progress.AddressOpen());
    take(progress.SizeKnown(size));
    for (int64_t read = 0; read < bytes; read += DownloadProgress::kBlockBytes)
        take(progress.BlockRead());
    take(progress.End());
    return out;
}

TEST(DownloadProgress, StagesAndBlocks)
{
    struct Case {
        int64_t size;
        int64_t bytes;
        std::vector<int> reports;
    } cases[] = {
        { 4 * 10240, 4 * 10240, { 0, 2, 8, 10, 32, 55, 77, 100 } },
        // The last, shorter block counts past 100; the end says 100 again.
        { 25000, 25000, { 0, 2, 8, 10, 55, 100, 145, 100 } },
        // Three blocks share one percentage step: each value is reported once.
        { 200 * 10240, 3 * 10240, { 0, 2, 8, 10, 11, 100 } },
        // Shorter than a block, or no size: no block reports.
        { 5000, 5000, { 0, 2, 8, 10, 100 } },
        { -1, 30000, { 0, 2, 8, 100 } },
        { 0, 0, { 0, 2, 8, 10, 100 } },
    };
    for (const Case& c : cases)
        EXPECT_THAT(Reports(c.size, c.bytes), ElementsAreArray(c.reports)) << c.size;
}

} // namespace
} // namespace clavora
