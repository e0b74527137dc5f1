#include "mainwnd/FileChooser.h"

#include "lumoui/WindowApi.h"
#include "mainwnd/FileChooserDlg.h"
#include "platform/PortalFileChooser.h"

#include <atomic>
#include <filesystem>
#include <thread>

namespace clavora {

FileChooser::FileChooser(std::string busAddress)
    : m_busAddress(std::move(busAddress))
{
}

FileChoice FileChooser::Choose(lumo::HWND owner, FileChooserRequest request)
{
    if (request.folder.empty())
        request.folder = m_lastFolder;
    FileChoice choice;
    if (!ChooseWithPortal(owner, request, choice)) {
        FileChooserDlg dialog(request);
        choice = dialog.Run(owner);
    }
    if (choice.IsChosen())
        m_lastFolder = std::filesystem::path(choice.path).parent_path().string();
    return choice;
}

bool FileChooser::ChooseWithPortal(lumo::HWND owner, const FileChooserRequest& request, FileChoice& choice)
{
    PortalFileChooser portal(m_busAddress);
    std::atomic<bool> done { false };
    PortalFileChooser::Outcome outcome = PortalFileChooser::Outcome::NoPortal;
    // The portal is waited for on a thread of its own, which wakes this loop when it is done.
    std::thread waiter([&] {
        outcome = portal.Run(request, std::string(), choice);
        done.store(true);
        lumo::PostMessageW(owner, lumo::WM_NULL, 0, 0);
    });
    if (lumo::IsWindow(owner)) {
        // Modal like a dialog of our own: the owner takes no input meanwhile, but keeps painting
        // and the program's other messages keep flowing.
        const bool wasEnabled = !lumo::EnableWindow(owner, false);
        bool quit = false;
        int exitCode = 0;
        while (!done.load()) {
            lumo::MSG msg;
            if (!lumo::GetMessageW(&msg)) {
                quit = true;
                exitCode = static_cast<int>(msg.wParam);
                portal.Cancel();
                break;
            }
            lumo::TranslateMessage(&msg);
            lumo::DispatchMessageW(&msg);
        }
        waiter.join();
        if (wasEnabled)
            lumo::EnableWindow(owner, true);
        if (quit) {
            // The program is ending: no chooser of ours either.
            lumo::PostQuitMessage(exitCode);
            return true;
        }
    } else {
        waiter.join();
    }
    return outcome != PortalFileChooser::Outcome::NoPortal;
}

} // namespace clavora
