#include "lighting/music/MusicEffect.h"

#include "description/KeyboardModel.h"

namespace clavora::music {
namespace {

constexpr int kFeatureFamilyFirst = 200;
constexpr int kFeatureFamilyEnd = 300;

bool Watched(const MusicView& view)
{
    return view.windowVisible && view.lightPageShown && view.keyboardPresent;
}

} // namespace

MusicEffect::MusicEffect(std::function<int()> levelPeriodMs, LevelLoop::OnLevel onLevel, std::function<void()> onPicture,
    screen::ScreenLight::OpenCapture openScreen)
    : m_step(m_visualizer, std::move(onPicture)), m_screen(std::move(openScreen)),
      m_frames(std::make_unique<VisualizerThread>(m_visualizer)),
      m_levels(std::make_unique<LevelLoop>(std::move(levelPeriodMs), std::move(onLevel)))
{
}

MusicEffect::~MusicEffect()
{
    m_step.SetActive(false);
    m_screen.SetEnabled(false);
    m_levels.reset();
    m_frames.reset();
}

bool MusicEffect::VisualizerWanted(const MusicView& view)
{
    return Watched(view) && view.musicModeShown && view.deviceType < kFeatureFamilyFirst;
}

bool MusicEffect::LevelWanted(const MusicView& view)
{
    return Watched(view) && view.musicModeShown && view.deviceType >= kFeatureFamilyFirst
        && view.deviceType < kFeatureFamilyEnd;
}

bool MusicEffect::ScreenWanted(const MusicView& view)
{
    return Watched(view) && view.screenModeShown && view.deviceType < kFeatureFamilyFirst;
}

void MusicEffect::Update(const MusicView& view)
{
    const bool frames = VisualizerWanted(view);
    if (frames != m_frames->IsActive())
        m_frames->SetActive(frames);
    const bool screen = ScreenWanted(view);
    m_screen.SetEnabled(screen);
    m_step.SetScreenSource(screen ? &m_screen.Grid() : nullptr);
    m_step.SetActive(frames || screen);
    m_levels->SetActive(LevelWanted(view));
}

void MusicEffect::SetLayout(const KeyboardModel& model)
{
    m_step.SetLayout(model);
    m_screen.SetUp(model.columnCount, model.rowCount);
}

} // namespace clavora::music
