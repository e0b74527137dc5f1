// Cost of reading a Wayland desktop's screen cast for the screen light: a 1920 × 1080 BGRx
// stream whose every frame is new, at 60 frames a second from a private PipeWire daemon, read
// the way the screen light samples it (one Grab every 33 ms), alone and with the screen light's
// change check and reduction. The producer runs in a child process, so the process time
// measured is ours alone. "CPU" over "Time" is the share of one core.

#include "lighting/screen/ScreenLight.h"
#include "platform/PipeWireScreenCapture.h"

#include "platform/PrivatePipeWire.h"
#include "platform/VideoProducer.h"

#include <benchmark/benchmark.h>
#include <spa/param/video/raw.h>

#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace clavora;
using namespace std::chrono_literals;

constexpr int kWidth = 1920, kHeight = 1080, kRate = 60;
constexpr auto kSamplePeriod = 33ms;

// A private daemon, a producer of desktop halves in a child process, and our capture of it.
class CastRig {
public:
    CastRig()
    {
        if (!m_daemon.IsRunning())
            return;
        // The producer's copies of 8 MB a frame are not ours to count.
        m_producer = fork();
        if (m_producer == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const uint8_t blue[4] { 0xFF, 0, 0, 0 }, green[4] { 0, 0xFF, 0, 0 };
            test::VideoProducer::Picture picture
                = test::HalvesPicture(SPA_VIDEO_FORMAT_BGRx, kWidth, kHeight, kWidth * 4, blue, green);
            picture.moving = true;
            test::VideoProducer video(m_daemon.Connect(), std::move(picture), kRate);
            pause();
            _exit(0);
        }
        std::thread link([this] {
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (std::chrono::steady_clock::now() < deadline
                && !m_daemon.Link(test::VideoProducer::kNodeName, PipeWireScreenCapture::kNodeName))
                std::this_thread::sleep_for(50ms);
        });
        // The node id matters only to a session manager; the link is made by name.
        m_capture = PipeWireScreenCapture::Open(m_daemon.Connect(), 0, nullptr);
        link.join();
    }
    ~CastRig()
    {
        m_capture.reset();
        if (m_producer > 0) {
            kill(m_producer, SIGKILL);
            waitpid(m_producer, nullptr, 0);
        }
    }

    // Null when the daemon or the stream could not be started.
    std::unique_ptr<PipeWireScreenCapture> m_capture;

private:
    test::PrivatePipeWire m_daemon;
    pid_t m_producer = -1;
};

// The capture alone: the frames taken and the newest converted for each grab.
void BM_ScreenCastGrab(benchmark::State& state)
{
    CastRig rig;
    if (!rig.m_capture) {
        state.SkipWithError("pipewire or the stream could not be started");
        return;
    }
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        next += kSamplePeriod;
        std::this_thread::sleep_until(next);
        ScreenPixels screen;
        benchmark::DoNotOptimize(rig.m_capture->Grab(screen));
    }
}
BENCHMARK(BM_ScreenCastGrab)->MeasureProcessCPUTime()->UseRealTime()->Iterations(150)->Unit(benchmark::kMillisecond);

// The screen light on the screen cast, as the program runs it: its thread samples at its own
// pace, checks the screen for changes and reduces it; the benchmark only waits.
void BM_ScreenLightOnScreenCast(benchmark::State& state)
{
    CastRig rig;
    if (!rig.m_capture) {
        state.SkipWithError("pipewire or the stream could not be started");
        return;
    }
    screen::ScreenLight light([&rig](const GiveUp&) { return CaptureOpening { std::move(rig.m_capture) }; });
    light.SetUp(18, 6);
    light.SetEnabled(true);
    for (auto _ : state)
        std::this_thread::sleep_for(kSamplePeriod);
    state.counters["samples"] = static_cast<double>(light.Samples());
}
BENCHMARK(BM_ScreenLightOnScreenCast)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(150)
    ->Unit(benchmark::kMillisecond);

} // namespace
