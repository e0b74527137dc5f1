#pragma once

#include "platform/UniqueFd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace clavora::test {

// A video stream the test produces, as a compositor's screen cast does: it drives its own
// frames at a fixed rate and offers one raw format of four bytes a pixel, each frame a copy of
// the picture it is given (bytes in the format's order, rows `stride` bytes apart).
class VideoProducer {
public:
    struct Picture {
        uint32_t format = 0; // an spa_video_format of four bytes a pixel
        int width = 0;
        int height = 0;
        int stride = 0;
        std::vector<uint8_t> bytes;
        // Each frame differs from the one before in its first column, as a moving picture does.
        bool moving = false;
    };

    static constexpr const char* kNodeName = "clavora-test-screen";

    // Connects through `remote` (taken over); IsStreaming() tells when a consumer is linked.
    VideoProducer(UniqueFd remote, Picture picture, int framesPerSecond);
    ~VideoProducer();
    VideoProducer(const VideoProducer&) = delete;
    VideoProducer& operator=(const VideoProducer&) = delete;

    // The stream's node, once the daemon made it (waits a few seconds at most); 0 on failure.
    uint32_t WaitForNode();
    // Frames handed to a consumer so far.
    uint64_t FramesSent() const;

    struct Stream;

private:
    std::unique_ptr<Stream> m_stream;
};

// A picture whose left half is `left` and right half `right`, given as the four bytes of a
// pixel in memory order.
VideoProducer::Picture HalvesPicture(uint32_t format, int width, int height, int stride, const uint8_t (&left)[4],
    const uint8_t (&right)[4]);

} // namespace clavora::test
