#include "lighting/music/MusicEffect.h"

namespace clavora::music {
namespace {

constexpr int kFeatureFamilyFirst = 200;
constexpr int kFeatureFamilyEnd = 300;

bool Watched(const MusicView& view)
{
    return view.windowVisible && view.lightPageShown && view.musicModeShown && view.keyboardPresent;
}

} // namespace

MusicEffect::MusicEffect(std::function<int()> levelPeriodMs, LevelLoop::OnLevel onLevel, std::function<void()> onPicture)
    : m_step(m_visualizer, std::move(onPicture)),
      m_frames(std::make_unique<VisualizerThread>(m_visualizer)),
      m_levels(std::make_unique<LevelLoop>(std::move(levelPeriodMs), std::move(onLevel)))
{
}

MusicEffect::~MusicEffect()
{
    m_step.SetActive(false);
    m_levels.reset();
    m_frames.reset();
}

bool MusicEffect::VisualizerWanted(const MusicView& view)
{
    return Watched(view) && view.deviceType < kFeatureFamilyFirst;
}

bool MusicEffect::LevelWanted(const MusicView& view)
{
    return Watched(view) && view.deviceType >= kFeatureFamilyFirst && view.deviceType < kFeatureFamilyEnd;
}

void MusicEffect::Update(const MusicView& view)
{
    const bool frames = VisualizerWanted(view);
    if (frames != m_frames->IsActive())
        m_frames->SetActive(frames);
    m_step.SetActive(frames);
    m_levels->SetActive(LevelWanted(view));
}

} // namespace clavora::music
