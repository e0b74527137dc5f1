#include "FakePortal.h"

#include <chrono>
#include <cstring>

namespace clavora::test {

namespace {

constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr auto kPatience = std::chrono::seconds(5);

// (sa(us)) at the read position.
std::pair<std::string, std::vector<std::pair<unsigned, std::string>>> ReadFilter(sd_bus_message* m)
{
    std::pair<std::string, std::vector<std::pair<unsigned, std::string>>> filter;
    const char* name = nullptr;
    sd_bus_message_enter_container(m, 'r', "sa(us)");
    sd_bus_message_read(m, "s", &name);
    filter.first = name ? name : "";
    sd_bus_message_enter_container(m, 'a', "(us)");
    unsigned kind = 0;
    const char* pattern = nullptr;
    while (sd_bus_message_read(m, "(us)", &kind, &pattern) > 0)
        filter.second.emplace_back(kind, pattern ? pattern : "");
    sd_bus_message_exit_container(m);
    sd_bus_message_exit_container(m);
    return filter;
}

void ReadOptions(sd_bus_message* m, FakePortal::Call& call)
{
    sd_bus_message_enter_container(m, 'a', "{sv}");
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        sd_bus_message_read(m, "s", &key);
        const std::string name = key ? key : "";
        const char* text = nullptr;
        if (name == "handle_token" && sd_bus_message_read(m, "v", "s", &text) >= 0) {
            call.token = text;
        } else if (name == "current_name" && sd_bus_message_read(m, "v", "s", &text) >= 0) {
            call.currentName = text;
        } else if (name == "modal") {
            int modal = 0;
            sd_bus_message_read(m, "v", "b", &modal);
            call.modal = modal != 0;
        } else if (name == "filters") {
            sd_bus_message_enter_container(m, 'v', "a(sa(us))");
            sd_bus_message_enter_container(m, 'a', "(sa(us))");
            while (sd_bus_message_peek_type(m, nullptr, nullptr) > 0)
                call.filters.push_back(ReadFilter(m));
            sd_bus_message_exit_container(m);
            sd_bus_message_exit_container(m);
        } else if (name == "current_filter") {
            sd_bus_message_enter_container(m, 'v', "(sa(us))");
            call.currentFilter = ReadFilter(m).first;
            sd_bus_message_exit_container(m);
        } else if (name == "current_folder") {
            const void* bytes = nullptr;
            size_t size = 0;
            sd_bus_message_enter_container(m, 'v', "ay");
            sd_bus_message_read_array(m, 'y', &bytes, &size);
            sd_bus_message_exit_container(m);
            call.hasFolder = true;
            call.currentFolder.assign(static_cast<const char*>(bytes), size);
            if (!call.currentFolder.empty() && call.currentFolder.back() == '\0')
                call.currentFolder.pop_back();
        } else {
            sd_bus_message_skip(m, "v");
        }
        sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
}

} // namespace

const sd_bus_vtable FakePortal::kChooserVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("OpenFile", "ssa{sv}", "o", &FakePortal::OnChooserCall, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SaveFile", "ssa{sv}", "o", &FakePortal::OnChooserCall, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("version", "u", &FakePortal::GetVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END,
};

const sd_bus_vtable FakePortal::kRequestVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Close", "", "", &FakePortal::OnClose, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

FakePortal::FakePortal(const std::string& address, unsigned version)
    : m_version(version)
{
    BusPtr bus = ConnectBus(address);
    if (!bus || sd_bus_add_object_vtable(bus.get(), nullptr, kPath, kChooser, kChooserVtable, this) < 0
        || sd_bus_add_fallback_vtable(bus.get(), nullptr, "/org/freedesktop/portal/desktop/request", kRequest,
               kRequestVtable, nullptr, this)
            < 0
        || sd_bus_request_name(bus.get(), kService, 0) < 0)
        return;
    m_loop = std::make_unique<BusLoop>(std::move(bus));
    if (!m_loop->Start())
        m_loop.reset();
}

FakePortal::~FakePortal() = default;

void FakePortal::SetAnswer(Answer answer)
{
    std::lock_guard lock(m_lock);
    m_answer = std::move(answer);
}

std::vector<FakePortal::Call> FakePortal::Calls() const
{
    std::lock_guard lock(m_lock);
    return m_calls;
}

bool FakePortal::WaitForCall(size_t count)
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, kPatience, [&] { return m_calls.size() >= count; });
}

bool FakePortal::WaitForClose()
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, kPatience, [&] { return m_closed; });
}

int FakePortal::GetVersion(
    sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*)
{
    return sd_bus_message_append(reply, "u", static_cast<FakePortal*>(userdata)->m_version);
}

int FakePortal::OnChooserCall(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    auto& self = *static_cast<FakePortal*>(userdata);
    Call call;
    call.method = sd_bus_message_get_member(m);
    const char* parent = nullptr;
    const char* title = nullptr;
    sd_bus_message_read(m, "ss", &parent, &title);
    call.parent = parent ? parent : "";
    call.title = title ? title : "";
    ReadOptions(m, call);

    std::string sender = sd_bus_message_get_sender(m) + 1;
    for (char& c : sender) {
        if (c == '.')
            c = '_';
    }
    const std::string handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + call.token;
    Answer answer;
    {
        std::lock_guard lock(self.m_lock);
        self.m_calls.push_back(call);
        answer = self.m_answer;
    }
    self.m_changed.notify_all();
    const int r = sd_bus_reply_method_return(m, "o", handle.c_str());
    if (r < 0 || !answer.answers)
        return r;
    sd_bus* bus = sd_bus_message_get_bus(m);
    if (answer.uri.empty())
        return sd_bus_emit_signal(bus, handle.c_str(), kRequest, "Response", "ua{sv}", answer.response, 0);
    return sd_bus_emit_signal(bus, handle.c_str(), kRequest, "Response", "ua{sv}", answer.response, 2, "uris",
        "as", 1, answer.uri.c_str(), "choices", "a(ss)", 0);
}

int FakePortal::OnClose(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    auto& self = *static_cast<FakePortal*>(userdata);
    {
        std::lock_guard lock(self.m_lock);
        self.m_closed = true;
    }
    self.m_changed.notify_all();
    return sd_bus_reply_method_return(m, "");
}

} // namespace clavora::test
