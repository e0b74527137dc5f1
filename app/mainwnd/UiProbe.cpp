#include "mainwnd/UiProbe.h"

#include "lumoui/MWindow.h"
#include "mainwnd/UiSnapshot.h"
#include "platform/LocalSocket.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace clavora {

namespace {

constexpr lumo::UINT kDescribeMessage = lumo::WM_APP + 1;
// A busy window thread (a modal loop starting, a page being rebuilt) answers well within this.
constexpr auto kAnswerDeadline = std::chrono::seconds(5);
constexpr size_t kMaxRequest = 256;
constexpr auto kRequestDeadline = std::chrono::seconds(2);
// The serve thread waits for the window thread; more clients than this only queue up.
constexpr size_t kMaxClients = 4;

} // namespace

// The hidden window through which the serve thread reaches the window thread.
class UiProbe::Window final : public lumo::MWindow {
public:
    explicit Window(UiProbe& probe) : m_probe(probe) { }
    ~Window() override { DestroyWindow(); }
    const char* GetWindowClassName() const override { return "ClavoraUiProbe"; }
    lumo::LRESULT OnWindowMessage(lumo::UINT msg, lumo::WPARAM wParam, lumo::LPARAM lParam) override
    {
        if (msg != kDescribeMessage)
            return MWindow::OnWindowMessage(msg, wParam, lParam);
        m_probe.Describe();
        return 0;
    }

private:
    UiProbe& m_probe;
};

UiProbe::UiProbe(KeyboardDlg& dialog)
    : m_dialog(dialog)
{
}

UiProbe::~UiProbe() { Stop(); }

std::string UiProbe::DefaultPath()
{
    return RuntimeSocketPath("-ui.sock");
}

bool UiProbe::StartFromEnvironment()
{
    const char* value = std::getenv("CLAVORA_UI_PROBE");
    if (!value || !*value || std::strcmp(value, "0") == 0)
        return false;
    return Start(DefaultPath());
}

bool UiProbe::Start(const std::string& socketPath)
{
    Stop();
    m_window = std::make_unique<Window>(*this);
    if (!m_window->Create(nullptr, "", 0, 0, lumo::CRect(0, 0, 1, 1))) {
        m_window.reset();
        return false;
    }
    m_hwnd.store(m_window->GetSafeHwnd());
    {
        std::lock_guard lock(m_lock);
        m_stopping = false;
    }
    LineServer::Limits limits;
    limits.maxClients = kMaxClients;
    limits.maxLine = kMaxRequest;
    limits.idleDeadline = kRequestDeadline;
    limits.oneRequest = true;
    if (!m_server.Start(socketPath, limits, [this](const std::string& request) { return Answer(request); })) {
        Stop();
        return false;
    }
    return true;
}

void UiProbe::Stop()
{
    // The window goes first, so no description starts while the thread ends.
    m_hwnd.store(nullptr);
    m_window.reset();
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_answered.notify_all();
    m_server.Stop();
}

std::string UiProbe::Answer(const std::string& request)
{
    if (request != "dump")
        return "error: the probe knows only \"dump\"";
    const std::string description = RequestDescription();
    return description.empty() ? "error: the window thread did not answer" : description;
}

std::string UiProbe::RequestDescription()
{
    std::unique_lock lock(m_lock);
    const unsigned ticket = ++m_asked;
    lock.unlock();
    const lumo::HWND hwnd = m_hwnd.load();
    if (!hwnd || !lumo::PostMessageW(hwnd, kDescribeMessage, 0, 0))
        return {};
    lock.lock();
    const bool answered = m_answered.wait_for(lock, kAnswerDeadline, [&] { return m_stopping || m_answers >= ticket; });
    return answered && !m_stopping ? m_reply : std::string();
}

void UiProbe::Describe()
{
    std::string description = DescribeProgram(m_dialog);
    {
        std::lock_guard lock(m_lock);
        m_reply = std::move(description);
        m_answers = m_asked;
    }
    m_answered.notify_all();
}

} // namespace clavora
