/*
 * Runs the update tasks. It reads the published version text and compares it with the program's or
 * the keyboard's version. For an update it fetches the archive's digest, downloads the archive
 * into the data folder's temp/, checks the file against the digest, unpacks it there and starts
 * the program of the same name before ending this one. Sources are copied out under m_sourcesLock
 * for each task. The versions found by the checks are kept for the Start tasks, so a Start task
 * that runs before its check has no version and does nothing. A missing digest, a mismatch, a
 * refused archive or a program that does not start is shown as a message; an unreadable version, a
 * cancel or a failed download ends without one.
 */
#include "update/UpdateService.h"

#include "device/TaskCodes.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "update/FileDigest.h"
#include "update/IHttpClient.h"
#include "update/VersionText.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace clavora {

namespace {

// The title is the language text number used for every message box of that kind.
struct Names {
    const char* prefix; // archive "<prefix><version>.zip", program "<prefix><version>"
    int title;
};

Names NamesOf(UpdateKind kind)
{
    return kind == UpdateKind::Software ? Names { "Keyboard-Software-", update_text::kSoftwareTitle }
                                        : Names { "Quillon-", update_text::kFirmwareTitle };
}

constexpr const char* kArchiveSuffix = ".zip";
constexpr const char* kDigestSuffix = ".sha256";
constexpr const char* kVersionFile = "version";
constexpr const char* kTempFolder = "temp/";
constexpr const char* kFirmwareFolder = "firmware/";
// The shipped description names Windows programs; here they carry no extension.
constexpr std::string_view kWindowsProgramSuffix = ".exe";

bool IsRegularFile(const std::string& path, struct stat& st)
{
    // lstat looks at a link itself, so a symbolic link is never a regular file here, and st keeps
    // the mode for the caller.
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The tool's file name as the description gives it, without a Windows extension; empty when
// it is not a plain file name.
std::string ToolName(std::string file)
{
    // The test is strictly longer, so a name that is only ".exe" keeps it; "Flash.EXE" is compared
    // as ".exe" after lowering and becomes "Flash".
    if (file.size() > kWindowsProgramSuffix.size()) {
        std::string suffix = file.substr(file.size() - kWindowsProgramSuffix.size());
        for (char& c : suffix)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (suffix == kWindowsProgramSuffix)
            file.resize(file.size() - kWindowsProgramSuffix.size());
    }
    // A dot name or a name with a '/' would point outside the firmware folder once joined to it,
    // so it yields an empty name, which StartLocalFirmwareTool refuses.
    if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos)
        return {};
    return file;
}

} // namespace

UpdateService::UpdateService(const UpdateServiceParts& parts, const ExtractLimits& limits)
    : m_http(parts.http)
    , m_device(parts.device)
    , m_host(parts.host)
    , m_dataFolder(parts.dataFolder)
    , m_appFolder(parts.appFolder)
    , m_limits(limits)
{
}

void UpdateService::SetSources(const UpdateSources& sources)
{
    std::lock_guard lock(m_sourcesLock);
    m_sources = sources;
}

// Returns a copy taken under the lock, so a task keeps one consistent set even if SetSources runs
// meanwhile.
UpdateSources UpdateService::Sources()
{
    std::lock_guard lock(m_sourcesLock);
    return m_sources;
}

void UpdateService::Cancel()
{
    m_http.Cancel();
}

std::string UpdateService::ArchiveUrl(const std::string& base, const std::string& archive)
{
    // A base of "updates" or "updates/" both give "updates/a.zip".
    return !base.empty() && base.back() == '/' ? base + archive : base + "/" + archive;
}

std::string UpdateService::FetchVersion(const std::string& base)
{
    if (base.empty())
        return {};
    std::string text;
    if (m_http.GetText(base + kVersionFile, text) != HttpResult::Complete)
        return {};
    return PublishedVersion(text).value_or(std::string());
}

void UpdateService::CheckSoftwareVersion()
{
    const UpdateSources sources = Sources();
    const std::string remote = FetchVersion(sources.softwareUrl);
    if (remote.empty())
        return;
    // Kept even when it is not newer, so a later StartSoftwareUpdate uses the version found here.
    m_remoteSoftware = remote;
    if (!IsOlderVersion(sources.softwareVersion, remote))
        return;
    // Offered again on the button when it cannot be done now.
    if (!DownloadAndStart(UpdateKind::Software, sources.softwareUrl, remote))
        m_host.SetUpgradeStatus(UpdateKind::Software, 1);
}

void UpdateService::CheckFirmwareVersion()
{
    const std::string remote = FetchVersion(Sources().firmwareUrl);
    if (remote.empty())
        return;
    m_remoteFirmware = remote;
    int value = -1;
    // A keyboard that does not answer, or a negative value, leaves the button as it is.
    if (!m_device.QueryFirmwareVersion(value) || value < 0)
        return;
    // The keyboard's 0x0105 counts as 105 and is compared with the published text read as one
    // decimal number.
    if (FirmwareVersionNumber(value) < DecimalToInt(remote)) {
        m_host.SetUpgradeStatus(UpdateKind::Firmware, 1);
        m_host.QueueTask(task::kFirmwareUpdate);
    }
}

void UpdateService::StartSoftwareUpdate()
{
    // Until a check has stored a version, m_remoteSoftware is empty, PublishedVersion refuses it
    // and nothing happens.
    DownloadAndStart(UpdateKind::Software, Sources().softwareUrl, m_remoteSoftware);
}

void UpdateService::StartFirmwareUpdate()
{
    DownloadAndStart(UpdateKind::Firmware, Sources().firmwareUrl, m_remoteFirmware);
}

bool UpdateService::StartLocalFirmwareTool()
{
    const std::string name = ToolName(Sources().firmwareFile);
    const std::string path = m_appFolder + kFirmwareFolder + name;
    struct stat st {};
    if (name.empty() || !IsRegularFile(path, st))
        return false;
    // The tool talks to the keyboard itself.
    m_device.CloseAll();
    // A started tool ends this program and the call reports false; true comes back only when the
    // tool could not be started.
    if (m_host.StartProgram(path)) {
        m_host.EndProgram();
        return false;
    }
    return true;
}

bool UpdateService::DownloadAndStart(UpdateKind kind, const std::string& base, const std::string& version)
{
    // Without a version from the server there is nothing to fetch.
    if (base.empty() || !PublishedVersion(version))
        return false;
    // For version "1.2", the software archive is temp/Keyboard-Software-1.2.zip under the data
    // folder, and the program started afterwards is temp/Keyboard-Software-1.2.
    const Names names = NamesOf(kind);
    const std::string program = names.prefix + version;
    const std::string archive = program + kArchiveSuffix;
    const std::string temp = m_dataFolder + kTempFolder;
    CreateFolderTree(temp);
    const std::string path = temp + archive;
    // The digest's address is the archive's address plus ".sha256".
    if (!DownloadVerified(kind, ArchiveUrl(base, archive), path, names.title))
        return false;
    return UnpackAndStart(path, temp + program, names.title);
}

bool UpdateService::DownloadVerified(UpdateKind kind, const std::string& url, const std::string& path, int title)
{
    std::string published;
    const HttpResult digestResult = m_http.GetText(url + kDigestSuffix, published);
    // A cancel ends quietly; any other failure to get a digest counts as no digest and is shown.
    if (digestResult == HttpResult::Cancelled)
        return false;
    const std::optional<std::string> digest
        = digestResult == HttpResult::Complete ? PublishedDigest(published) : std::nullopt;
    if (!digest) {
        m_host.ShowUpdateMessage(update_text::kNoDigest, title);
        return false;
    }
    const HttpResult result
        = m_http.Download(url, path, [this, kind](int percent) { m_host.ShowDownloadProgress(kind, percent); });
    // Called whatever the result, so the button gets its text back after a failed or cancelled
    // download too.
    m_host.EndDownloadProgress(kind);
    if (result != HttpResult::Complete) {
        unlink(path.c_str());
        return false;
    }
    // The file is removed before anything reads it, so a mismatching archive is never unpacked.
    if (Sha256OfFile(path) != digest) {
        unlink(path.c_str());
        m_host.ShowUpdateMessage(update_text::kDigestMismatch, title);
        return false;
    }
    return true;
}

bool UpdateService::UnpackAndStart(const std::string& archivePath, const std::string& program, int title)
{
    // This is the archive's own folder with its trailing '/', so the archive is unpacked beside
    // itself.
    const std::string folder = archivePath.substr(0, archivePath.rfind('/') + 1);
    const ExtractResult extracted = ExtractArchive(archivePath, folder, m_limits);
    unlink(archivePath.c_str());
    if (extracted != ExtractResult::Ok) {
        m_host.ShowUpdateMessage(update_text::kArchiveRefused, title);
        return false;
    }
    // Archives made elsewhere carry no execute permission; the named program is meant to run.
    struct stat st {};
    // Only the owner's execute bit is added; every other bit of the unpacked mode stays.
    if (!IsRegularFile(program, st) || chmod(program.c_str(), (st.st_mode & 07777) | S_IXUSR) != 0
        || !m_host.StartProgram(program)) {
        m_host.ShowUpdateMessage(update_text::kNotStarted, title);
        return false;
    }
    // Reached only once the program runs, so this program ends only for a started update.
    m_host.EndProgram();
    return true;
}

} // namespace clavora
