"""The settings page: restoring the defaults of the program and the keyboard, and switching
the language while the program runs."""

import os

from clavora_e2e import check, ctl, read_language

AUTOSTART_ENTRY = ("autostart", "Clavora.desktop")


def quiet_server(e2e):
    """An update server that publishes this very version, so nothing is updated."""
    served = os.path.join(e2e.root, "served")
    os.makedirs(os.path.join(served, "software"))
    with open(os.path.join(served, "software", "version"), "w") as f:
        f.write("1.0.0\n")
    return e2e.app_folder(e2e.start_update_server(served))


def profiles(app):
    with app.store() as db:
        return [name for (name,) in db.execute("SELECT name FROM t_profile_data ORDER BY profile")]


def test_restore_defaults(e2e):
    app = e2e.start(app_folder=quiet_server(e2e), settings={"exit_mode": "1", "LCID": "1033"})
    entry = os.path.join(e2e.env["XDG_CONFIG_HOME"], *AUTOSTART_ENTRY)
    app.click_tab(ctl.kTabSettings)
    app.click_control(ctl.kAutostart)
    app.wait_ui(lambda u: os.path.exists(entry), "the autostart entry")
    app.click_tab(ctl.kTabKeys)
    app.click_control(ctl.kProfileAdd)
    app.wait_ui(lambda u: len(profiles(app)) == 4, "a fourth profile")
    resets = app.emulator("dump")["keyboard"]["resets"]

    app.click_tab(ctl.kTabSettings)
    app.click_control(ctl.kRestoreDefaults)
    ui = app.wait_ui(lambda u: u.has_window("MessageBox"), "the question")
    check(ui.text(31, title="MessageBox") == e2e.text(168), "the question's title")
    check(ui.text(32, title="MessageBox") == e2e.text(167), "the question")
    app.click_control(33, title="MessageBox", settle=False)
    app.wait_dump(lambda d: d["keyboard"]["resets"] == resets + 1, "the keyboard's factory reset")
    ui = app.settle()
    check(not ui.has_window("WaitDlg", visible=False) and not ui.program["wait_box"], "the wait box stayed")

    settings = app.settings()
    check(settings.get("exit_mode") == "0", f"exit_mode is {settings.get('exit_mode')}")
    check(settings.get("LCID") == "1033", f"LCID is {settings.get('LCID')}")
    check(not os.path.exists(entry), "the autostart entry is still there")
    check(not ui.control(ctl.kAutostart)["checked"], "the autostart box is still checked")
    names = profiles(app)
    check(names == ["Profile 1", "Profile 2", "Profile 3"], f"the store holds {names}")
    app.screenshot(save="restored")


def test_language_switches_at_once_and_is_kept(e2e):
    chinese = read_language(os.path.join(e2e.bin_dir, "language", "2052.lan"))
    folder = quiet_server(e2e)
    app = e2e.start(app_folder=folder)
    app.click_tab(ctl.kTabSettings)
    ui = app.wait_ui(lambda u: u.shown(ctl.kLanguageList), "the language list")
    items = [item["text"] for item in ui.items(ctl.kLanguageList)]
    check(items == [e2e.text(925), chinese[925]], f"the languages are {items}")
    app.screenshot(save="settings-english")

    app.click_control(ctl.kLanguageList)
    app.wait_ui(lambda u: u.has_window("ComboWnd"), "the language choices")
    app.key("Down")
    app.key("Return")
    ui = app.wait_ui(lambda u: u.text(ctl.kRestoreDefaults) == chinese[153], "the page in Chinese")
    check(ui.item(ctl.kTabBar, id=ctl.kTabSettings)["text"] == chinese[56], "the tab bar is not in Chinese")
    check(ui.text(ctl.kPageCaption) == chinese[56], "the caption is not in Chinese")
    check(app.settings().get("LCID") == "2052", f"LCID is {app.settings().get('LCID')}")
    app.screenshot(save="settings-chinese")

    # The next start speaks Chinese from the first text on.
    app.instance("quit")
    check(app.wait_exit() == 0, "the program did not end")
    app = e2e.start(app_folder=folder)
    ui = app.wait_ui(lambda u: u.item(ctl.kTabBar, id=ctl.kTabKeys)["text"] == chinese[51], "the tabs in Chinese")
    check(ui.control(ctl.kLanguageList)["selected"] == 1, "the list does not show Chinese")
