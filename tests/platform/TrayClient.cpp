/*
 * Acts as the tray host for tests. It opens its own bus connection to the given address and, with
 * blocking sd-bus calls on the calling thread, reads StatusNotifierItem properties of the named
 * service, calls its click methods and drives its dbusmenu through GetLayout, Event and
 * EventGroup. Failures come back as "<error>", false, an empty result or {-1}, so tests can
 * compare results directly. Watch adds a signal match whose callback sets m_signalled, and
 * WaitForSignal processes the connection until that flag is set or five seconds pass.
 */
#include "TrayClient.h"

#include "platform/DBusMenu.h"
#include "platform/StatusNotifierItem.h"

#include <chrono>
#include <cstdlib>

namespace clavora::test {

namespace {

// Frees the sd_bus_error on every return path, including when a failed call filled it.
struct BusErrorFree {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ~BusErrorFree() { sd_bus_error_free(&error); }
};

constexpr const char* kItemPath = StatusNotifierItem::kObjectPath;
constexpr const char* kItemInterface = StatusNotifierItem::kInterface;

// Returns the property reply already positioned on the value of the given type, ready for one
// read. It returns null when there is no bus or the call fails.
BusMessagePtr GetProperty(sd_bus* bus, const std::string& service, const char* property, const char* type)
{
    BusErrorFree error;
    sd_bus_message* reply = nullptr;
    if (!bus
        || sd_bus_get_property(bus, service.c_str(), kItemPath, kItemInterface, property, &error.error, &reply, type)
            < 0)
        return nullptr;
    return BusMessagePtr(reply);
}

// Reads one menu node (ia{sv}av) of a layout: its id, label and, for the root, the children.
void ReadNode(sd_bus_message* m, std::vector<std::pair<int, std::string>>& out, bool isRoot)
{
    // Reads the layout recursively. Children are appended before their parent, and the root itself
    // is left out, so a flat menu gives its entries in order.
    int id = 0;
    std::string label;
    sd_bus_message_enter_container(m, 'r', "ia{sv}av");
    sd_bus_message_read(m, "i", &id);
    sd_bus_message_enter_container(m, 'a', "{sv}");
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        sd_bus_message_read(m, "s", &key);
        const char* text = nullptr;
        // Only the "label" entry is kept; every other property is skipped.
        if (std::string(key) == "label" && sd_bus_message_read(m, "v", "s", &text) >= 0)
            label = text;
        else
            sd_bus_message_skip(m, "v");
        sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
    sd_bus_message_enter_container(m, 'a', "v");
    // Each child is a variant wrapping another (ia{sv}av) node.
    while (sd_bus_message_enter_container(m, 'v', "(ia{sv}av)") > 0) {
        ReadNode(m, out, false);
        sd_bus_message_exit_container(m);
    }
    sd_bus_message_exit_container(m);
    // Leaves the node's own struct, after its properties and children.
    sd_bus_message_exit_container(m);
    if (!isRoot)
        out.emplace_back(id, label);
}

} // namespace

// m_bus stays null when ConnectBus fails. Every method checks for that, and IsConnected reports
// it.
TrayClient::TrayClient(const std::string& address, std::string service)
    : m_bus(ConnectBus(address))
    , m_service(std::move(service))
{
}

// "<error>" marks failure apart from a real empty value, such as an IconName of "".
std::string TrayClient::ItemString(const char* property) const
{
    char* value = nullptr;
    BusErrorFree error;
    if (!m_bus
        || sd_bus_get_property_string(m_bus.get(), m_service.c_str(), kItemPath, kItemInterface, property, &error.error,
               &value)
            < 0)
        return "<error>";
    std::string out = value;
    // sd_bus_get_property_string hands back a malloc'ed copy, which is freed here.
    free(value);
    return out;
}

bool TrayClient::ItemIsMenu() const
{
    BusMessagePtr reply = GetProperty(m_bus.get(), m_service, "ItemIsMenu", "b");
    // True only when the read succeeds and the value is nonzero.
    int value = -1;
    return reply && sd_bus_message_read(reply.get(), "b", &value) >= 0 && value;
}

std::string TrayClient::MenuPath() const
{
    BusMessagePtr reply = GetProperty(m_bus.get(), m_service, "Menu", "o");
    const char* path = nullptr;
    // The path points into the reply, so it is copied into the returned string before the reply is
    // released.
    return reply && sd_bus_message_read(reply.get(), "o", &path) >= 0 ? path : "<error>";
}

std::string TrayClient::ToolTipTitle() const
{
    BusMessagePtr reply = GetProperty(m_bus.get(), m_service, "ToolTip", "(sa(iiay)ss)");
    const char* title = nullptr;
    // Skips the icon name and pixmap array that come before the title in the ToolTip struct.
    if (!reply || sd_bus_message_enter_container(reply.get(), 'r', "sa(iiay)ss") < 0
        || sd_bus_message_skip(reply.get(), "sa(iiay)") < 0 || sd_bus_message_read(reply.get(), "s", &title) < 0)
        return "<error>";
    return title;
}

std::vector<TrayPixmap> TrayClient::IconPixmaps() const
{
    std::vector<TrayPixmap> out;
    BusMessagePtr reply = GetProperty(m_bus.get(), m_service, "IconPixmap", "a(iiay)");
    // 0 from enter_container means an empty array, which gives an empty list.
    if (!reply || sd_bus_message_enter_container(reply.get(), 'a', "(iiay)") <= 0)
        return out;
    while (sd_bus_message_enter_container(reply.get(), 'r', "iiay") > 0) {
        TrayPixmap pixmap;
        const void* data = nullptr;
        size_t size = 0;
        if (sd_bus_message_read(reply.get(), "ii", &pixmap.width, &pixmap.height) < 0
            || sd_bus_message_read_array(reply.get(), 'y', &data, &size) < 0
            || sd_bus_message_exit_container(reply.get()) < 0)
            break;
        const auto* bytes = static_cast<const uint8_t*>(data);
        // data points into the reply, so the bytes are copied before the reply goes.
        pixmap.argb.assign(bytes, bytes + size);
        out.push_back(std::move(pixmap));
    }
    return out;
}

bool TrayClient::Click(const char* method, int x, int y) const
{
    BusErrorFree error;
    // The reply is not kept; the result only says whether the call succeeded.
    return m_bus
        && sd_bus_call_method(m_bus.get(), m_service.c_str(), kItemPath, kItemInterface, method, &error.error, nullptr,
               "ii", x, y)
        >= 0;
}

std::pair<unsigned, std::vector<std::pair<int, std::string>>> TrayClient::MenuLayout() const
{
    std::pair<unsigned, std::vector<std::pair<int, std::string>>> out { 0, {} };
    BusErrorFree error;
    sd_bus_message* raw = nullptr;
    // The arguments are parent id 0 (the root), depth -1 (all levels) and an empty property list
    // (all properties). On failure the revision stays 0 and the entries stay empty.
    if (!m_bus
        || sd_bus_call_method(m_bus.get(), m_service.c_str(), DBusMenu::kObjectPath, DBusMenu::kInterface, "GetLayout",
               &error.error, &raw, "iias", 0, -1, 0)
            < 0)
        return out;
    BusMessagePtr reply(raw);
    // The reply holds the revision first, then the root node.
    sd_bus_message_read(raw, "u", &out.first);
    ReadNode(raw, out.second, true);
    return out;
}

bool TrayClient::MenuEvent(int id, const char* eventId) const
{
    BusErrorFree error;
    // The event data is an empty-string variant with timestamp 0. An error reply, such as for an
    // unknown id, gives false.
    return m_bus
        && sd_bus_call_method(m_bus.get(), m_service.c_str(), DBusMenu::kObjectPath, DBusMenu::kInterface, "Event",
               &error.error, nullptr, "isvu", id, eventId, "s", "", 0u)
        >= 0;
}

std::vector<int> TrayClient::MenuClickGroup(const std::vector<int>& ids) const
{
    sd_bus_message* raw = nullptr;
    if (!m_bus
        || sd_bus_message_new_method_call(m_bus.get(), &raw, m_service.c_str(), DBusMenu::kObjectPath,
               DBusMenu::kInterface, "EventGroup")
            < 0)
        return { -1 };
    BusMessagePtr call(raw);
    // The message is built piece by piece because the number of entries varies. Every entry is a
    // "clicked" event.
    sd_bus_message_open_container(raw, 'a', "(isvu)");
    for (int id : ids)
        sd_bus_message_append(raw, "(isvu)", id, "clicked", "s", "", 0u);
    sd_bus_message_close_container(raw);
    BusErrorFree error;
    sd_bus_message* replyRaw = nullptr;
    if (sd_bus_call(m_bus.get(), raw, 0, &error.error, &replyRaw) < 0)
        return { -1 };
    BusMessagePtr reply(replyRaw);
    const void* data = nullptr;
    size_t size = 0;
    // size is in bytes, so the count of unknown ids is size divided by sizeof(int).
    sd_bus_message_read_array(replyRaw, 'i', &data, &size);
    const int* unknown = static_cast<const int*>(data);
    return std::vector<int>(unknown, unknown + size / sizeof(int));
}

void TrayClient::Watch(const char* path, const char* interface, const char* member)
{
    // The flag is cleared so that an earlier signal does not count.
    m_signalled = false;
    // A null slot makes the match last as long as the connection, so matches from earlier Watch
    // calls stay active and can also set the flag.
    if (m_bus)
        sd_bus_match_signal(m_bus.get(), nullptr, nullptr, path, interface, member, &TrayClient::OnSignal,
            this);
}

bool TrayClient::WaitForSignal()
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (m_bus && !m_signalled && std::chrono::steady_clock::now() < deadline) {
        // A positive result means a message was handled; 0 means nothing was pending, and then it
        // waits up to 100 ms (100'000 µs).
        int r = sd_bus_process(m_bus.get(), nullptr);
        if (r < 0)
            return false;
        if (r == 0)
            sd_bus_wait(m_bus.get(), 100'000);
    }
    return m_signalled;
}

int TrayClient::OnSignal(sd_bus_message*, void* userdata, sd_bus_error*)
{
    // Returning 0 lets other handlers of the same signal run as well.
    static_cast<TrayClient*>(userdata)->m_signalled = true;
    return 0;
}

} // namespace clavora::test
