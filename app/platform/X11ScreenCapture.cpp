#include "platform/X11ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace clavora {
namespace {

constexpr int kBitsPerPixel = 32;

// Shared memory works only with a server on this machine; attaching it to a remote one fails
// with an X error, which Xlib's default handler answers by ending the program.
bool IsLocalDisplay(const char* name)
{
    return name && (std::strncmp(name, ":", 1) == 0 || std::strncmp(name, "unix:", 5) == 0);
}

} // namespace

struct X11ScreenCapture::Session {
    Display* display = nullptr;
    Window root = 0;
    XImage* image = nullptr;
    XShmSegmentInfo segment {};
    bool attached = false;

    ~Session()
    {
        DropImage();
        if (display)
            XCloseDisplay(display);
    }

    void DropImage()
    {
        if (attached) {
            XShmDetach(display, &segment);
            XSync(display, False);
            attached = false;
        }
        if (segment.shmaddr && segment.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(segment.shmaddr);
        segment = {};
        if (image) {
            image->data = nullptr; // the segment, already let go
            XDestroyImage(image);
            image = nullptr;
        }
    }

    // An image of the root window's size, attached to a fresh segment.
    bool MakeImage(int width, int height)
    {
        DropImage();
        const int screen = DefaultScreen(display);
        image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
            nullptr, &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!image || image->bits_per_pixel != kBitsPerPixel)
            return false;
        segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
        if (segment.shmid < 0)
            return false;
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        // Marked for removal at once: the segment goes with the last detach, even after a crash.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (segment.shmaddr == reinterpret_cast<char*>(-1))
            return false;
        segment.readOnly = False;
        attached = XShmAttach(display, &segment) != 0;
        XSync(display, False);
        return attached;
    }
};

std::unique_ptr<X11ScreenCapture> X11ScreenCapture::Open()
{
    if (!IsLocalDisplay(XDisplayName(nullptr)))
        return nullptr;
    auto session = std::make_unique<Session>();
    session->display = XOpenDisplay(nullptr);
    if (!session->display || !XShmQueryExtension(session->display))
        return nullptr;
    session->root = DefaultRootWindow(session->display);
    // Size changes of the screen come as events, so a grab needs no round trip to ask.
    XSelectInput(session->display, session->root, StructureNotifyMask);
    XWindowAttributes root {};
    if (!XGetWindowAttributes(session->display, session->root, &root) || !session->MakeImage(root.width, root.height))
        return nullptr;
    return std::unique_ptr<X11ScreenCapture>(new X11ScreenCapture(std::move(session)));
}

X11ScreenCapture::X11ScreenCapture(std::unique_ptr<Session> session) : m_session(std::move(session)) { }

X11ScreenCapture::~X11ScreenCapture() = default;

bool X11ScreenCapture::Grab(ScreenPixels& out)
{
    Session& s = *m_session;
    int width = s.image ? s.image->width : 0, height = s.image ? s.image->height : 0;
    while (XPending(s.display) > 0) {
        XEvent event;
        XNextEvent(s.display, &event);
        if (event.type == ConfigureNotify && event.xconfigure.window == s.root) {
            width = event.xconfigure.width;
            height = event.xconfigure.height;
        }
    }
    // The screen was resized (a monitor added, the mode changed): a new image of the new size.
    if ((!s.image || width != s.image->width || height != s.image->height) && !s.MakeImage(width, height))
        return false;
    if (!XShmGetImage(s.display, s.root, s.image, 0, 0, AllPlanes))
        return false;
    out.pixels = reinterpret_cast<const uint32_t*>(s.image->data);
    out.width = s.image->width;
    out.height = s.image->height;
    out.stride = s.image->bytes_per_line / 4;
    return true;
}

} // namespace clavora
