#include "mainwnd/UpdateWindowLink.h"

#include "device/TaskQueue.h"
#include "lumoui/WindowApi.h"
#include "mainwnd/ControlIds.h"
#include "mainwnd/MainWindowServices.h"
#include "mainwnd/PrivateMessages.h"

namespace clavora {

UpdateWindowLink::UpdateWindowLink(lumo::HWND window, TaskQueue& tasks, MainWindowServices& services)
    : m_window(window)
    , m_tasks(tasks)
    , m_services(services)
{
}

void UpdateWindowLink::SetUpgradeStatus(UpdateKind kind, int status)
{
    lumo::PostMessageW(m_window, msg::kUpdateStatus, static_cast<lumo::WPARAM>(kind), status);
}

void UpdateWindowLink::ShowDownloadProgress(UpdateKind kind, int percent)
{
    lumo::PostMessageW(m_window, msg::kDownloadProgress, static_cast<lumo::WPARAM>(kind), percent);
}

void UpdateWindowLink::EndDownloadProgress(UpdateKind kind)
{
    lumo::PostMessageW(m_window, msg::kDownloadProgress, static_cast<lumo::WPARAM>(kind), msg::kDownloadEnded);
}

void UpdateWindowLink::ShowUpdateMessage(int text, int title)
{
    lumo::PostMessageW(m_window, msg::kUpdateMessage, static_cast<lumo::WPARAM>(text), title);
}

void UpdateWindowLink::QueueTask(int code)
{
    m_tasks.Append(code);
}

bool UpdateWindowLink::StartProgram(const std::string& path)
{
    return m_services.StartProgram(path);
}

void UpdateWindowLink::EndProgram()
{
    // The program's own quit: the keyboard and the tray are let go before the process ends.
    lumo::PostMessageW(m_window, msg::kQuit, 0, msg::kQuitParam);
}

} // namespace clavora
