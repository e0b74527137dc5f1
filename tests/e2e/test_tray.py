"""The tray icon on a real status notifier host: xfce4-panel's notification area."""

import re

from clavora_e2e import TRAY_PANEL_HEIGHT, check, ctl, wait_for

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
ITEM_PATH = "/StatusNotifierItem"
TRAY_ICON_ID = 109
TRAY_SIZES = [16, 22, 24, 32, 48]
WINDOW_ICON_SIZE = 48


def pixmaps_of(text):
    """[(width, height, ARGB bytes)] from gdbus's print of an a(iiay) value."""
    return [(int(w), int(h), bytes(int(b, 16) for b in re.findall(r"0x([0-9a-f]{2})", data)))
            for w, h, data in re.findall(r"\((\d+), (\d+), \[(?:byte )?([^\]]*)\]\)", text)]


def opaque_colours(width, height, argb, quantum=16):
    """The colours of a picture's opaque pixels, each channel rounded down to `quantum`."""
    return {(argb[i + 1] // quantum, argb[i + 2] // quantum, argb[i + 3] // quantum)
            for i in range(0, width * height * 4, 4) if argb[i] == 255}


def item_property(e2e, service, name):
    return e2e.bus_call(service, ITEM_PATH, "org.freedesktop.DBus.Properties.Get", ITEM, name)


def main_window_shown(app):
    return app.state().get("visible") == 1 and app.ui().window()["visible"] and app.is_visible()


def test_panel_shows_the_icon_and_activating_it_brings_the_window_back(e2e):
    e2e.start_tray_host()
    strip = (0, 0, e2e.screenshot().width, TRAY_PANEL_HEIGHT)
    empty_panel = e2e.screenshot().crop(strip)
    app = e2e.start(settings={"exit_mode": "1"})

    service = f"{ITEM}-{app.proc.pid}-{TRAY_ICON_ID}"
    wait_for(lambda: service in e2e.bus_call(WATCHER, "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties.Get",
                                             WATCHER, "RegisteredStatusNotifierItems"),
             "the item registered with the panel's watcher")
    pixmaps = pixmaps_of(item_property(e2e, service, "IconPixmap"))
    check([(w, h) for w, h, _ in pixmaps] == [(s, s) for s in TRAY_SIZES],
          f"IconPixmap holds {[(w, h) for w, h, _ in pixmaps]}, not the sizes {TRAY_SIZES}")
    for w, h, argb in pixmaps:
        check(len(argb) == w * h * 4, f"the {w} px picture has {len(argb)} bytes")
        check(opaque_colours(w, h, argb), f"the {w} px picture is blank")
    # Nothing installed the icon into the session's icon theme folders.
    check("''" in item_property(e2e, service, "IconName"), "IconName is set without an installed icon")
    check("tray icon" not in app.stderr(), f"the program reported: {app.stderr()[-500:]}")

    # The panel draws the picture: colours of the icon appear in the panel that the empty one lacks.
    icon_colours = set().union(*(opaque_colours(w, h, argb) for w, h, argb in pixmaps))
    before = empty_panel.colours()

    def panel_shows_icon():
        shot = e2e.screenshot().crop(strip)
        return shot if len((shot.colours() & icon_colours) - before) >= 3 else None
    panel = wait_for(panel_shows_icon, "the icon's colours in the panel")
    panel.save_png(e2e.artifact("panel.png"))

    # The window carries the program's icon as well.
    icon = e2e.xprop("-id", app.window_id(), "_NET_WM_ICON").splitlines()[0]
    check(f"Icon ({WINDOW_ICON_SIZE} x {WINDOW_ICON_SIZE})" in icon, f"window icon: {icon.strip()}")

    # Closed to the tray, the item is the way back.
    app.click_control(ctl.kClose)
    wait_for(lambda: app.state().get("visible") == 0 and not app.is_visible(), "the window to hide")
    e2e.bus_call(service, ITEM_PATH, ITEM + ".Activate", "0", "0")
    wait_for(lambda: main_window_shown(app), "the window to show again after Activate")
