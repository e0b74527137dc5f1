#include "startup/Startup.h"

#include "lumoui/Manager.h"
#include "mainwnd/KeyboardDlg.h"
#include "mainwnd/SystemServices.h"
#include "mainwnd/UiProbe.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "startup/Language.h"

namespace clavora {

namespace {

// Runs the main window until its modal run ends through the toolkit. The program's own exits
// (close button, tray menu, quit message) end the process inside it.
int RunMainWindow(SingleInstance& instance)
{
    SystemServices services;
    KeyboardDlg dialog(services, &instance);
    // Whole-program tests read the windows through this; it stays off unless asked for.
    UiProbe probe(dialog);
    probe.StartFromEnvironment();
    dialog.DoModal();
    // Every thread stops before the window's object goes, while what they use still exists.
    dialog.Shutdown();
    return 1;
}

} // namespace

int RunApplication(int, char**)
{
    // The device name first: the lock, the settings file and the data folder carry it.
    if (const std::string name = ReadDeviceName(GetAppFolder() + "config.xml"); !name.empty())
        lumo::Manager::SetDeviceName(name);

    // A second start hands over to the first and ends quietly.
    SingleInstance instance(lumo::Manager::GetDeviceName());
    if (instance.Acquire() == SingleInstance::Role::Secondary)
        return 0;

    // The language chosen last; a first start takes the desktop's and remembers it.
    int language = ReadLanguageSetting();
    if (language == 0) {
        language = LanguageFromLocale();
        WriteLanguageSetting(language);
    }
    if (IsShippedLanguage(language))
        SetCurrentLanguage(language);

    // The store puts its files here; a failure shows when the store opens.
    CreateDataFolder("db");

    return RunMainWindow(instance);
}

} // namespace clavora
