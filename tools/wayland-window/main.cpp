// clavora-wayland-window <app_id> <title>: maps a small window on the compositor of
// WAYLAND_DISPLAY, prints "mapped" once the compositor has shown it, and stays until the
// compositor goes away or asks it to close. Standing in for another application in tests.

#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Side of the square window in pixels.
constexpr int kSize = 64;

// Shared by every listener through its data pointer. Global fills the three bound objects,
// SurfaceConfigure sets configured, and ToplevelClose sets closed.
struct Window {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_surface* surface = nullptr;
    wl_buffer* buffer = nullptr;
    bool configured = false;
    bool closed = false;
};

// Binds version 1 of each interface the window needs and ignores all others.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t)
{
    auto& window = *static_cast<Window*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        window.compositor
            = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        window.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        window.wmBase
            = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}

void GlobalRemove(void*, wl_registry*, std::uint32_t) { }

// Answers the compositor's liveness ping with the same serial.
void Ping(void*, xdg_wm_base* wmBase, std::uint32_t serial)
{
    xdg_wm_base_pong(wmBase, serial);
}

// The configure must be acknowledged before a buffer may be attached. main waits on configured for
// that.
void SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial)
{
    xdg_surface_ack_configure(surface, serial);
    static_cast<Window*>(data)->configured = true;
}

// Suggested sizes are ignored; the buffer stays kSize square.
void ToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) { }

void ToplevelClose(void* data, xdg_toplevel*)
{
    static_cast<Window*>(data)->closed = true;
}

void ToplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) { }

void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) { }

// Each listener fills its event slots in protocol order.
constexpr wl_registry_listener kRegistry { Global, GlobalRemove };
constexpr xdg_wm_base_listener kWmBase { Ping };
constexpr xdg_surface_listener kSurface { SurfaceConfigure };
constexpr xdg_toplevel_listener kToplevel { ToplevelConfigure, ToplevelClose, ToplevelBounds,
    ToplevelCapabilities };

// One grey shared-memory buffer: a window is shown only once it has content.
wl_buffer* GreyBuffer(wl_shm* shm)
{
    // 64 px at 4 bytes each gives a stride of 256 and 16384 bytes in all.
    const int stride = kSize * 4;
    const int bytes = stride * kSize;
    // An anonymous file holds the pixels so its descriptor can be shared with the compositor.
    const int fd = memfd_create("clavora-wayland-window", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, bytes) != 0)
        return nullptr;
    void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    // Every byte is 0x80, so each XRGB8888 pixel is mid grey; the X byte is ignored.
    std::memset(pixels, 0x80, bytes);
    // The compositor maps the file itself, so this mapping is no longer needed once filled.
    munmap(pixels, bytes);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, bytes);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, kSize, kSize, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer stays usable after its pool is destroyed.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <app_id> <title>\n", argv[0]);
        return 2;
    }
    // A null name connects to the compositor named by WAYLAND_DISPLAY.
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::perror("no Wayland compositor");
        return 1;
    }
    Window window;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &window);
    // The roundtrip makes the registry announce every global before the check below.
    wl_display_roundtrip(display);
    if (!window.compositor || !window.shm || !window.wmBase) {
        std::fprintf(stderr, "the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
        return 1;
    }
    xdg_wm_base_add_listener(window.wmBase, &kWmBase, &window);
    window.surface = wl_compositor_create_surface(window.compositor);
    xdg_surface* surface = xdg_wm_base_get_xdg_surface(window.wmBase, window.surface);
    xdg_surface_add_listener(surface, &kSurface, &window);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
    xdg_toplevel_add_listener(toplevel, &kToplevel, &window);
    xdg_toplevel_set_app_id(toplevel, argv[1]);
    xdg_toplevel_set_title(toplevel, argv[2]);
    // A commit with no buffer asks for the first configure, which must come before content is
    // attached.
    wl_surface_commit(window.surface);
    while (!window.configured && wl_display_dispatch(display) >= 0) { }
    window.buffer = GreyBuffer(window.shm);
    if (!window.buffer)
        return 1;
    wl_surface_attach(window.surface, window.buffer, 0, 0);
    wl_surface_commit(window.surface);
    // Waits until the compositor has processed the attach and commit before reporting.
    wl_display_roundtrip(display);
    std::printf("mapped\n");
    std::fflush(stdout);
    // Runs until the compositor asks to close or dispatching fails, as when the compositor goes
    // away.
    while (!window.closed && wl_display_dispatch(display) >= 0) { }
    wl_display_disconnect(display);
    return 0;
}
