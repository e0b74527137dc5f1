"""Each configured model served as the keyboard it is: its own description on the pages, the
report-protocol model's frames for a remap, a macro, a light mode and custom colours, and the
profile written again into a keyboard that was unplugged or whose computer slept."""

import os
import xml.etree.ElementTree as ElementTree

from clavora_e2e import check, ctl, wait_for

TESSEL, HALCYON = "Tessel 87", "Halcyon 104"
KEY_A, KEY_B, KEY_C = 0x04, 0x05, 0x06
VK_A = 0x41
MENU, DIALOG, CHOICES, OK = "Menu Window", "CustomKeyDlg", 37, 44
ASSIGN_MACRO = 608
UPLOAD_KEY_TABLE, UPLOAD_MACRO, UPLOAD_KEY_COLOURS = 0x8D, 0x8E, 0x8B
SET_LIGHT_MODE, SET_LIGHT_PARAMS = 0x88, 0x89
PER_KEY, PER_KEY_MODE = 407, 4  # the Tessel 87's per-key mode: its name text and number
BLUE_SWATCH = 3


def model_files(e2e, model):
    """(device type, root of the description file) of a model of the shipped config.xml."""
    config = ElementTree.parse(os.path.join(e2e.bin_dir, "config.xml")).getroot()
    keyboard = next(k for k in config.iter("keyboard") if k.get("name") == model)
    layout = ElementTree.parse(os.path.join(e2e.bin_dir, "layouts", keyboard.get("device_info") + ".xml"))
    return int(keyboard.get("device_type")), layout.getroot()


def key_index(layout, code):
    return next(int(k.get("key_index")) for k in layout.iter("key") if int(k.get("code"), 16) == code)


def start(e2e, model):
    app = e2e.start(emulator=model)
    device_type, layout = model_files(e2e, model)
    app.wait_ui(lambda u: u.program.get("device_type") == device_type and u.shown(ctl.kKeyLayout),
                f"the key page of the {model}")
    return app, device_type, layout


def pages_match_the_description(e2e, model):
    app, device_type, layout = start(e2e, model)
    ui = app.settle()
    codes = sorted(int(k.get("code"), 16) for k in layout.iter("key"))
    check(sorted(k["code"] for k in ui.items(ctl.kKeyPicture)) == codes, "the key picture is not the model's layout")
    menu = layout.find("menu")
    tabs = {item["id"]: item["visible"] for item in ui.items(ctl.kTabBar)}
    check(tabs[ctl.kTabMacros] == (menu.get("macro") == "1"), f"macro tab {tabs}")
    check(tabs[ctl.kTabLight] == (menu.get("light_mode") == "1"), f"light tab {tabs}")
    app.screenshot(save=f"{device_type}-keys")

    app.click_tab(ctl.kTabLight)
    modes = [e2e.text(int(info.get("name"))) for info in layout.find("light").iter("info")]
    app.wait_ui(lambda u: u.shown(ctl.kLightLayout) and [i["text"] for i in u.items(ctl.kModeList)] == modes,
                f"the {model}'s light modes")
    app.screenshot(save=f"{device_type}-light")

    app.click_tab(ctl.kTabHome)
    ui = app.wait_ui(lambda u: u.shown(ctl.kHomeLayout), "the home page")
    devices = ui.control(ctl.kDeviceList)
    served = devices["items"][devices["selected"]]
    check(served["data"] == device_type and served["state"] == 1, f"the device list shows {devices['items']}")
    check(ui.text(ctl.kStatusText) == e2e.text(60), "the caption does not offer the connected keyboard")
    app.screenshot(save=f"{device_type}-home")
    # Nothing was written to the keyboard by finding it.
    dump = app.emulator("dump")
    check(not dump["output_reports"] and not dump["feature_reports"], f"reports at start: {dump}")


def test_the_feature_models_pages_match_its_description(e2e):
    pages_match_the_description(e2e, HALCYON)


def test_the_report_models_pages_match_its_description(e2e):
    pages_match_the_description(e2e, TESSEL)


# --- The report-protocol model's state ---------------------------------------------------------

def click_key(app, code, button=1):
    app.click_rect(app.ui().item(ctl.kKeyPicture, code=code)["rect"], button=button)


def give_a_the_b_key(app):
    click_key(app, KEY_A)
    app.wait_ui(lambda u: u.control(ctl.kKeyPicture)["selected"] == u.item(ctl.kKeyPicture, code=KEY_A)["index"],
                "A selected")
    app.click_rect(app.ui().item(ctl.kKeyChooser, data=KEY_B)["rect"])
    app.wait_ui(lambda u: u.item(ctl.kKeyPicture, code=KEY_A)["checked"], "A marked")


def bind_the_macro_to_c(app):
    """The key menu's macro command on C, the first macro of the dialog's list, OK."""
    click_key(app, KEY_C, button=3)
    app.wait_ui(lambda u: u.has_window(MENU), "the key menu")
    app.click_control(ASSIGN_MACRO, title=MENU)
    app.wait_ui(lambda u: u.has_window(DIALOG) and len(u.items(CHOICES, title=DIALOG)) == 1, "the macro choice")
    app.click_control(CHOICES, title=DIALOG)
    app.wait_ui(lambda u: u.has_window("ComboWnd"), "the choices")
    app.key("Home")
    app.key("Return")
    app.wait_ui(lambda u: u.control(CHOICES, title=DIALOG)["selected"] == 0, "the macro chosen")
    app.click_control(OK, title=DIALOG)
    app.wait_ui(lambda u: not u.has_window(DIALOG, visible=False), "the dialog closed")
    app.wait_ui(lambda u: u.item(ctl.kKeyPicture, code=KEY_C)["checked"], "C marked")


def store_macro(app):
    """A macro (A pressed and let go), put straight into the store: recording one is the macro
    page's tests' business."""
    with app.store(TESSEL, writable=True) as db:
        macro = db.execute("INSERT INTO t_macro_data(play_times, delay_type, delay_time, link_count, name) "
                           "VALUES (1, 1, 0, 0, 'Macro 1')").lastrowid
        db.executemany("INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) "
                       "VALUES (?, ?, ?, 'A', ?, 30)", [(macro, 2, 0, VK_A), (macro, 3, 1, VK_A)])


def paint_b_blue(app, layout):
    """The per-key mode chosen on the light page and B painted blue."""
    app.click_tab(ctl.kTabLight)
    app.wait_ui(lambda u: u.shown(ctl.kLightLayout) and u.items(ctl.kModeList), "the light page")
    app.click_rect(app.ui().item(ctl.kModeList, text=app.e2e.text(PER_KEY))["rect"])
    app.wait_ui(lambda u: u.item(ctl.kModeList, text=app.e2e.text(PER_KEY))["index"]
                == u.control(ctl.kModeList)["selected"], "the per-key mode chosen")
    app.click_control(ctl.kSwatchFirst + BLUE_SWATCH)
    app.click_rect(app.ui().item(ctl.kLightPicture, code=KEY_B)["rect"])
    app.settle()


def commands(dump):
    return [bytes.fromhex(r["hex"])[1] for r in dump["output_reports"]]


def profile_written(dump, layout):
    """Whether the decoded keyboard holds A -> B and C -> the macro in slot 0, with its events."""
    table = bytes.fromhex(dump["keyboard"]["key_table"])
    a, c = 2 * key_index(layout, KEY_A), 2 * key_index(layout, KEY_C)
    macros = {m["slot"]: m for m in dump["keyboard"]["report_macros"]}
    return (table[a:a + 2] == bytes([KEY_B, 0x20]) and table[c:c + 2] == bytes([0, 0x40]) and 0 in macros
            and [(e["usage"], e["release"]) for e in macros[0]["events"]] == [(KEY_A, False), (KEY_A, True)])


def light_written(dump, layout):
    """Whether the decoded keyboard holds the per-key mode with its parameters and B blue."""
    light = dump["keyboard"]["report_light"]
    colours = bytes.fromhex(dump["keyboard"]["key_colours"])
    at = 4 * key_index(layout, KEY_B)
    return light["mode"] == PER_KEY_MODE and colours[at:at + 4] == bytes([0x00, 0x00, 0xFF, 0xFF])


def colours_sent(dump, layout):
    """B's entry in the colour table put together from the raw colour chunks (command, length,
    offset low, offset high, 60 bytes of the table)."""
    table = bytearray(600)
    for frame in (bytes.fromhex(r["hex"]) for r in dump["output_reports"]):
        if frame[1] == UPLOAD_KEY_COLOURS:
            offset = frame[3] | frame[4] << 8
            table[offset:offset + 60] = frame[5:65]
    at = 4 * key_index(layout, KEY_B)
    return bytes(table[at:at + 4])


def check_written_again(app, layout, what):
    # The keyboard keeps what it decoded before it went away; the frames sent since say more.
    everything = {UPLOAD_MACRO, UPLOAD_KEY_TABLE, SET_LIGHT_MODE, SET_LIGHT_PARAMS, UPLOAD_KEY_COLOURS}
    dump = app.wait_dump(lambda d: everything <= set(commands(d)) and app.ui().program.get("tasks") == 0, what)
    check(profile_written(dump, layout) and light_written(dump, layout), f"the keyboard holds {dump['keyboard']}")
    check(colours_sent(dump, layout) == bytes([0x00, 0x00, 0xFF, 0xFF]), f"B sent as {colours_sent(dump, layout).hex()}")
    check(not dump["feature_reports"], f"feature reports to a report-protocol keyboard: {dump['feature_reports']}")
    check(not dump["keyboard"]["rejected"], f"frames the keyboard refused: {dump['keyboard']['rejected']}")
    # Each write once, in the order the tasks run: macros, key table, mode, parameters, colours.
    order = [c for i, c in enumerate(commands(dump)) if i == 0 or commands(dump)[i - 1] != c]
    check(order == [UPLOAD_MACRO, UPLOAD_KEY_TABLE, SET_LIGHT_MODE, SET_LIGHT_PARAMS, UPLOAD_KEY_COLOURS],
          f"frames in the order {[hex(c) for c in order]}")
    # The raw frames: the macro (length 9, offset 0, slot 0, play count 1, two events, A) and
    # the mode number.
    frames = [bytes.fromhex(r["hex"]) for r in dump["output_reports"]]
    macro = next(f for f in frames if f[1] == UPLOAD_MACRO)
    check(macro[:9] == bytes([0, UPLOAD_MACRO, 9, 0, 0, 0, 1, 2, KEY_A]), f"macro frame {macro[:12].hex()}")
    mode = next(f for f in frames if f[1] == SET_LIGHT_MODE)
    check(mode[:4] == bytes([0, SET_LIGHT_MODE, 0, PER_KEY_MODE]), f"mode frame {mode[:8].hex()}")


def prepared_tessel(e2e):
    """The report-protocol model with A -> B, a macro on C, the per-key mode and B painted blue:
    the key assignments stay in the program, the light reaches the keyboard at once."""
    app, _, layout = start(e2e, TESSEL)
    app.settle()
    store_macro(app)
    give_a_the_b_key(app)
    bind_the_macro_to_c(app)
    app.settle()
    check(not app.emulator("dump")["output_reports"], "key assignments were written into the keyboard")
    paint_b_blue(app, layout)
    dump = app.wait_dump(lambda d: light_written(d, layout), "the light page's mode and colours on the keyboard")
    check({SET_LIGHT_MODE, UPLOAD_KEY_COLOURS} <= set(commands(dump)), f"frames {commands(dump)}")
    app.click_tab(ctl.kTabKeys)
    app.settle()
    app.emulator("clear")
    return app, layout


def test_a_replugged_report_keyboard_gets_the_profile_again(e2e):
    app, layout = prepared_tessel(e2e)
    app.emulator("detach 0")
    app.wait_ui(lambda u: u.text(ctl.kStatusText) == e2e.text(61), "the keyboard gone")
    app.emulator("attach 0")
    check_written_again(app, layout, "the profile written into the keyboard again")
    app.screenshot(save="after-replug")


def test_a_resume_writes_the_profile_into_the_report_keyboard_again(e2e):
    e2e.start_system_bus()
    app, layout = prepared_tessel(e2e)
    e2e.announce("sleep")
    app.settle()
    check(not app.emulator("dump")["output_reports"], "written when the computer went to sleep")
    e2e.announce("resume")
    check_written_again(app, layout, "the profile written into the keyboard after the resume")
