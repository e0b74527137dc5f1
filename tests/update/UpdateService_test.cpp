// The update tasks against a server of the test's making: which version starts an update,
// what is fetched, checked, unpacked and started, and what the user is told when an archive
// cannot be trusted.

#include "ZipBuilder.h"

#include "device/TaskCodes.h"
#include "support/TempDir.h"
#include "update/FileDigest.h"
#include "update/IHttpClient.h"
#include "update/UpdateService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>

namespace clavora::test {

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The software base ends in '/' and the firmware base does not, so the tests can check that
// archive addresses get exactly one slash between base and file name.
constexpr const char* kSoftwareUrl = "http://updates.test/software/";
constexpr const char* kFirmwareUrl = "http://updates.test/firmware";

// Serves only the URLs present in `bodies`; any other address fails. Every call, hit or miss, is
// appended to `requests`, so tests can check the order of fetches and that a fetch did not happen
// at all.
class FakeHttp final : public IHttpClient {
public:
    HttpResult GetText(const std::string& url, std::string& text) override
    {
        requests.push_back(url);
        const auto found = bodies.find(url);
        if (found == bodies.end())
            return HttpResult::Failed;
        text = found->second;
        return HttpResult::Complete;
    }
    HttpResult Download(const std::string& url, const std::string& path, const Progress& progress) override
    {
        requests.push_back(url);
        // Progress 0 is reported before the lookup, so a missing URL still shows a 0 and then
        // fails, while 100 comes only after the body was written to `path`.
        progress(0);
        const auto found = bodies.find(url);
        if (found == bodies.end())
            return HttpResult::Failed;
        std::ofstream(path, std::ios::binary) << found->second;
        progress(100);
        return HttpResult::Complete;
    }
    void Cancel() override { }

    std::map<std::string, std::string> bodies;
    std::vector<std::string> requests;
};

class FakeFirmware final : public IFirmwareDevice {
public:
    // The version is handed back even when `answers` is false; the case where the keyboard does
    // not answer checks that the service ignores it then.
    bool QueryFirmwareVersion(int& version) override
    {
        version = value;
        return answers;
    }
    void CloseAll() override { ++closed; }

    // The raw value the keyboard reports; the firmware test expects the service to read 0x0105 as
    // decimal 105.
    int value = 0x0105;
    bool answers = true;
    // Counts CloseAll calls, so the shipped-tool test can see whether the keyboard was let go
    // before a tool started.
    int closed = 0;
};

// Turns each host callback into one string in `calls`, so whole sequences can be compared with
// ElementsAre.
class HostRecorder final : public IUpdateHost {
public:
    void SetUpgradeStatus(UpdateKind kind, int status) override { Note("Status", kind, status); }
    void ShowDownloadProgress(UpdateKind kind, int percent) override { Note("Progress", kind, percent); }
    void EndDownloadProgress(UpdateKind kind) override { calls.push_back(std::string("EndProgress ") + Name(kind)); }
    void ShowUpdateMessage(int text, int title) override
    {
        calls.push_back("Message " + std::to_string(text) + " " + std::to_string(title));
    }
    void QueueTask(int code) override { calls.push_back("Queue " + std::to_string(code)); }
    bool StartProgram(const std::string& path) override
    {
        struct stat st {};
        // A plain "Start path" entry also proves the service left a regular file with the
        // owner-execute bit; otherwise " (not runnable)" is appended. The return value is `starts`
        // either way.
        const bool runnable = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR) != 0;
        calls.push_back("Start " + path + (runnable ? "" : " (not runnable)"));
        return starts;
    }
    void EndProgram() override { calls.push_back("End"); }

    bool starts = true;
    std::vector<std::string> calls;

private:
    static const char* Name(UpdateKind kind) { return kind == UpdateKind::Software ? "software" : "firmware"; }
    void Note(const char* what, UpdateKind kind, int value)
    {
        calls.push_back(std::string(what) + " " + Name(kind) + " " + std::to_string(value));
    }
};

// Every path below `folder`, relative.
std::vector<std::string> Tree(const fs::path& folder)
{
    std::vector<std::string> paths;
    // A folder that was never created gives an empty list instead of an iterator error. The sort
    // makes the list independent of directory iteration order.
    if (fs::exists(folder)) {
        for (const auto& item : fs::recursive_directory_iterator(folder))
            paths.push_back(fs::relative(item.path(), folder).string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

class UpdateServiceTest : public ::testing::Test {
protected:
    // The local version is 1.0.0, so a published version must compare newer than that to start an
    // update.
    UpdateServiceTest() { service.SetSources({ "1.0.0", kSoftwareUrl, kFirmwareUrl, "Quillon-105.exe" }); }

    // Publishes `version` and its archive; the digest is the archive's unless given.
    void Publish(const std::string& base, const std::string& name, const std::string& version,
        const std::vector<ZipEntry>& entries, std::optional<std::string> digest = std::nullopt)
    {
        const std::string url = base + (base.back() == '/' ? "" : "/") + name + "-" + version + ".zip";
        // The version file ends in a newline, so the service has to trim it; the version address
        // is plain concatenation, with no slash added.
        http.bodies[base + "version"] = version + "\n";
        http.bodies[url] = ZipBytes(entries);
        // The default digest is "hash  file-name\n": the archive is written to disk and hashed
        // with Sha256OfFile. Passing "" publishes an empty digest, and any other text publishes a
        // digest that does not match.
        if (!digest) {
            const std::string path = m_dir.Write("published.zip", http.bodies[url]);
            digest = *Sha256OfFile(path) + "  " + name + "-" + version + ".zip\n";
            fs::remove(path);
        }
        http.bodies[url + ".sha256"] = *digest;
    }
    // The folder the service unpacks into: data/temp under the data folder passed at construction.
    // With no name it is the folder itself.
    std::string Temp(const std::string& name = {}) const { return m_dir.File("data/temp/" + name); }

    TempDir m_dir;
    FakeHttp http;
    FakeFirmware firmware;
    HostRecorder host;
    // Members are built in declaration order, so m_dir, http, firmware and host exist before
    // `service` takes them; declaring `service` earlier would hand it objects not yet constructed.
    UpdateService service { { http, firmware, host, m_dir.File("data/"), m_dir.File("app/") } };
};

// The program entry has mode 0100644, with no execute bit; the first test checks that it is still
// started as runnable.
const std::vector<ZipEntry> kSoftwareArchive { { "Keyboard-Software-1.0.10", "#!/bin/sh\n", 0100644 },
    { "lib/readme.txt", "hello" } };

TEST_F(UpdateServiceTest, NewerSoftwareIsFetchedCheckedUnpackedAndStarted)
{
    Publish(kSoftwareUrl, "Keyboard-Software", "1.0.10", kSoftwareArchive);
    // This one call runs the whole chain: the version is read, then the digest is fetched before
    // the archive, then the archive is unpacked and its program started.
    service.CheckSoftwareVersion();
    EXPECT_THAT(http.requests,
        ElementsAre(std::string(kSoftwareUrl) + "version", std::string(kSoftwareUrl) + "Keyboard-Software-1.0.10.zip.sha256",
            std::string(kSoftwareUrl) + "Keyboard-Software-1.0.10.zip"));
    // The program from the archive can run although the archive did not say so.
    EXPECT_THAT(host.calls,
        ElementsAre("Progress software 0", "Progress software 100", "EndProgress software",
            "Start " + Temp("Keyboard-Software-1.0.10"), "End"));
    // Only the unpacked entries remain in temp; the downloaded zip itself is not listed.
    EXPECT_THAT(Tree(Temp()), ElementsAre("Keyboard-Software-1.0.10", "lib", "lib/readme.txt"))
        << "the archive is gone once unpacked";
}

TEST_F(UpdateServiceTest, VersionsThatStartNoUpdate)
{
    service.StartSoftwareUpdate(); // no version known yet: nothing to fetch
    EXPECT_THAT(http.requests, IsEmpty());
    for (const char* version : { "1.0.0", "1.0", "0.9.9", "1.0.0.0", "1.2.3.4.5.6", "../../x", "" }) {
        // Assignment keeps the same object the service holds, while clearing both bodies and
        // requests.
        http = FakeHttp();
        http.bodies[std::string(kSoftwareUrl) + "version"] = version;
        service.CheckSoftwareVersion();
        EXPECT_EQ(http.requests.size(), 1u) << version;
    }
    // No server at all: nothing happens and nothing is said.
    http = FakeHttp();
    // With no bodies at all the version request fails; the host gets no calls, so an unreachable
    // server shows no message.
    service.CheckSoftwareVersion();
    EXPECT_EQ(http.requests.size(), 1u);
    EXPECT_THAT(host.calls, IsEmpty());
}

TEST_F(UpdateServiceTest, UntrustedArchivesStartNothingAndSaySo)
{
    const std::vector<std::string> downloaded { "Progress software 0", "Progress software 100", "EndProgress software" };
    // Every case that fetched the archive starts with the three download calls; `then` puts them
    // in front of the case's own calls.
    const auto then = [&](std::vector<std::string> calls) {
        calls.insert(calls.begin(), downloaded.begin(), downloaded.end());
        return calls;
    };
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        // An empty string publishes an empty digest, 64 'a's publish a well-formed hash that does
        // not match, and nullopt publishes the archive's real digest.
        std::optional<std::string> digest;
        std::vector<std::string> calls;
        std::vector<std::string> left; // in the update folder afterwards
    } cases[] = {
        { "no digest published", kSoftwareArchive, "", { "Message 920 156", "Status software 1" }, {} },
        { "digest mismatch", kSoftwareArchive, std::string(64, 'a'), then({ "Message 921 156", "Status software 1" }),
            {} },
        { "archive refused", { { "Keyboard-Software-1.0.10", "#!/bin/sh\n" }, { "../escape", "x" } }, std::nullopt,
            then({ "Message 922 156", "Status software 1" }), {} },
        { "program missing", { { "setup.sh", "#!/bin/sh\n" } }, std::nullopt,
            then({ "Message 923 156", "Status software 1" }), { "setup.sh" } },
    };
    for (const Case& c : cases) {
        // Temp is emptied so each case's leftovers are its own. Only "program missing" leaves a
        // file: its archive unpacked, but it held no entry named for the version.
        fs::remove_all(Temp());
        host.calls.clear();
        http.requests.clear();
        Publish(kSoftwareUrl, "Keyboard-Software", "1.0.10", c.entries, c.digest);
        service.CheckSoftwareVersion();
        EXPECT_EQ(host.calls, c.calls) << c.what;
        EXPECT_EQ(Tree(Temp()), c.left) << c.what;
        // An entry named "../escape" unpacked into data/temp would land here, so its absence shows
        // the refused entry wrote nothing outside the update folder.
        EXPECT_FALSE(fs::exists(m_dir.File("data/escape"))) << c.what;
        // Without a digest the archive is not even fetched.
        EXPECT_EQ(http.requests.size(), c.calls.size() == 2 ? 2u : 3u) << c.what;
    }
}

// A remote 106 against the keyboard's 105 sets firmware status 1 and queues task 15. Equal or
// lower versions, a keyboard that does not answer, and unreadable remote text all leave the host
// untouched.
TEST_F(UpdateServiceTest, FirmwareCheckComparesTheKeyboardsValueReadAsDecimal)
{
    struct Case {
        const char* remote;
        int value;
        bool answers;
        std::vector<std::string> calls;
    } cases[] = {
        { "106", 0x0105, true, { "Status firmware 1", "Queue 15" } },
        { "105", 0x0105, true, {} },
        { "104", 0x0105, true, {} },
        { "106", 0x0105, false, {} }, // the keyboard did not answer
        { "x", 0x0105, true, {} },
    };
    for (const Case& c : cases) {
        host.calls.clear();
        http.bodies[std::string(kFirmwareUrl) + "version"] = c.remote;
        firmware.value = c.value;
        firmware.answers = c.answers;
        service.CheckFirmwareVersion();
        EXPECT_EQ(host.calls, c.calls) << c.remote;
    }
}

TEST_F(UpdateServiceTest, FirmwareToolIsFetchedFromTheModelsAddress)
{
    Publish(kFirmwareUrl, "Quillon", "106", { { "Quillon-106", "#!/bin/sh\n", 0100755 } });
    http.bodies[std::string(kFirmwareUrl) + "version"] = "106";
    // The check records remote version 106, which StartFirmwareUpdate uses to name the archive.
    // The calls are cleared so that only the update's own calls remain.
    service.CheckFirmwareVersion();
    host.calls.clear();
    service.StartFirmwareUpdate();
    // One '/' between the model's address and the archive.
    EXPECT_EQ(http.requests.back(), std::string(kFirmwareUrl) + "/Quillon-106.zip");
    // IsSupersetOf is used because the download's progress calls also appear.
    EXPECT_THAT(host.calls, testing::IsSupersetOf({ "Start " + Temp("Quillon-106"), std::string("End") }));
}

TEST_F(UpdateServiceTest, ShippedFirmwareTool)
{
    // Missing: nothing is let go and nothing started.
    EXPECT_FALSE(service.StartLocalFirmwareTool());
    EXPECT_EQ(firmware.closed, 0);
    EXPECT_THAT(host.calls, IsEmpty());

    const std::string tool = m_dir.Write("app/firmware/Quillon-105", "#!/bin/sh\n");
    // Without the execute bit the recorder would log the start as not runnable.
    chmod(tool.c_str(), 0755);
    EXPECT_FALSE(service.StartLocalFirmwareTool());
    // The keyboard is let go once before the tool starts, and End follows the start.
    EXPECT_EQ(firmware.closed, 1);
    EXPECT_THAT(host.calls, ElementsAre("Start " + tool, "End"));

    // It would not start: the keyboard must be opened again.
    host.starts = false;
    host.calls.clear();
    // After a failed start CloseAll has still been called, but End is not.
    EXPECT_TRUE(service.StartLocalFirmwareTool());
    EXPECT_EQ(firmware.closed, 2);
    EXPECT_THAT(host.calls, ElementsAre("Start " + tool));
}

TEST(UpdateServiceUrls, ArchiveAddressesJoinWithOneSlash)
{
    // Either form of base gets exactly one '/' before the file name.
    EXPECT_EQ(UpdateService::ArchiveUrl("http://h/software/", "a.zip"), "http://h/software/a.zip");
    EXPECT_EQ(UpdateService::ArchiveUrl("http://h/firmware", "a.zip"), "http://h/firmware/a.zip");
}

} // namespace

} // namespace clavora::test
