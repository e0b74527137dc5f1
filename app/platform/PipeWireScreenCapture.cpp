/*
 * Captures a screen-cast node over a PipeWire connection and converts its frames to 0x00RRGGBB for
 * Grab. Open starts the loop, builds the registry, listeners and stream under the loop lock, then
 * waits until a first frame arrives, a failure is reported, time runs out or giveUp says so. On
 * the loop thread, OnParamChanged accepts the negotiated format and asks for memory buffers, and
 * OnProcess converts the newest buffer only while wanted is set. Three frames rotate by swapping:
 * spare on the loop thread, newest under the lock, and shown on Grab's thread, so pixel vectors
 * are reused rather than reallocated.
 */
#include "platform/PipeWireScreenCapture.h"

#include "platform/PipeWireLoop.h"

#include <spa/param/buffers.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <atomic>
#include <bit>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace clavora {

namespace {

// Only four-byte formats are offered, so every row holds at least width times four bytes.
constexpr uint32_t kBytesPerPixel = 4;
constexpr uint32_t kLargestSide = 16384;
constexpr uint32_t kDefaultWidth = 1920, kDefaultHeight = 1080;
constexpr uint32_t kDefaultRate = 30, kHighestRate = 1000;
// Open waits in slices this long so that giveUp is asked at least every 50 ms.
constexpr auto kWaitSlice = std::chrono::milliseconds(50);

// A picture in the layout Grab hands out.
struct Frame {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
};

bool IsBlueFirst(uint32_t format) { return format == SPA_VIDEO_FORMAT_BGRx || format == SPA_VIDEO_FORMAT_BGRA; }
bool IsRedFirst(uint32_t format) { return format == SPA_VIDEO_FORMAT_RGBx || format == SPA_VIDEO_FORMAT_RGBA; }

// One row of four-byte pixels to 0x00RRGGBB; the fourth byte (padding or alpha) is dropped.
// Read a whole pixel at a time, as the conversion of every frame is most of what the capture
// costs.
void ConvertRow(const uint8_t* source, uint32_t* target, int width, bool redFirst)
{
    // On little-endian hosts one 32-bit load reads the bytes B,G,R,x as 0xxxRRGGBB, so a mask
    // gives the result: bytes 10 20 30 FF load as 0xFF302010 and become 0x302010.
    if constexpr (std::endian::native == std::endian::little) {
        if (!redFirst) {
            for (int x = 0; x < width; ++x) {
                uint32_t pixel;
                // memcpy reads the pixel without assuming the buffer is aligned for uint32_t.
                std::memcpy(&pixel, source + static_cast<size_t>(x) * kBytesPerPixel, sizeof pixel);
                target[x] = pixel & 0xFFFFFF;
            }
            return;
        }
        for (int x = 0; x < width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, source + static_cast<size_t>(x) * kBytesPerPixel, sizeof pixel);
            // The bytes R,G,B,x load as 0xxxBBGGRR, so the low and third bytes trade places:
            // 0xFF302010 becomes 0x102030.
            target[x] = (pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF);
        }
        return;
    }
    const int red = redFirst ? 0 : 2, blue = redFirst ? 2 : 0;
    for (int x = 0; x < width; ++x, source += kBytesPerPixel) {
        target[x] = static_cast<uint32_t>(source[red]) << 16 | static_cast<uint32_t>(source[1]) << 8
            | static_cast<uint32_t>(source[blue]);
    }
}

// The formats we read, the sizes and rates we take; the producer picks among them.
const spa_pod* BuildFormats(spa_pod_builder& b)
{
    spa_pod_frame object {}, choice {};
    spa_pod_builder_push_object(&b, &object, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat);
    spa_pod_builder_prop(&b, SPA_FORMAT_mediaType, 0);
    spa_pod_builder_id(&b, SPA_MEDIA_TYPE_video);
    spa_pod_builder_prop(&b, SPA_FORMAT_mediaSubtype, 0);
    spa_pod_builder_id(&b, SPA_MEDIA_SUBTYPE_raw);
    spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_format, 0);
    spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Enum, 0);
    // In an Enum choice the first value is the default and the rest are the alternatives, so BGRx
    // appears once as the default and once as an option.
    for (const uint32_t format : { SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_RGBx,
             SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBA })
        spa_pod_builder_id(&b, format);
    spa_pod_builder_pop(&b, &choice);
    spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_size, 0);
    spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Range, 0);
    // A Range choice is default, minimum, maximum: 1920x1080 is preferred, anywhere from 1x1 to
    // 16384x16384 is taken.
    spa_pod_builder_rectangle(&b, kDefaultWidth, kDefaultHeight);
    spa_pod_builder_rectangle(&b, 1, 1);
    spa_pod_builder_rectangle(&b, kLargestSide, kLargestSide);
    spa_pod_builder_pop(&b, &choice);
    spa_pod_builder_prop(&b, SPA_FORMAT_VIDEO_framerate, 0);
    spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Range, 0);
    // Rates from 0/1 to 1000/1 are taken, with 30/1 preferred.
    spa_pod_builder_fraction(&b, kDefaultRate, 1);
    spa_pod_builder_fraction(&b, 0, 1);
    spa_pod_builder_fraction(&b, kHighestRate, 1);
    spa_pod_builder_pop(&b, &choice);
    return static_cast<const spa_pod*>(spa_pod_builder_pop(&b, &object));
}

// Buffers in memory we can read directly; no GPU buffers.
const spa_pod* BuildBuffers(spa_pod_builder& b)
{
    spa_pod_frame object {}, choice {};
    spa_pod_builder_push_object(&b, &object, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers);
    spa_pod_builder_prop(&b, SPA_PARAM_BUFFERS_dataType, 0);
    // A set of flags, so that the producer's own choice among them is taken.
    spa_pod_builder_push_choice(&b, &choice, SPA_CHOICE_Flags, 0);
    // Only MemPtr and MemFd; with PW_STREAM_FLAG_MAP_BUFFERS set in Connect, MemFd buffers arrive
    // mapped, so data.data can be read.
    spa_pod_builder_int(&b, (1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd));
    spa_pod_builder_pop(&b, &choice);
    return static_cast<const spa_pod*>(spa_pod_builder_pop(&b, &object));
}

} // namespace

struct PipeWireScreenCapture::Stream {
    // The first member, so it is destroyed last, after the destructor body has destroyed the
    // stream and registry that live on its core.
    PipeWireLoop loop { "clavora-cast" };
    pw_registry* registry = nullptr;
    pw_stream* stream = nullptr;
    spa_hook coreListener {};
    spa_hook registryListener {};
    spa_hook streamListener {};
    // The capture node's id: the stream connects to it, and its removal from the registry means
    // failure.
    uint32_t node = 0;

    // Loop thread only.
    spa_video_info_raw format {};
    Frame spare;

    std::mutex lock;
    std::condition_variable arrived;
    Frame newest; // guarded by lock
    bool fresh = false; // guarded by lock

    Frame shown; // Grab's thread only
    // wanted asks the loop thread for one more conversion; it starts true so the first frame is
    // converted for Open.
    std::atomic<bool> wanted { true };
    // Set by any failure callback and never cleared.
    std::atomic<bool> failed { false };

    ~Stream()
    {
        // With the loop stopped, nothing runs the callbacks while the objects go.
        loop.Stop();
        if (stream)
            pw_stream_destroy(stream);
        if (registry)
            pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
    }

    void Fail()
    {
        {
            std::lock_guard guard(lock);
            // Stored under the lock so a waiter in Open cannot check the flag, miss the store and
            // then sleep through the notify.
            failed.store(true);
        }
        arrived.notify_all();
    }

    // The buffer's picture into the spare frame; false when it holds no readable picture.
    bool Convert(const spa_buffer& buffer)
    {
        if (buffer.n_datas < 1)
            return false;
        const spa_data& data = buffer.datas[0];
        const int width = static_cast<int>(format.size.width), height = static_cast<int>(format.size.height);
        if (!data.data || !data.chunk || (data.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) || width <= 0 || height <= 0)
            return false;
        const uint64_t row = static_cast<uint64_t>(width) * kBytesPerPixel;
        // A stride of 0 means the rows are packed.
        const uint64_t stride = data.chunk->stride > 0 ? static_cast<uint64_t>(data.chunk->stride) : row;
        const uint64_t offset = data.chunk->offset;
        // A producer that gives less than a whole picture is not read past its buffer.
        if (stride < row || offset + stride * (height - 1) + row > data.maxsize)
            return false;
        // resize keeps the capacity of an earlier frame, so a steady size allocates nothing per
        // frame.
        spare.pixels.resize(static_cast<size_t>(width) * height);
        spare.width = width;
        spare.height = height;
        const bool redFirst = IsRedFirst(format.format);
        const auto* source = static_cast<const uint8_t*>(data.data) + offset;
        for (int y = 0; y < height; ++y)
            ConvertRow(source + stride * y, spare.pixels.data() + static_cast<size_t>(y) * width, width, redFirst);
        return true;
    }

    void Publish()
    {
        {
            std::lock_guard guard(lock);
            // The swap hands the previous newest back as spare, to be refilled by the next
            // conversion.
            std::swap(newest, spare);
            fresh = true;
        }
        arrived.notify_all();
    }

    static void OnProcess(void* userdata)
    {
        auto& self = *static_cast<Stream*>(userdata);
        // Only the newest of the frames waiting is of interest; the others go back at once.
        pw_buffer* last = nullptr;
        // Every buffer dequeued here is queued again, the last one only after it has been read, so
        // none is held between calls.
        while (pw_buffer* next = pw_stream_dequeue_buffer(self.stream)) {
            if (last)
                pw_stream_queue_buffer(self.stream, last);
            last = next;
        }
        if (!last)
            return;
        // Converting only while wanted publishes at most one frame per Grab; frames in between
        // cost only a dequeue and a queue.
        if (self.wanted.load() && self.Convert(*last->buffer)) {
            self.wanted.store(false);
            self.Publish();
        }
        pw_stream_queue_buffer(self.stream, last);
    }

    static void OnParamChanged(void* userdata, uint32_t id, const spa_pod* param)
    {
        auto& self = *static_cast<Stream*>(userdata);
        // A null param clears the format and is ignored, as are ids other than the format.
        if (!param || id != SPA_PARAM_Format)
            return;
        uint32_t mediaType = 0, mediaSubtype = 0;
        spa_video_info_raw info {};
        // Anything but raw video in one of the four byte orders ConvertRow reads fails the
        // capture.
        if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 || mediaType != SPA_MEDIA_TYPE_video
            || mediaSubtype != SPA_MEDIA_SUBTYPE_raw || spa_format_video_raw_parse(param, &info) < 0
            || !(IsBlueFirst(info.format) || IsRedFirst(info.format))) {
            self.Fail();
            return;
        }
        self.format = info;
        uint8_t bytes[256];
        spa_pod_builder b {};
        spa_pod_builder_init(&b, bytes, sizeof bytes);
        const spa_pod* buffers = BuildBuffers(b);
        // Answering the format with the accepted buffer types lets the producer allocate buffers.
        pw_stream_update_params(self.stream, &buffers, 1);
    }

    static void OnStateChanged(void* userdata, pw_stream_state, pw_stream_state state, const char*)
    {
        // An error, or the stream becoming unconnected, ends the capture.
        if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED)
            static_cast<Stream*>(userdata)->Fail();
    }

    static void OnGlobalRemoved(void* userdata, uint32_t id)
    {
        auto& self = *static_cast<Stream*>(userdata);
        if (id == self.node)
            self.Fail(); // the producer is gone: the sharing ended
    }

    static void OnCoreError(void* userdata, uint32_t id, int, int, const char*)
    {
        // Errors about other objects are ignored; one on PW_ID_CORE concerns the connection
        // itself.
        if (id == PW_ID_CORE)
            static_cast<Stream*>(userdata)->Fail(); // the connection broke
    }
};

namespace {

pw_core_events CoreEvents()
{
    pw_core_events events {};
    events.version = PW_VERSION_CORE_EVENTS;
    events.error = &PipeWireScreenCapture::Stream::OnCoreError;
    return events;
}

pw_registry_events RegistryEvents()
{
    pw_registry_events events {};
    events.version = PW_VERSION_REGISTRY_EVENTS;
    events.global_remove = &PipeWireScreenCapture::Stream::OnGlobalRemoved;
    return events;
}

// Kept for the streams' lifetime: PipeWire holds on to the tables it is given.
const pw_stream_events kStreamEvents = StreamEventsOf<PipeWireScreenCapture::Stream>();
const pw_core_events kCoreEvents = CoreEvents();
const pw_registry_events kRegistryEvents = RegistryEvents();

// Set up under the loop's lock; false when any part fails.
bool Connect(PipeWireScreenCapture::Stream& s)
{
    pw_core* core = s.loop.Core();
    pw_core_add_listener(core, &s.coreListener, &kCoreEvents, &s);
    // The registry is needed only to see the node's global_remove.
    s.registry = pw_core_get_registry(core, PW_VERSION_REGISTRY, 0);
    if (!s.registry)
        return false;
    pw_registry_add_listener(s.registry, &s.registryListener, &kRegistryEvents, &s);
    s.stream = pw_stream_new(core, PipeWireScreenCapture::kNodeName,
        pw_properties_new(PW_KEY_NODE_NAME, PipeWireScreenCapture::kNodeName, PW_KEY_MEDIA_TYPE, "Video",
            PW_KEY_MEDIA_CATEGORY, "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    if (!s.stream)
        return false;
    pw_stream_add_listener(s.stream, &s.streamListener, &kStreamEvents, &s);
    uint8_t bytes[1024];
    spa_pod_builder b {};
    spa_pod_builder_init(&b, bytes, sizeof bytes);
    const spa_pod* formats = BuildFormats(b);
    // AUTOCONNECT links the stream to node s.node, and MAP_BUFFERS maps buffer memory before
    // OnProcess sees it.
    const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS);
    return pw_stream_connect(s.stream, PW_DIRECTION_INPUT, s.node, flags, &formats, 1) >= 0;
}

} // namespace

std::unique_ptr<PipeWireScreenCapture> PipeWireScreenCapture::Open(UniqueFd remote, uint32_t node, const GiveUp& giveUp)
{
    if (!remote.IsValid())
        return nullptr;
    auto s = std::make_unique<Stream>();
    s->node = node;
    // The unlock runs whether StartLocked or Connect failed, and any objects already made are
    // released with s.
    const bool connected = s->loop.StartLocked(remote.Get()) && Connect(*s);
    s->loop.Unlock();
    if (!connected)
        return nullptr;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFirstFrameTimeoutMs);
    // lock is declared after s, so on an early return it is released before the Stream and its
    // mutex are destroyed.
    std::unique_lock lock(s->lock);
    while (!s->fresh && !s->failed.load() && std::chrono::steady_clock::now() < deadline) {
        if (giveUp && giveUp())
            return nullptr;
        s->arrived.wait_for(lock, kWaitSlice);
    }
    // A failure reported even after the first frame still fails Open.
    if (!s->fresh || s->failed.load())
        return nullptr;
    lock.unlock();
    // The first frame stays in newest with fresh set, so the first Grab returns it.
    return std::unique_ptr<PipeWireScreenCapture>(new PipeWireScreenCapture(std::move(s)));
}

PipeWireScreenCapture::PipeWireScreenCapture(std::unique_ptr<Stream> stream) : m_stream(std::move(stream)) { }

PipeWireScreenCapture::~PipeWireScreenCapture() = default;

bool PipeWireScreenCapture::Grab(ScreenPixels& out)
{
    Stream& s = *m_stream;
    // Once failed, every Grab returns false.
    if (s.failed.load())
        return false;
    {
        std::lock_guard guard(s.lock);
        // Without a fresh frame, shown keeps the previous picture and Grab hands it out again.
        if (s.fresh) {
            std::swap(s.shown, s.newest);
            s.fresh = false;
        }
    }
    // The next frame that comes is converted for the next Grab.
    s.wanted.store(true);
    if (s.shown.pixels.empty())
        return false;
    // out points into shown and stays valid until a later Grab swaps it; rows are packed, so the
    // width is given again as the row length.
    out = { s.shown.pixels.data(), s.shown.width, s.shown.height, s.shown.width };
    return true;
}

} // namespace clavora
