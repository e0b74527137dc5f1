#include "device/DeviceWorker.h"

#include "device/DevicePresence.h"
#include "device/DeviceTaskHost.h"
#include "device/KeyWriteTasks.h"
#include "device/KeyboardHid.h"
#include "device/MacroPlayQueue.h"
#include "device/MacroPlayer.h"
#include "device/ProtocolFamily.h"
#include "device/ResetTask.h"
#include "device/TaskCodes.h"
#include "device/TaskQueue.h"
#include "store/DataStore.h"

namespace clavora {

namespace {

// Tasks that show the wait box while they run; the worker closes it afterwards.
bool ShowsWaitBox(int code)
{
    return code == task::kWriteKeys || code == task::kWriteLight || code == task::kWriteKeyColours
        || code == task::kFactoryReset;
}

bool NeedsKeyboard(int code)
{
    switch (code) {
    case task::kUsePickedModel:
    case task::kApplyProfile:
    case task::kRestoreKeyboard:
    case task::kWriteKeys:
    case task::kWriteLight:
    case task::kWriteKeyColours:
    case task::kFactoryReset:
    case task::kFirmwareVersion:
    case task::kSoftwareUpdate:
    case task::kFirmwareUpdate:
    case task::kLocalFirmwareTool:
        return true;
    default:
        return false;
    }
}

} // namespace

DeviceWorker::DeviceWorker(const DeviceWorkerParts& parts)
    : m_tasks(parts.tasks)
    , m_macros(parts.macros)
    , m_hid(parts.hid)
    , m_store(parts.store)
    , m_presence(parts.presence)
    , m_presenceHid(parts.presenceHid)
    , m_host(parts.host)
    , m_player(parts.player)
    , m_updates(&m_noUpdates)
{
}

void DeviceWorker::QueueTask(int code)
{
    m_tasks.Append(code);
}

void DeviceWorker::SetUpdateHooks(UpdateTaskHooks* hooks)
{
    m_updates.store(hooks ? hooks : &m_noUpdates);
}

void DeviceWorker::SetStreamingSource(IStreamingSource* source)
{
    m_streaming.store(source);
}

void DeviceWorker::RunCycle(const KeepRunning& keepRunning)
{
    if (const std::optional<int> code = m_tasks.PeekFirst()) {
        if (!RunTask(*code))
            return;
    } else {
        StreamingStep();
    }
    if (const std::optional<int> macro = m_macros.TakeFirst())
        m_player.PlayMacro(*macro, keepRunning);
}

bool DeviceWorker::RequestLightWrite(bool newMode)
{
    if (newMode)
        m_lightModeApplied.store(false);
    // While the mode is still to be selected, the first waiting task does that alone.
    const int waiting = m_lightTasksWaiting.load();
    const bool carried = newMode ? waiting > 0 : waiting > (m_lightModeApplied.load() ? 0 : 1);
    if (carried)
        return false;
    ++m_lightTasksWaiting;
    m_tasks.Append(task::kWriteLight);
    return true;
}

bool DeviceWorker::RunTask(int code)
{
    // A task meant for the model the window is still loading waits its turn, and macros go on
    // meanwhile.
    if (NeedsKeyboard(code) && KeyboardConnected() && !ModelReady())
        return true;
    // From here on a change needs a task of its own: this one may have read the settings.
    if (code == task::kWriteLight) {
        int waiting = m_lightTasksWaiting.load();
        while (waiting > 0 && !m_lightTasksWaiting.compare_exchange_weak(waiting, waiting - 1)) { }
    }
    // The code stays at the front while its task runs.
    if (RunTaskWithoutKeyboard(code) || !NeedsKeyboard(code)) {
        m_tasks.RemoveFirst();
        return true;
    }
    if (!KeyboardConnected()) {
        // Dropped, not deferred: a keyboard that comes back gets task 5 from its connection check.
        m_tasks.RemoveFirst();
        return false;
    }
    m_host.EnableMainWindow(false);
    RunKeyboardTask(code);
    if (ShowsWaitBox(code)) {
        m_host.CloseWaitBox();
        m_hid.Pause(kWaitBoxSettleMs);
    }
    m_host.EnableMainWindow(true);
    m_tasks.RemoveFirst();
    return true;
}

bool DeviceWorker::RunTaskWithoutKeyboard(int code)
{
    switch (code) {
    case task::kFirstConnection:
        if (!m_firstConnectionDone) {
            m_firstConnectionDone = true;
            RescanAndCheck();
            m_host.StartAudioCapture();
        }
        return true;
    case task::kRescanArrival:
    case task::kRescanRemoval:
        RescanAndCheck();
        return true;
    case task::kSoftwareVersion:
        m_updates.load()->CheckSoftwareVersion();
        return true;
    default:
        return false;
    }
}

void DeviceWorker::RunKeyboardTask(int code)
{
    const DeviceTaskContext context = m_host.GetTaskContext();
    const ProtocolFamily family = FamilyOf(context.deviceType);
    UpdateTaskHooks& updates = *m_updates.load();
    switch (code) {
    case task::kUsePickedModel:
        UsePickedModel(context);
        break;
    case task::kApplyProfile:
        ApplyProfile(context);
        break;
    case task::kRestoreKeyboard:
        RestoreKeyboard(context);
        break;
    case task::kWriteKeys:
        if (family == ProtocolFamily::Report)
            WriteKeysReportProtocol(m_hid, m_store, context, m_keySlots);
        else if (family == ProtocolFamily::Feature)
            WriteKeysFeatureProtocol(m_hid, m_store, context);
        break;
    case task::kWriteLight:
        WriteLight(m_hid, m_store, context, m_presence.GetConnectionMode(), m_lightModeApplied);
        break;
    case task::kWriteKeyColours:
        WriteKeyColours(m_hid, m_store, context);
        break;
    case task::kFactoryReset:
        FactoryReset(context);
        break;
    case task::kFirmwareVersion:
        updates.CheckFirmwareVersion();
        break;
    case task::kSoftwareUpdate:
        updates.StartSoftwareUpdate();
        break;
    case task::kFirmwareUpdate:
        updates.StartFirmwareUpdate();
        break;
    case task::kLocalFirmwareTool:
        if (updates.StartLocalFirmwareTool()) {
            m_hid.Pause(kToolRetryMs);
            RescanAndCheck();
        }
        break;
    default:
        break;
    }
}

void DeviceWorker::RescanAndCheck()
{
    m_presence.Rescan(m_presenceHid, m_host);
    const PresencePage page = m_presence.CheckConnection(m_presenceHid);
    if (page == PresencePage::Connected)
        RequestModel(m_presence.GetDeviceType());
    m_host.ApplyPresencePage(page, m_presence.GetConnectionMode());
    if (page == PresencePage::Connected)
        QueueRestoreWhenReturned();
}

void DeviceWorker::UsePickedModel(const DeviceTaskContext& context)
{
    const int picked = context.pickedDeviceType;
    if (picked == 0 || picked == m_presence.GetDeviceType())
        return;
    const int connectionMode = m_presence.UseModel(m_presenceHid, picked);
    RequestModel(picked);
    m_host.ApplyPresencePage(PresencePage::Connected, connectionMode);
    // As after a connection check: the pages follow the model's own store.
    m_tasks.Append(task::kFirmwareVersion);
    m_tasks.Append(task::kApplyProfile);
    QueueRestoreWhenReturned();
}

void DeviceWorker::RequestModel(int deviceType)
{
    m_modelWanted = deviceType;
    m_host.SelectModel(deviceType);
}

bool DeviceWorker::ModelReady()
{
    if (m_modelWanted == 0)
        return true;
    if (m_host.GetTaskContext().deviceType != m_modelWanted)
        return false;
    m_modelWanted = 0;
    return true;
}

void DeviceWorker::QueueRestoreWhenReturned()
{
    if (m_presence.KeyboardReturned())
        m_tasks.Append(task::kRestoreKeyboard);
}

void DeviceWorker::RestoreKeyboard(const DeviceTaskContext& context)
{
    // Queued rather than written here, so each write keeps its own task and its own rules.
    const ProtocolFamily family = FamilyOf(context.deviceType);
    if (family == ProtocolFamily::None)
        return;
    m_tasks.Append(task::kWriteKeys);
    if (!(context.menuFlags & kMenuLightPage))
        return;
    RequestLightWrite(true);
    // A report-protocol keyboard takes the mode number and its parameters in two writes.
    if (family == ProtocolFamily::Report)
        RequestLightWrite(false);
    // Without stored custom colours there is nothing of the user's to give back.
    std::vector<KeyLight> colours;
    if (m_store.ListKeyLights(kCustomKeyLightSet, colours) > 0)
        m_tasks.Append(task::kWriteKeyColours);
}

void DeviceWorker::ApplyProfile(const DeviceTaskContext& context)
{
    // Sends nothing to the keyboard: assignments are carried out by the key filter.
    if (context.menuFlags & kMenuMacroPage)
        m_host.ReloadMacroPage();
    if (context.menuFlags & kMenuKeyPage) {
        m_host.ReloadProfileList();
        m_host.ArmKeyFilter();
    }
    if (context.menuFlags & kMenuLightPage)
        m_host.ReloadLightPage();
}

void DeviceWorker::FactoryReset(const DeviceTaskContext& context)
{
    ResetKeyboardDevice(m_hid, context.deviceType, m_presence.GetConnectionMode());
    m_host.ReloadMacroPage();
    m_host.ReloadProfileList();
    m_host.ReloadLightPage();
}

bool DeviceWorker::IsIdle()
{
    return m_tasks.IsEmpty() && m_macros.Size() == 0 && !StreamingDue();
}

bool DeviceWorker::StreamingDue()
{
    IStreamingSource* source = m_streaming.load();
    // Only report-protocol keyboards below device type 200 take live colour frames.
    return source && KeyboardConnected() && m_host.IsMainWindowVisible()
        && m_host.GetCurrentPage() == kLightPage && m_host.GetDeviceType() < kStreamingTypeLimit
        && source->IsEffectActive();
}

void DeviceWorker::StreamingStep()
{
    if (!StreamingDue())
        return;
    // The model may have changed since the check; a frame goes out only with a streaming
    // model's LED map.
    const DeviceTaskContext context = m_host.GetTaskContext();
    if (context.deviceType >= kStreamingTypeLimit)
        return;
    m_streamer.SendFrame(m_hid, context.lightIndexMap, m_streaming.load()->PaintFrame(),
        m_presence.GetConnectionMode());
}

bool DeviceWorker::KeyboardConnected() const
{
    return m_presence.InterfaceFound() && m_presence.ModelConnected();
}

} // namespace clavora
