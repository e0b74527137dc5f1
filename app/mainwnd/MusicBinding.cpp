/*
 * Runs the music effect for the main window on the window's state. Start creates the effect once,
 * gives its layout and hands its streaming step to the worker; Stop takes the step back before the
 * effect goes. Update passes the window, page and keyboard state to the effect. Levels arrive on
 * another thread through OnLevel, which sends them to the keyboard and posts at most one picture
 * repaint at a time.
 */
#include "mainwnd/MusicBinding.h"

#include "device/DeviceWorker.h"
#include "device/LightTasks.h"
#include "mainwnd/KeyboardDlg.h"
#include "mainwnd/LightPage.h"
#include "mainwnd/MainWindowServices.h"

namespace clavora {
namespace {

// At most one picture every 50 ms, so about 20 per second.
constexpr auto kPicturePeriod = std::chrono::milliseconds(50);

} // namespace

MusicBinding::MusicBinding(KeyboardDlg& dlg, MainWindowServices& services) : m_dlg(dlg), m_services(services) { }

MusicBinding::~MusicBinding() { Stop(); }

void MusicBinding::Start(DeviceWorker* worker)
{
    // A second Start does nothing while the effect exists.
    if (m_effect)
        return;
    m_effect = std::make_unique<music::MusicEffect>(
        [this] { return m_dlg.GetAudioCapturePeriod(); },
        [this](std::optional<int> sample) { OnLevel(sample); },
        [this] { m_dlg.NoticeMusicPicture(); });
    SetLayout();
    m_worker = worker;
    if (m_worker)
        m_worker->SetStreamingSource(&m_effect->GetStreamingStep());
    Update();
}

void MusicBinding::Stop()
{
    // The worker drops the step before the effect that owns it is destroyed, so it never streams
    // from a freed step.
    if (m_worker)
        m_worker->SetStreamingSource(nullptr);
    m_worker = nullptr;
    m_effect.reset();
}

void MusicBinding::Update()
{
    if (!m_effect)
        return;
    music::MusicView view;
    view.windowVisible = m_dlg.IsMainWindowVisible();
    view.lightPageShown = m_dlg.GetCurrentPage() == DeviceWorker::kLightPage;
    const int shown = m_dlg.GetLightPage().GetShownFlags();
    view.musicModeShown = (shown & light::kMusic) != 0;
    view.screenModeShown = (shown & light::kScreen) != 0;
    view.keyboardPresent = m_dlg.IsInterfaceFound();
    view.deviceType = m_dlg.GetCurrentDeviceType();
    // Read before Update, so the worker is woken only when streaming turns from inactive to
    // active.
    const bool streamed = m_effect->GetStreamingStep().IsEffectActive();
    m_effect->Update(view);
    m_dlg.GetLightPage().ShowScreenAvailability(m_effect->GetScreenLight().GetAvailability());
    // The idle worker sleeps until told that there are colours to stream.
    if (!streamed && m_effect->GetStreamingStep().IsEffectActive())
        m_dlg.Wake();
}

void MusicBinding::PaintPicture()
{
    if (!m_effect)
        return;
    // Drawing the picture costs far more than streaming a frame, so it follows the streamed
    // colours at a lower rate than the keyboard takes them; the newest frame is shown.
    const auto now = std::chrono::steady_clock::now();
    // A call 20 ms early sets a one-off timer for the rest of the wait; further calls meanwhile
    // set no second timer.
    if (now < m_nextPicture) {
        if (!m_pictureTimer) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_nextPicture - now);
            m_dlg.SetTimer(KeyboardDlg::kMusicPictureTimer, static_cast<lumo::UINT>(wait.count()));
            m_pictureTimer = true;
        }
        return;
    }
    if (m_pictureTimer)
        m_dlg.KillTimer(KeyboardDlg::kMusicPictureTimer);
    m_pictureTimer = false;
    m_nextPicture = now + kPicturePeriod;
    m_dlg.GetLightPage().PaintKeyColours(m_effect->GetStreamingStep().TakePicture());
}

void MusicBinding::PaintLevelPicture()
{
    // Cleared before painting, so a level arriving during the paint posts a new notice.
    m_levelPaintWaits.store(false);
    LightPage& page = m_dlg.GetLightPage();
    if (m_effect && (page.GetShownFlags() & light::kMusic))
        page.PaintAllKeys(light::kMusicLevelColour);
}

void MusicBinding::SetLayout()
{
    if (m_effect)
        m_effect->SetLayout(m_dlg.GetModel());
}

void MusicBinding::OnLevel(std::optional<int> sample)
{
    // Only the first level since the last paint posts a notice.
    if (!m_levelPaintWaits.exchange(true))
        m_dlg.NoticeMusicLevel();
    const LightPage& page = m_dlg.GetLightPage();
    // No packet since the last pass reads as silence.
    SendMusicLevel(m_services.Hid(), page.GetMusicMode(), page.GetMusicColourIndex(), sample.value_or(0),
        page.GetLevelGain());
}

} // namespace clavora
