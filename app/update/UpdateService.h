#pragma once

// UpdateService - the device tasks that check for, fetch and start updates of the program
// and of the keyboard's firmware tool, and start the firmware tool shipped with the program.
//
//   12 CheckSoftwareVersion   the server's software version; a newer one is fetched and
//                             started at once, and marks the software button when it cannot be
//   13 CheckFirmwareVersion   the server's firmware version against the keyboard's; a newer one
//                             marks the firmware button and queues task 15
//   14 StartSoftwareUpdate    fetch, check, unpack and start the software update, then end
//   15 StartFirmwareUpdate    the same for the firmware tool
//   16 StartLocalFirmwareTool the firmware tool in the program's firmware folder
//
// An update is <base address><name>-<version>.zip beside <name>-<version>.zip.sha256, the
// archive's hex SHA-256 digest. Nothing is unpacked from an archive that does not match its
// digest, and nothing is started from an archive that did not unpack whole; either way a
// message says so and the program keeps running. A check that cannot reach the server
// ends quietly.
//
// Threads: the tasks run on the device worker; SetSources and Cancel may come from any thread.

#include "device/DeviceTaskHooks.h"
#include "update/UpdateHost.h"
#include "update/ZipExtractor.h"

#include <mutex>
#include <string>

namespace clavora {

class IHttpClient;

// Language texts of the messages.
namespace update_text {
inline constexpr int kSoftwareTitle = 156;
inline constexpr int kFirmwareTitle = 157;
inline constexpr int kNoDigest = 920;
inline constexpr int kDigestMismatch = 921;
inline constexpr int kArchiveRefused = 922;
inline constexpr int kNotStarted = 923;
} // namespace update_text

struct UpdateServiceParts {
    IHttpClient& http;
    IFirmwareDevice& device;
    IUpdateHost& host;
    std::string dataFolder; // updates are fetched and unpacked into its "temp/"
    std::string appFolder;  // the shipped firmware tool is in its "firmware/"
};

class UpdateService final : public UpdateTaskHooks {
public:
    explicit UpdateService(const UpdateServiceParts& parts, const ExtractLimits& limits = {});

    void SetSources(const UpdateSources& sources);
    // Stops a transfer in progress after its current block; later ones do not start.
    void Cancel();

    void CheckSoftwareVersion() override;
    void CheckFirmwareVersion() override;
    void StartSoftwareUpdate() override;
    void StartFirmwareUpdate() override;
    bool StartLocalFirmwareTool() override;

    // The archive's address: the base address and the file name joined by one '/'.
    static std::string ArchiveUrl(const std::string& base, const std::string& archive);

private:
    UpdateSources Sources();
    // The version the text at `base` + "version" names; empty when there is none.
    std::string FetchVersion(const std::string& base);
    // Fetches, checks, unpacks and starts; true when the update runs (and this program ends).
    bool DownloadAndStart(UpdateKind kind, const std::string& base, const std::string& version);
    bool DownloadVerified(UpdateKind kind, const std::string& url, const std::string& path, int title);
    bool UnpackAndStart(const std::string& archivePath, const std::string& program, int title);

    IHttpClient& m_http;
    IFirmwareDevice& m_device;
    IUpdateHost& m_host;
    const std::string m_dataFolder;
    const std::string m_appFolder;
    const ExtractLimits m_limits;

    std::mutex m_sourcesLock;
    UpdateSources m_sources; // guarded by m_sourcesLock

    // Worker thread only.
    std::string m_remoteSoftware;
    std::string m_remoteFirmware;
};

} // namespace clavora
