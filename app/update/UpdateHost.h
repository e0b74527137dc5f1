#pragma once

// What the update service works with besides the network: where versions and archives are
// published, the keyboard's firmware, and the window around it. Every call comes from the
// device worker; the window side hands its part over to the window thread.

#include <string>

namespace clavora {

enum class UpdateKind {
    Software, // the program itself; shown on the software update button
    Firmware, // the keyboard's firmware tool; shown on the firmware update button
};

// Taken from config.xml and the keyboard model's description when they are read.
struct UpdateSources {
    std::string softwareVersion; // this program's version
    std::string softwareUrl;     // base address of the software's "version" and archives
    std::string firmwareUrl;     // base address of the firmware's "version" and archives
    std::string firmwareFile;    // the firmware tool shipped in the program's firmware folder
};

class IFirmwareDevice {
public:
    virtual ~IFirmwareDevice() = default;
    // The keyboard's firmware value; false when it does not answer.
    virtual bool QueryFirmwareVersion(int& version) = 0;
    // Lets go of every keyboard interface, so another program can open them.
    virtual void CloseAll() = 0;
};

class IUpdateHost {
public:
    virtual ~IUpdateHost() = default;
    // The update button's mark: 1 = an update is available.
    virtual void SetUpgradeStatus(UpdateKind kind, int status) = 0;
    // A download's percentage on its button, and the button's own text back afterwards.
    virtual void ShowDownloadProgress(UpdateKind kind, int percent) = 0;
    virtual void EndDownloadProgress(UpdateKind kind) = 0;
    // A message box with one OK button; language text numbers.
    virtual void ShowUpdateMessage(int text, int title) = 0;
    virtual void QueueTask(int code) = 0;
    // Starts a program on its own (no shell); true when it runs.
    virtual bool StartProgram(const std::string& path) = 0;
    // Ends this program, as its own quit does, so a started installer can replace it.
    virtual void EndProgram() = 0;
};

} // namespace clavora
