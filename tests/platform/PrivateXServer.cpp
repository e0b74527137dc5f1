/*
 * Starts Xvfb with -displayfd, so the server picks a free display and writes its number into a
 * pipe. It then connects with xcb and keeps the first screen's root window. AddWindow,
 * AnnounceActiveWindow and Activate play the window manager's part by setting properties on new
 * windows and on the root. Each of them flushes, so other clients see the change. The destructor
 * disconnects, then terminates and reaps Xvfb.
 */
#include "platform/PrivateXServer.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace clavora::test {

namespace {

constexpr int kStartTimeoutMs = 20000;

// Xvfb writes the display number it chose to this pipe once it takes connections.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    pollfd pfd { fd, POLLIN, 0 };
    while (::poll(&pfd, 1, kStartTimeoutMs) > 0) {
        char c = 0;
        if (::read(fd, &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    return number;
}

} // namespace

PrivateXServer::PrivateXServer()
{
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    m_server = ::fork();
    if (m_server == 0) {
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // When fork failed nothing is read and the number stays empty.
    const std::string number = m_server > 0 ? ReadDisplayNumber(fds[0]) : std::string();
    ::close(fds[0]);
    // An empty number (for instance when exec of Xvfb failed and the pipe closed) leaves IsRunning
    // false. A forked child is still killed and reaped by the destructor.
    if (number.empty())
        return;
    m_display = ":" + number;
    xcb_connection_t* connection = xcb_connect(m_display.c_str(), nullptr);
    // xcb_connect returns a connection object even on error, and it must still be released with
    // xcb_disconnect.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

PrivateXServer::~PrivateXServer()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    if (m_server > 0) {
        ::kill(m_server, SIGTERM);
        ::waitpid(m_server, nullptr, 0);
    }
}

// Interns the atom, creating it if absent; each call is a round trip to the server. Returns 0 when
// no reply comes.
std::uint32_t PrivateXServer::Atom(const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const std::uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

// With format 32, the length passed is a count of 32-bit words, not bytes.
void PrivateXServer::SetWords(Window window, std::uint32_t property, std::uint32_t type,
    const std::vector<std::uint32_t>& words)
{
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, type, 32,
        static_cast<std::uint32_t>(words.size()), words.data());
}

PrivateXServer::Window PrivateXServer::AddWindow(const std::string& instance, const std::string& windowClass,
    const std::string& title, int pid)
{
    const Window window = xcb_generate_id(m_connection);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 100, 100, 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    // WM_CLASS holds two NUL-terminated strings: "term" and "Term" give "term\0Term\0", 10 bytes.
    const std::string wmClass = instance + '\0' + windowClass + '\0';
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
        static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 8,
        static_cast<std::uint32_t>(title.size()), title.data());
    SetWords(window, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, { static_cast<std::uint32_t>(pid) });
    xcb_map_window(m_connection, window);
    m_clients.push_back(window);
    // The whole list is replaced each time, in the order the windows were created.
    SetWords(m_root, Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, m_clients);
    xcb_flush(m_connection);
    return window;
}

void PrivateXServer::AnnounceActiveWindow()
{
    // Replaces _NET_SUPPORTED with exactly these two atoms.
    SetWords(m_root, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, { Atom("_NET_CLIENT_LIST"), Atom("_NET_ACTIVE_WINDOW") });
    xcb_flush(m_connection);
}

void PrivateXServer::Activate(Window window)
{
    SetWords(m_root, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, { window });
    xcb_flush(m_connection);
}

} // namespace clavora::test
