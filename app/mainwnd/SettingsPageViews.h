#pragma once

// What the settings page's rules need from its controls and from the window around them, as
// small interfaces. The main window binds them to the real controls and pages; tests bind
// them to recorders.

#include "update/UpdateHost.h"

#include <string>

namespace clavora {

class ISettingsView {
public:
    virtual ~ISettingsView() = default;
    virtual bool IsAutostartChecked() = 0;
    virtual void SetAutostartCheck(bool checked) = 0;
    // Selects the language entry with this LCID; false (and no change) when none has it.
    virtual bool SelectLanguage(int lcid) = 0;
    // The selected entry's LCID; 0 when none is selected.
    virtual int GetSelectedLanguage() = 0;
    // The update button's mark (1 = an update is available).
    virtual int GetUpgradeStatus(UpdateKind kind) = 0;
    virtual void SetUpgradeStatus(UpdateKind kind, int status) = 0;
    // Shows `text` on the update button in place of its title; empty shows the title again.
    virtual void SetUpdateButtonText(UpdateKind kind, const std::string& text) = 0;
};

class ISettingsHost {
public:
    virtual ~ISettingsHost() = default;
    // Message boxes; language text numbers. Ask has OK and Cancel and is true for OK.
    // ShowMessage has one OK button and is false when the box ended otherwise (the program
    // closes every box when a keyboard comes or goes).
    virtual bool Ask(int text, int title) = 0;
    virtual bool ShowMessage(int text, int title) = 0;
    virtual void QueueTask(int code) = 0;
    // Shows the wait box until the worker closes it.
    virtual void ShowWaitBox() = 0;
    // Every text on screen read again from the current language.
    virtual void RefreshTexts() = 0;
    // Reads the description of the model of the first configured connection again.
    virtual void ReloadDescription() = 0;
    virtual void ArmKeyFilter() = 0;
    // The light page's custom slot list back to its first entry.
    virtual void RestoreLightSlot() = 0;
    // The light page's colour editor with its default swatch checked.
    virtual void CheckDefaultLightSwatch() = 0;
};

} // namespace clavora
