#include "mainwnd/MusicBinding.h"

#include "device/DeviceWorker.h"
#include "device/LightTasks.h"
#include "mainwnd/KeyboardDlg.h"
#include "mainwnd/LightPage.h"
#include "mainwnd/MainWindowServices.h"

namespace clavora {

MusicBinding::MusicBinding(KeyboardDlg& dlg, MainWindowServices& services) : m_dlg(dlg), m_services(services) { }

MusicBinding::~MusicBinding() { Stop(); }

void MusicBinding::Start(DeviceWorker* worker)
{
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
    view.musicModeShown = (m_dlg.GetLightPage().GetShownFlags() & light::kMusic) != 0;
    view.keyboardPresent = m_dlg.IsInterfaceFound();
    view.deviceType = m_dlg.GetCurrentDeviceType();
    m_effect->Update(view);
}

void MusicBinding::PaintPicture()
{
    if (m_effect)
        m_dlg.GetLightPage().PaintKeyColours(m_effect->GetStreamingStep().TakePicture());
}

void MusicBinding::SetLayout()
{
    if (m_effect)
        m_effect->GetStreamingStep().SetLayout(m_dlg.GetModel());
}

void MusicBinding::OnLevel(std::optional<int> sample)
{
    const LightPage& page = m_dlg.GetLightPage();
    // No packet since the last pass reads as silence.
    SendMusicLevel(m_services.Hid(), page.GetMusicMode(), page.GetMusicColourIndex(), sample.value_or(0),
        page.GetLevelGain());
}

} // namespace clavora
