"""A plain X window of a given WM_CLASS for whole-program tests, standing in for another
application: `python3 x_window.py <instance> <class> <title>` maps it, prints its window ID and
stays until it is ended. Only libX11 (through ctypes) is needed."""

import ctypes
import os
import sys

PROP_MODE_REPLACE = 0
XA_CARDINAL = 6


class XClassHint(ctypes.Structure):
    _fields_ = [("res_name", ctypes.c_char_p), ("res_class", ctypes.c_char_p)]


def main(instance, window_class, title):
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x.XSetClassHint.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XClassHint)]
    x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                  ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]

    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    window = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 0, 0, 320, 200, 0, 0, 0x303030)
    hint = XClassHint(instance.encode(), window_class.encode())
    x.XSetClassHint(display, window, ctypes.byref(hint))
    x.XStoreName(display, window, title.encode())
    pid = ctypes.c_long(os.getpid())  # Xlib takes format-32 data as longs
    x.XChangeProperty(display, window, x.XInternAtom(display, b"_NET_WM_PID", 0), XA_CARDINAL, 32,
                      PROP_MODE_REPLACE, ctypes.byref(pid), 1)
    x.XMapWindow(display, window)
    x.XFlush(display)
    print(window, flush=True)
    event = ctypes.create_string_buffer(256)
    while True:
        x.XNextEvent(display, event)


if __name__ == "__main__":
    main(*sys.argv[1:4])
