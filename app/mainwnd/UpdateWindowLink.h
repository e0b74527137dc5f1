#pragma once

// UpdateWindowLink - the update service's window side. The service calls it on the device
// worker; everything that touches a control or shows a box is posted to the main window,
// which hands it to the settings page (SettingsPage::OnUpdateMessage).

#include "lumoui/Types.h"
#include "update/UpdateHost.h"

namespace clavora {

class MainWindowServices;
class TaskQueue;

class UpdateWindowLink final : public IUpdateHost {
public:
    UpdateWindowLink(lumo::HWND window, TaskQueue& tasks, MainWindowServices& services);

    void SetUpgradeStatus(UpdateKind kind, int status) override;
    void ShowDownloadProgress(UpdateKind kind, int percent) override;
    void EndDownloadProgress(UpdateKind kind) override;
    void ShowUpdateMessage(int text, int title) override;
    void QueueTask(int code) override;
    bool StartProgram(const std::string& path) override;
    void EndProgram() override;

private:
    const lumo::HWND m_window;
    TaskQueue& m_tasks;
    MainWindowServices& m_services;
};

} // namespace clavora
