"""The light page as a user works it: modes chosen in the list, colours, sliders dragged, keys
painted on the picture and area colours, each read back from the stand-in keyboard's decoded
state and raw reports, and a screenshot of the page for a mode of each kind."""

import os
import xml.etree.ElementTree as ElementTree

from clavora_e2e import check, ctl

LIGHT_MODE = "07f7"  # a feature report setting the light mode
WAVE, STATIC, ZONES, PER_KEY = 401, 404, 410, 407  # the modes' name texts
RED_SWATCH, BLUE_SWATCH = 1, 3
# Halcyon 104's light modes by name text, with what each must show.
SHOWN_BY_MODE = {
    401: (ctl.kSpeed, ctl.kDirectionLeft, ctl.kPresetFirst1),
    402: (ctl.kSpeed, ctl.kModeColour, ctl.kMulticolour, ctl.kPresetFirst1),
    403: (ctl.kSpeed, ctl.kBrightness),
    404: (ctl.kColourWheel, ctl.kHexEdit, ctl.kModeColour),
    405: (ctl.kDirectionUp, ctl.kPresetFirst2),
    406: (ctl.kPresetFirst3,),
    410: (ctl.kAreaFirst, ctl.kAreaLast),
    407: (ctl.kColourWheel, ctl.kCustomSlots),
    408: (ctl.kForeType,),
    409: (),
}


def light_page(e2e):
    app = e2e.start()
    app.click_tab(ctl.kTabLight)
    app.wait_ui(lambda u: u.shown(ctl.kLightLayout) and len(u.items(ctl.kModeList)) == 10, "the light page")
    return app


def choose_mode(app, name_text):
    """Clicks a mode in the list and waits until its write is over."""
    app.click_rect(app.ui().item(ctl.kModeList, text=app.e2e.text(name_text))["rect"])
    app.wait_ui(lambda u: u.item(ctl.kModeList, text=app.e2e.text(name_text))["index"]
                == u.control(ctl.kModeList)["selected"], f"mode {name_text} selected")
    app.settle()


def light_frames(dump):
    return [r["hex"] for r in dump["feature_reports"] if r["hex"].startswith(LIGHT_MODE)]


def slider_x(ui, control_id, value, maximum):
    """Where a click puts a slider from 0 to `maximum` at `value` (the middle of its step)."""
    left, _, right, _ = ui.rect(control_id)
    span = right - left - 36  # less the thumb
    return left + int((value + 0.5) * span / (maximum + 1))


def led_indexes(e2e):
    """Key code -> LED index of the stand-in's model."""
    root = ElementTree.parse(os.path.join(e2e.bin_dir, "layouts", "halcyon104.xml")).getroot()
    return {int(k.get("code"), 16): int(k.get("key_index")) for k in root.iter("key")}


def key_colour(dump, led):
    """A key's colour (red in the low byte) in the stand-in's colour table."""
    table = bytes.fromhex(dump["keyboard"]["key_colours"])
    return table[4 * led] | table[4 * led + 1] << 8 | table[4 * led + 2] << 16


def test_static_red_at_brightness_three(e2e):
    app = light_page(e2e)
    choose_mode(app, STATIC)
    app.emulator("clear")
    app.click_control(ctl.kSwatchFirst + RED_SWATCH)
    ui = app.settle()
    _, top, _, bottom = ui.rect(ctl.kBrightness)
    app.click(slider_x(ui, ctl.kBrightness, 3, 4), (top + bottom) // 2)
    app.wait_ui(lambda u: u.control(ctl.kBrightness)["value"] == 3, "brightness 3")
    dump = app.wait_dump(lambda d: len(light_frames(d)) >= 2, "the colour and the brightness written")
    light = dump["keyboard"]["light"]
    check((light["mode"], light["brightness"], light["color"]) == (3, 2, 0x0000FF), f"the stand-in holds {light}")
    # 07 f7, m 3, colour index 0, red, green, brightness less one, blue.
    check(light_frames(dump)[-1] == "07f70300ff000200", f"sent {light_frames(dump)}")
    with app.store() as db:
        row = db.execute("SELECT brightness, colorful, color_value, status FROM t_light_data WHERE mode = 4").fetchone()
    check(row == (3, 0, 0x0000FF, 1), f"stored {row}")
    app.screenshot(save="static-red")


def test_dragged_speed_slider_writes_the_last_value(e2e):
    app = light_page(e2e)
    choose_mode(app, WAVE)
    app.emulator("clear")
    ui = app.ui()
    left, top, right, bottom = ui.rect(ctl.kSpeed)
    y = (top + bottom) // 2
    thumb = slider_x(ui, ctl.kSpeed, ui.control(ctl.kSpeed)["value"], 4)
    app.move(thumb, y)
    e2e.xdotool("mousedown", "1")
    # Across the whole range and partly back, in steps a hand would make.
    for x in list(range(thumb + 30, right + 10, 30)) + list(range(right, left - 10, -30)) + [(left + right) // 2]:
        app.move(x, y)
    app.move(left + 2, y)
    e2e.xdotool("mouseup", "1")
    app.wait_ui(lambda u: u.control(ctl.kSpeed)["value"] == 0, "speed 0")
    app.settle()
    frames = light_frames(app.emulator("dump"))
    check(1 <= len(frames) <= 2, f"the drag wrote {len(frames)} light frames: {frames}")
    check(app.emulator("dump")["keyboard"]["light"]["speed"] == 0, "the last speed did not reach the keyboard")
    with app.store() as db:
        check(db.execute("SELECT speed FROM t_light_data WHERE mode = 1").fetchone() == (0,), "speed 0 not stored")


def test_five_keys_painted_blue(e2e):
    app = light_page(e2e)
    leds = led_indexes(e2e)
    choose_mode(app, PER_KEY)
    esc, painted = 0x29, (0x14, 0x1A, 0x08, 0x15, 0x17)  # Q W E R T
    # One key red first, so that "the others" hold something to keep.
    app.click_control(ctl.kSwatchFirst + RED_SWATCH)
    app.click_rect(app.ui().item(ctl.kLightPicture, code=esc)["rect"])
    app.settle()
    app.click_control(ctl.kSwatchFirst + BLUE_SWATCH)
    for code in painted:
        app.click_rect(app.ui().item(ctl.kLightPicture, code=code)["rect"])
    app.settle()
    dump = app.emulator("dump")
    for code, led in leds.items():
        want = 0xFF0000 if code in painted else 0x0000FF if code == esc else 0
        check(key_colour(dump, led) == want, f"key {code:#x} holds {key_colour(dump, led):06x}, not {want:06x}")
    ui = app.ui()
    check(all(ui.item(ctl.kLightPicture, code=c)["colour"] == 0xFF0000 for c in painted), "the picture lost a paint")
    app.screenshot(save="painted")


def test_area_colour_reaches_its_keys(e2e):
    app = light_page(e2e)
    choose_mode(app, ZONES)
    app.emulator("clear")
    # Row 3, fourth button: cyan-blue 0xFFFF00, kept in bits 4-7 of the direction.
    button = ctl.kAreaLabelFirst + 2 * 8 + 4
    app.click_control(button)
    app.settle()
    light = app.emulator("dump")["keyboard"]["light"]
    check(light["direction"] & 0xF0 == 0x30, f"the keyboard's direction field is {light['direction']:#x}")
    ui = app.wait_ui(lambda u: u.control(button)["checked"], "the button checked")
    keys = ui.items(ctl.kLightPicture)
    lefts = [k["rect"][0] for k in keys]
    rights = [k["rect"][2] for k in keys]
    span = max(rights) - min(lefts)
    for key in keys:
        area = min(5, ((key["rect"][0] + key["rect"][2]) // 2 - min(lefts)) * 6 // span)
        if area == 2:
            check(key["colour"] == 0xFFFF00, f"key {key['code']:#x} of area 3 shows {key['colour']:06x}")
        else:
            check(key["colour"] != 0xFFFF00 or area == 0, f"key {key['code']:#x} of area {area + 1} took area 3's colour")
    app.screenshot(save="zones")


def test_each_mode_shows_its_controls(e2e):
    app = light_page(e2e)
    previous = None
    for name_text, wanted in SHOWN_BY_MODE.items():
        choose_mode(app, name_text)
        ui = app.ui()
        for control in wanted:
            check(ui.shown(control), f"mode {name_text} does not show control {control}")
        shot = app.screenshot(save=f"mode-{name_text}")
        check(not shot.is_uniform(ui.rect(ctl.kLightPicture)), f"mode {name_text}: no keyboard picture")
        if previous is not None:
            check(shot.difference(previous, (330, 400, 1279, 719)) > 0.0, f"mode {name_text} looks like the last one")
        previous = shot
