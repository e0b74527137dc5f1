/*
 * Answers questions about an X server's top-level windows over one XCB connection. The constructor
 * connects, finds the requested screen's root and interns the atoms it needs; each query then
 * reads a root or window property through Read, and ReadWords narrows a 32-bit property to words.
 * Every read first checks the connection, so a failed connect or a lost server gives empty or zero
 * answers instead of errors.
 */
#include "platform/XcbWindows.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace clavora {

namespace {

// Reads are bounded in 32-bit units, as xcb_get_property counts them: 4096 words is up to 4096
// window ids, and 256 words is up to 1024 bytes of text. Longer values come back cut short.
constexpr std::uint32_t kMaxListWords = 4096;
constexpr std::uint32_t kMaxTextWords = 256;
constexpr std::uint8_t kFormat32 = 32;

// Old clients title their windows in Latin-1 (WM_NAME of type STRING).
std::string Latin1ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // A byte at or above 0x80 becomes two UTF-8 bytes. For example, 0xE9 gives 0xC3 (0xC0
            // | 3), then 0xA9 (0x80 | 0x29).
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string ProcessName(int pid)
{
    if (pid <= 0)
        return {};
    // A process that has ended leaves the file unopened, so getline fails and the name stays
    // empty.
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace

void XcbWindows::Disconnect::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

XcbWindows::XcbWindows(const std::string& display)
{
    int screenNumber = 0;
    // xcb_connect returns a connection object even when it fails, so success is read from
    // HasError. It also sets the screen number named by the display string.
    m_connection.reset(xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber));
    if (HasError())
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(Connection()));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    // A screen number beyond the server's screens drops the connection, so IsOpen is false for
    // every later call.
    if (screens.rem == 0) {
        m_connection.reset();
        return;
    }
    m_root = screens.data->root;

    static constexpr std::array kNames { "_NET_ACTIVE_WINDOW", "_NET_SUPPORTED", "_NET_CLIENT_LIST", "_NET_WM_PID",
        "_NET_WM_NAME", "UTF8_STRING" };
    std::array<Atom*, kNames.size()> atoms { &m_netActiveWindow, &m_netSupported, &m_netClientList, &m_netWmPid,
        &m_netWmName, &m_utf8String };
    std::array<xcb_intern_atom_cookie_t, kNames.size()> cookies {};
    // All six intern requests go out before any reply is awaited, so they cost one round trip.
    // With only_if_exists 0, the server creates any atom it lacks.
    for (size_t i = 0; i < kNames.size(); ++i)
        cookies[i] = xcb_intern_atom(Connection(), 0, static_cast<std::uint16_t>(std::strlen(kNames[i])), kNames[i]);
    for (size_t i = 0; i < kNames.size(); ++i) {
        // A failed intern leaves the atom 0, which Read treats as no property.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(Connection(), cookies[i], nullptr);
        *atoms[i] = reply ? reply->atom : 0;
        std::free(reply);
    }
}

XcbWindows::~XcbWindows() = default;

bool XcbWindows::IsOpen() const
{
    return !HasError();
}

bool XcbWindows::HasError() const
{
    return !m_connection || xcb_connection_has_error(m_connection.get()) != 0;
}

int XcbWindows::FileDescriptor() const
{
    return IsOpen() ? xcb_get_file_descriptor(Connection()) : -1;
}

bool XcbWindows::NamesActiveWindow()
{
    if (!IsOpen() || m_netActiveWindow == 0)
        return false;
    const std::vector<std::uint32_t> supported = ReadWords(m_root, m_netSupported, kMaxListWords);
    return std::find(supported.begin(), supported.end(), m_netActiveWindow) != supported.end();
}

void XcbWindows::WatchRootProperties()
{
    if (!IsOpen())
        return;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(Connection(), m_root, XCB_CW_EVENT_MASK, &mask);
    // The request is flushed so that PropertyNotify events start now; they arrive on
    // FileDescriptor.
    xcb_flush(Connection());
}

XcbWindows::Window XcbWindows::ActiveWindow()
{
    const std::vector<std::uint32_t> words = ReadWords(m_root, m_netActiveWindow, 1);
    return words.empty() ? 0 : words.front();
}

std::vector<XcbWindows::Window> XcbWindows::ClientWindows()
{
    return ReadWords(m_root, m_netClientList, kMaxListWords);
}

AppWindow XcbWindows::Describe(Window window)
{
    AppWindow app;
    if (window == 0)
        return app;
    // WM_CLASS holds two strings, each ended by a NUL: instance, then class.
    const std::string wmClass = Read(window, XCB_ATOM_WM_CLASS, kMaxTextWords).bytes;
    // For "foo\0Foo\0" this gives instance "foo" and class "Foo", because the c_str copy stops at
    // the second NUL. Without any NUL, the whole text is the instance.
    const size_t end = wmClass.find('\0');
    app.instance = wmClass.substr(0, end);
    if (end != std::string::npos)
        app.windowClass = std::string(wmClass.c_str() + end + 1);

    const std::vector<std::uint32_t> pid = ReadWords(window, m_netWmPid, 1);
    app.pid = pid.empty() ? 0 : static_cast<int>(pid.front());
    app.process = ProcessName(app.pid);

    const Property netName = Read(window, m_netWmName, kMaxTextWords);
    // _NET_WM_NAME is used only when it is non-empty and of type UTF8_STRING. Otherwise WM_NAME is
    // read, converted only when its type is STRING, and passed through unchanged for any other
    // type.
    if (!netName.bytes.empty() && netName.type == m_utf8String) {
        app.name = netName.bytes;
    } else {
        const Property name = Read(window, XCB_ATOM_WM_NAME, kMaxTextWords);
        app.name = name.type == XCB_ATOM_STRING ? Latin1ToUtf8(name.bytes) : name.bytes;
    }
    return app;
}

XcbWindows::Property XcbWindows::Read(Window window, Atom property, std::uint32_t maxWords)
{
    Property result;
    if (!IsOpen() || property == 0)
        return result;
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(Connection(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, maxWords);
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(Connection(), cookie, &error);
    // A window that went away meanwhile answers with an error: it says nothing.
    std::free(error);
    if (!reply)
        return result;
    result.type = reply->type;
    const int length = xcb_get_property_value_length(reply);
    if (length > 0)
        result.bytes.assign(static_cast<const char*>(xcb_get_property_value(reply)), static_cast<size_t>(length));
    result.format = reply->format;
    std::free(reply);
    return result;
}

std::vector<std::uint32_t> XcbWindows::ReadWords(Window window, Atom property, std::uint32_t maxWords)
{
    const Property value = Read(window, property, maxWords);
    // A value in any other format gives no words, and so does a missing property, whose format
    // stays 0.
    if (value.format != kFormat32)
        return {};
    std::vector<std::uint32_t> words(value.bytes.size() / sizeof(std::uint32_t));
    // memcpy is used because the string's bytes are not guaranteed to be aligned for uint32_t.
    if (!words.empty())
        std::memcpy(words.data(), value.bytes.data(), words.size() * sizeof(std::uint32_t));
    return words;
}

} // namespace clavora
