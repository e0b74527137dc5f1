"""Profile and macro files as a user makes and reads them: keys bound to two recorded macros, the
profile exported through the program's own file chooser (no desktop portal runs here) by typing a
name and pressing OK, the macros and the profile deleted, the file imported again: the same keys
play the recreated macros and type what they typed before on the stand-in keyboard. Also the
close button without a tray host, which minimises rather than hides."""

import os

from clavora_e2e import check, ctl, virtual_states, wait_for
from test_keys import armed, click_profile, key_page, menu

KEY_A, KEY_B, KEY_C, KEY_D, KEY_Q = 4, 5, 6, 7, 20
ASSIGN_MACRO = 608
DIALOG, CHOICES, OK = "CustomKeyDlg", 37, 44
CHOOSER = "FileChooserDlg"
CHOOSER_ROWS, CHOOSER_NAME, CHOOSER_OK = 36, 39, 40
PROMPT, PROMPT_OK, NO_TRAY_TIP = "CloseWindowTipDlg", 33, 34
MACRO_TAB, KEY_TAB = 2, 1
DECLARATION = b'<?xml version="1.0" encoding="UTF-8"?>\r\n'


def macro_page(app):
    app.click_tab(MACRO_TAB)
    app.wait_ui(lambda u: u.shown(ctl.kMacroLayout), "the macro page")


def record_macro(app, count, usages):
    """A new macro (the `count`th in the list) recorded from taps of `usages`."""
    app.click_control(ctl.kMacroNew)
    app.wait_ui(lambda u: len(u.items(ctl.kMacroList)) == count, f"macro {count} listed")
    app.click_control(ctl.kRecordStart)
    app.wait_ui(lambda u: u.shown(ctl.kRecordStop), "the stop button")
    for usage in usages:
        app.tap(usage)
    app.wait_ui(lambda u: len(u.items(ctl.kEventList)) == 2 * len(usages), "the recorded events")
    app.click_control(ctl.kRecordStop)
    app.wait_ui(lambda u: u.shown(ctl.kRecordStart), "recording stopped")


def bind_macro(app, key, index):
    """The custom key dialog in macro mode with the `index`th of the two macros chosen."""
    menu(app, key, ASSIGN_MACRO)
    app.wait_ui(lambda u: u.has_window(DIALOG) and len(u.items(CHOICES, title=DIALOG)) == 2, "the macro choices")
    if index == 1:
        app.click_control(CHOICES, title=DIALOG)
        app.wait_ui(lambda u: u.has_window("ComboWnd"), "the choices")
        app.key("End")
        app.key("Return")
        app.wait_ui(lambda u: u.control(CHOICES, title=DIALOG)["selected"] == 1, "the second macro chosen")
    armed(app, lambda: app.click_control(OK, title=DIALOG))
    app.wait_ui(lambda u: not u.has_window(DIALOG, visible=False), "the dialog closed")


def typed(app, key, reports):
    """What a tap of `key` makes the virtual keyboard do, once `reports` states came."""
    app.emulator("clear")
    app.tap(key)
    dump = app.wait_dump(lambda d: len(virtual_states(d)) >= reports, f"key {key} playing its macro")
    return virtual_states(dump)


def assignments(app):
    """The active profile's macro keys: {key: macro name}."""
    with app.store() as db:
        return dict(db.execute(
            "SELECT k.key_code, m.name FROM t_key_macro_data k JOIN t_macro_data m ON m.macro_id = k.macro_value "
            "WHERE k.macro_type = 3 AND k.fn_layer = 0 "
            "AND k.profile = (SELECT profile FROM t_profile_data WHERE status = 1)").fetchall())


def macro_events(app):
    """Each stored macro's name with its events (type, value, delay), by name."""
    with app.store() as db:
        macros = db.execute("SELECT macro_id, name, play_times, delay_type, delay_time FROM t_macro_data").fetchall()
        return {name: (settings, db.execute("SELECT type, value, delay_time FROM t_macrorecord WHERE macro_id = ? "
                                            "ORDER BY record_index", (mid,)).fetchall())
                for mid, name, *settings in macros}


def test_a_profile_exported_and_imported_plays_the_same_macros(e2e):
    app = key_page(e2e)
    macro_page(app)
    record_macro(app, 1, [KEY_B])
    record_macro(app, 2, [KEY_C, KEY_D])
    app.click_tab(KEY_TAB)
    app.wait_ui(lambda u: u.shown(ctl.kKeyLayout), "the key page")
    bind_macro(app, KEY_A, 0)
    bind_macro(app, KEY_Q, 1)
    bound = assignments(app)
    check(bound == {KEY_A: "Macro 1", KEY_Q: "Macro 2"}, f"bound {bound}")
    macros = macro_events(app)
    a_types = typed(app, KEY_A, 2)
    q_types = typed(app, KEY_Q, 4)
    check(a_types == [frozenset({KEY_B}), frozenset()], f"A typed {a_types}")
    check(q_types == [frozenset({KEY_C}), frozenset(), frozenset({KEY_D}), frozenset()], f"Q typed {q_types}")

    # Export through the program's chooser: a name typed over the offered one, then OK.
    app.click_control(ctl.kProfileExport)
    ui = app.wait_ui(lambda u: u.has_window(CHOOSER) and u.text(CHOOSER_NAME, CHOOSER) == "Profile 1.xml",
                     "the save chooser offering the profile's name")
    check(ui.text(33, CHOOSER) == e2e.env["HOME"], f"the chooser starts in {ui.text(33, CHOOSER)}")
    app.screenshot(CHOOSER, save="save-chooser")
    app.click_control(CHOOSER_NAME, CHOOSER)
    app.key("ctrl+a")
    app.type("Exported")
    app.click_control(CHOOSER_OK, CHOOSER)
    app.wait_ui(lambda u: not u.has_window(CHOOSER, visible=False), "the chooser closed")
    path = os.path.join(e2e.env["HOME"], "Exported.xml")
    content = wait_for(lambda: os.path.exists(path) and open(path, "rb").read(), "the exported file")
    check(content.startswith(DECLARATION + b"<profile>\r\n"), f"the file begins {content[:80]!r}")
    check(content.count(b"<macroinfo ") == 2, "not one macro element per macro key")

    # The macros go (and with them the keys' functions), then the profile.
    macro_page(app)
    for remaining in (1, 0):
        app.click_rect(app.ui().item(ctl.kMacroList, index=0)["rect"])
        app.wait_ui(lambda u: u.control(ctl.kMacroList)["selected"] == 0, "a macro selected")
        app.click_control(ctl.kMacroDelete)
        app.wait_ui(lambda u: len(u.items(ctl.kMacroList)) == remaining, f"{remaining} macros left")
    check(macro_events(app) == {}, "macros still stored")
    app.click_tab(KEY_TAB)
    click_profile(app, 0)
    app.click_control(ctl.kProfileDelete)
    app.wait_ui(lambda u: u.has_window("MessageBox"), "the question")
    app.click_control(33, title="MessageBox")
    app.wait_ui(lambda u: [i["text"] for i in u.items(ctl.kProfileList)] == ["Profile 2", "Profile 3"],
                "the profile deleted")
    check(typed(app, KEY_A, 2) == [frozenset({KEY_A}), frozenset()], "A does not type itself again")

    # Import: the chooser starts where the export went and lists the file.
    app.click_control(ctl.kProfileImport)
    ui = app.wait_ui(lambda u: u.has_window(CHOOSER) and any(i["text"] == "Exported.xml"
                                                             for i in u.items(CHOOSER_ROWS, CHOOSER)),
                     "the open chooser listing the file")
    app.screenshot(CHOOSER, save="open-chooser")
    app.click_rect(ui.item(CHOOSER_ROWS, CHOOSER, text="Exported.xml")["rect"], CHOOSER)
    app.wait_ui(lambda u: u.text(CHOOSER_NAME, CHOOSER) == "Exported.xml", "the file's name taken")
    armed(app, lambda: app.click_control(CHOOSER_OK, CHOOSER))
    ui = app.wait_ui(lambda u: not u.has_window(CHOOSER, visible=False)
                     and [i["text"] for i in u.items(ctl.kProfileList)] == ["Profile 2", "Profile 3", "Exported"],
                     "the imported profile listed")
    check(ui.control(ctl.kProfileList)["selected"] == 2, "the imported profile is not selected")
    with app.store() as db:
        active = db.execute("SELECT name FROM t_profile_data WHERE status = 1").fetchall()
    check(active == [("Exported",)], f"active: {active}")
    check(assignments(app) == bound, f"after the import the keys play {assignments(app)}")
    check(macro_events(app) == macros, f"the macros came back as {macro_events(app)}, not {macros}")
    app.screenshot(save="imported")
    check(typed(app, KEY_A, 2) == a_types, "A types something else after the import")
    check(typed(app, KEY_Q, 4) == q_types, "Q types something else after the import")
    macro_page(app)
    names = [i["text"] for i in app.ui().items(ctl.kMacroList)]
    check(names == ["Macro 1", "Macro 2"], f"the macro page lists {names}")


def test_without_a_tray_host_closing_minimises(e2e):
    app = e2e.start()
    app.click_control(ctl.kClose)
    ui = app.wait_ui(lambda u: u.has_window(PROMPT), "the close prompt")
    check(ui.shown(NO_TRAY_TIP, PROMPT) and ui.text(NO_TRAY_TIP, PROMPT) == e2e.text(935),
          "the prompt does not say that closing minimises")
    app.screenshot(PROMPT, save="close-prompt-without-tray")
    app.click_control(PROMPT_OK, PROMPT)
    ui = app.wait_ui(lambda u: u.window()["iconic"], "the window minimised")
    check(ui.window()["visible"], "the window was hidden with no tray icon to bring it back")
    check(app.settings().get("exit_mode") == "1", "hiding was not stored as the close button's job")
    check(app.instance("activate") == "ok", "activate was not taken")
    app.wait_ui(lambda u: not u.window()["iconic"], "the window restored")

    # From now on the close button minimises at once.
    app.click_control(ctl.kClose)
    app.wait_ui(lambda u: u.window()["iconic"], "the window minimised again")
    check(not app.ui().has_window(PROMPT), "the prompt was shown although exit_mode is set")
    check(app.running(), "closing ended the program")
