#include "VideoProducer.h"

#include "platform/PipeWireLoop.h"

#include <spa/param/buffers.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace clavora::test {

struct VideoProducer::Stream {
    Picture picture;
    int rate = 30;
    PipeWireLoop loop { "test-producer" };
    pw_stream* stream = nullptr;
    spa_source* timer = nullptr;
    spa_hook listener {};
    std::atomic<uint64_t> sent { 0 };
    std::atomic<uint32_t> node { 0 };

    ~Stream()
    {
        loop.Stop();
        if (stream)
            pw_stream_destroy(stream);
    }

    static void OnTimer(void* userdata, uint64_t)
    {
        auto& self = *static_cast<Stream*>(userdata);
        pw_stream_trigger_process(self.stream);
    }

    static void OnProcess(void* userdata)
    {
        auto& self = *static_cast<Stream*>(userdata);
        pw_buffer* buffer = pw_stream_dequeue_buffer(self.stream);
        if (!buffer)
            return;
        spa_data& data = buffer->buffer->datas[0];
        const Picture& p = self.picture;
        const size_t size = static_cast<size_t>(p.stride) * p.height;
        if (data.data && data.maxsize >= size) {
            std::memcpy(data.data, p.bytes.data(), size);
            const uint8_t shade = static_cast<uint8_t>(self.sent.load());
            for (int y = 0; p.moving && y < p.height; ++y)
                static_cast<uint8_t*>(data.data)[static_cast<size_t>(y) * p.stride] = shade;
            data.chunk->offset = 0;
            data.chunk->stride = p.stride;
            data.chunk->size = static_cast<uint32_t>(size);
            ++self.sent;
        }
        pw_stream_queue_buffer(self.stream, buffer);
    }

    static void OnStateChanged(void* userdata, pw_stream_state, pw_stream_state state, const char*)
    {
        auto& self = *static_cast<Stream*>(userdata);
        if (state == PW_STREAM_STATE_PAUSED || state == PW_STREAM_STATE_STREAMING)
            self.node.store(pw_stream_get_node_id(self.stream));
        if (state == PW_STREAM_STATE_STREAMING) {
            timespec first { 0, 1 }, interval { 0, 1000000000L / self.rate };
            pw_loop_update_timer(self.loop.Loop(), self.timer, &first, &interval, false);
        }
    }

    static void OnParamChanged(void* userdata, uint32_t id, const spa_pod* param)
    {
        auto& self = *static_cast<Stream*>(userdata);
        if (!param || id != SPA_PARAM_Format)
            return;
        const Picture& p = self.picture;
        uint8_t bytes[256];
        spa_pod_builder b {};
        spa_pod_builder_init(&b, bytes, sizeof bytes);
        spa_pod_frame object {};
        spa_pod_builder_push_object(&b, &object, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers);
        spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_buffers, 0);
        spa_pod_builder_int(&b, 4);
        spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_blocks, 0);
        spa_pod_builder_int(&b, 1);
        spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_size, 0);
        spa_pod_builder_int(&b, p.stride * p.height);
        spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_stride, 0);
        spa_pod_builder_int(&b, p.stride);
        spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_dataType, 0);
        spa_pod_builder_int(&b, 1 << SPA_DATA_MemFd);
        const spa_pod* buffers = static_cast<const spa_pod*>(spa_pod_builder_pop(&b, &object));
        pw_stream_update_params(self.stream, &buffers, 1);
    }
};

namespace {

const pw_stream_events kProducerEvents = StreamEventsOf<VideoProducer::Stream>();

} // namespace

VideoProducer::VideoProducer(UniqueFd remote, Picture picture, int framesPerSecond) : m_stream(std::make_unique<Stream>())
{
    Stream& s = *m_stream;
    s.picture = std::move(picture);
    s.rate = framesPerSecond;
    if (s.loop.StartLocked(remote.Get())) {
        s.timer = pw_loop_add_timer(s.loop.Loop(), &Stream::OnTimer, &s);
        s.stream = pw_stream_new(s.loop.Core(), kNodeName,
            pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_NODE_NAME, kNodeName, nullptr));
    }
    if (s.stream) {
        pw_stream_add_listener(s.stream, &s.listener, &kProducerEvents, &s);
        uint8_t bytes[512];
        spa_pod_builder b {};
        spa_pod_builder_init(&b, bytes, sizeof bytes);
        spa_video_info_raw info {};
        info.format = static_cast<spa_video_format>(s.picture.format);
        info.size = { static_cast<uint32_t>(s.picture.width), static_cast<uint32_t>(s.picture.height) };
        info.framerate = { static_cast<uint32_t>(framesPerSecond), 1 };
        const spa_pod* format = spa_format_video_raw_build(&b, SPA_PARAM_EnumFormat, &info);
        pw_stream_connect(s.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
            static_cast<pw_stream_flags>(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS), &format, 1);
    }
    s.loop.Unlock();
}

VideoProducer::~VideoProducer() = default;

uint32_t VideoProducer::WaitForNode()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (m_stream->node.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const uint32_t node = m_stream->node.load();
    return node == SPA_ID_INVALID ? 0 : node;
}

uint64_t VideoProducer::FramesSent() const { return m_stream->sent.load(); }

VideoProducer::Picture HalvesPicture(uint32_t format, int width, int height, int stride, const uint8_t (&left)[4],
    const uint8_t (&right)[4])
{
    VideoProducer::Picture picture { format, width, height, stride, {} };
    picture.bytes.assign(static_cast<size_t>(stride) * height, 0xEE); // the padding, never a pixel
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            std::memcpy(&picture.bytes[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4],
                x < width / 2 ? left : right, 4);
    }
    return picture;
}

} // namespace clavora::test
