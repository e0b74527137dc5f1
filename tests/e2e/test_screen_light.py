"""The screen light on the report-protocol stand-in keyboard: the desktop's left half blue and
right half green comes out in the streamed frames and on the keyboard picture, blue on the left
keys and green on the right. Where the screen cannot be read, the page says so and nothing is
streamed."""

import os
import time
import xml.etree.ElementTree as ElementTree

from clavora_e2e import check, ctl
from test_light import choose_mode
from test_music import TESSEL, frames

SCREEN_LIGHT = 409  # the mode's name text
SCREEN_WIDTH, SAMPLE_COLUMNS = 1920, 18
BLUE, GREEN = 0xFF0000, 0x00FF00  # red in the low byte


def tessel_keys(e2e):
    """(code, LED index, column) of every key of the Tessel 87."""
    root = ElementTree.parse(os.path.join(e2e.bin_dir, "layouts", "tessel87.xml")).getroot()
    return [(int(k.get("code"), 16), int(k.get("key_index")), int(k.get("row_col").split(",")[1]))
            for k in root.iter("key")]


def paint_desktop(e2e):
    """The root window: left half blue, right half green."""
    picture = e2e.artifact("halves.png")
    half = f"{SCREEN_WIDTH // 2}x1080"
    e2e._run(["convert", "-size", half, "xc:#0000ff", "-size", half, "xc:#00ff00", "+append", picture])
    # display sets the background and exits with 1 even when it worked.
    e2e._run(["display", "-window", "root", picture], check_rc=False)


def screen_light(e2e, env=None):
    app = e2e.start(emulator=TESSEL, env=env)
    app.click_tab(ctl.kTabLight)
    app.wait_ui(lambda u: u.shown(ctl.kLightLayout) and u.items(ctl.kModeList), "the light page")
    choose_mode(app, SCREEN_LIGHT)
    return app


def test_desktop_halves_reach_the_keys(e2e):
    e2e.start_display()
    paint_desktop(e2e)
    app = screen_light(e2e)
    # Keys whose column samples the desktop beside the window (not the window itself).
    left, _, width, _ = app.geometry()
    column_width = SCREEN_WIDTH / SAMPLE_COLUMNS
    outside = [(code, led, (column + 1) * column_width <= SCREEN_WIDTH / 2)
               for code, led, column in tessel_keys(e2e)
               if (column + 1) * column_width <= left or column * column_width >= left + width]
    check(sum(1 for *_, on_left in outside if on_left) >= 3 and sum(1 for *_, on_left in outside if not on_left) >= 3,
          f"too few keys beside a window at x {left}, width {width}")

    def colour(table, led):
        return table[3 * led] | table[3 * led + 1] << 8 | table[3 * led + 2] << 16

    def halves_shown(dump):
        tables = frames(dump)
        return tables and all(colour(tables[-1], led) == (BLUE if on_left else GREEN) for _, led, on_left in outside)

    app.wait_dump(halves_shown, "blue on the left keys and green on the right in the streamed frame")

    def picture_shows_halves(ui):
        shown = {item["code"]: item["colour"] for item in ui.items(ctl.kLightPicture)}
        return all(shown.get(code) == (BLUE if on_left else GREEN) for code, _, on_left in outside)

    app.wait_ui(picture_shows_halves, "blue on the left keys and green on the right in the picture")
    check(not app.ui().shown(ctl.kScreenUnavailable), "the screen was read, yet the page says it cannot be")
    app.screenshot(save="screen-light")


def test_a_screen_that_cannot_be_read_is_named_on_the_page(e2e):
    app = screen_light(e2e, env={"XDG_SESSION_TYPE": "wayland"})
    app.wait_ui(lambda u: u.shown(ctl.kScreenUnavailable) and u.text(ctl.kScreenUnavailable) == e2e.text(475),
                "the note that the screen cannot be read")
    app.screenshot(save="screen-light-unavailable")
    time.sleep(1)
    check(not frames(app.emulator("dump")), "frames streamed without a screen")
