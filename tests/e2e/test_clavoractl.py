"""clavoractl against the running program with the stand-in keyboard: every command, what the
window shows afterwards (the same as after the click), --json read back, the exit codes, and a
peer of another user turned away."""

import json
import os
import socket
import subprocess

from clavora_e2e import DEVICE_NAME, check, ctl, scaled, virtual_states, wait_for

DONE, REFUSED, USAGE, NOT_RUNNING = 0, 1, 2, 3
STATIC, WAVE = 404, 401  # the light modes' name texts
BRIGHTNESS_MAX = 4  # the stand-in model's
MACRO_TAB = 2
KEY_A, VK_A = 4, 65
NOBODY = 65534
CANCEL = 34  # the message box's cancel button


def run(e2e, *args, user=None):
    """Runs clavoractl with the session's environment; (exit code, stdout, stderr)."""
    kwargs = {}
    if user is not None:
        kwargs["user"] = user
    done = subprocess.run([os.path.join(e2e.bin_dir, "clavoractl"), *args], env=e2e.env, capture_output=True,
                          text=True, timeout=scaled(90), **kwargs)
    return done.returncode, done.stdout, done.stderr


def ok(e2e, *args):
    rc, out, err = run(e2e, *args)
    check(rc == DONE, f"clavoractl {' '.join(args)} ended with {rc}: {err.strip()}")
    return out


def refused(e2e, text_number, *args, value=None):
    """Runs a command that must be refused with a language text as its reason."""
    rc, out, err = run(e2e, *args)
    reason = e2e.text(text_number).replace("%s", value or "").replace("%d", value or "")
    check(rc == REFUSED and reason in err and not out,
          f"clavoractl {' '.join(args)}: {rc}, {err.strip()!r}; wanted refusal {reason!r}")


def row_texts(ui, control_id):
    return [item["text"] for item in ui.items(control_id)]


def selected_text(ui, control_id):
    control = ui.control(control_id)
    return ui.items(control_id)[control["selected"]]["text"]


def test_status_and_lists_match_the_window(e2e):
    app = e2e.start()
    ui = app.ui()
    status = json.loads(ok(e2e, "status", "--json"))
    check(status["keyboard"]["attached"] is True and status["keyboard"]["device_type"] == ui.program["device_type"],
          f"status says {status['keyboard']}")
    check(status["connection"]["mode"] == 0 and status["connection"]["name"], f"connection {status['connection']}")
    check(status["profile"]["id"] == ui.program["profile"]
          and status["profile"]["name"] == selected_text(ui, ctl.kProfileList), f"profile {status['profile']}")
    check(status["light"]["name"] == selected_text(ui, ctl.kModeList), f"light {status['light']}")
    text = ok(e2e, "status")
    check(status["keyboard"]["name"] in text and status["light"]["name"] in text, f"status prints {text!r}")

    profiles = json.loads(ok(e2e, "--json", "profile", "list"))["profiles"]
    check([p["name"] for p in profiles] == row_texts(ui, ctl.kProfileList), f"profiles {profiles}")
    check([p["active"] for p in profiles] == [p["id"] == ui.program["profile"] for p in profiles], "active flags")
    lines = ok(e2e, "profile", "list").splitlines()
    check(len(lines) == len(profiles) and sum(line.startswith("*") for line in lines) == 1, f"list prints {lines}")
    check(json.loads(ok(e2e, "macro", "list", "--json")) == {"macros": []}, "macros listed before any exists")


def test_profile_switch_selects_the_row_and_arms_its_keys(e2e):
    app = e2e.start()
    second = row_texts(app.ui(), ctl.kProfileList)[1]
    check(ok(e2e, "profile", "switch", second.upper()) == "", "switch printed something")
    ui = app.wait_ui(lambda u: u.control(ctl.kProfileList)["selected"] == 1, "the second profile selected")
    with app.store() as db:
        active = db.execute("SELECT profile FROM t_profile_data WHERE status = 1").fetchall()
    check(active == [(ui.program["profile"],)] and ui.program["profile"] != 1, f"active in the store: {active}")
    ok(e2e, "profile", "switch", "1")
    app.wait_ui(lambda u: u.control(ctl.kProfileList)["selected"] == 0 and u.program["profile"] == 1, "profile 1")
    refused(e2e, 962, "profile", "switch", "No such profile", value="No such profile")


def test_light_mode_with_settings_reaches_window_store_and_keyboard(e2e):
    app = e2e.start()
    static = e2e.text(STATIC)
    app.emulator("clear")
    ok(e2e, "light", "mode", static, "--brightness", "3", "--colour", "00ff00")
    app.wait_ui(lambda u: selected_text(u, ctl.kModeList) == static and u.control(ctl.kBrightness)["value"] == 3
                     and u.text(ctl.kHexEdit) == "00FF00", "the light page showing the change")
    dump = app.wait_dump(lambda d: d["keyboard"]["light"]["color"] == 0x00FF00, "the colour written")
    light = dump["keyboard"]["light"]
    check((light["mode"], light["brightness"]) == (3, 2), f"the stand-in holds {light}")
    with app.store() as db:
        row = db.execute("SELECT brightness, colorful, color_value, status FROM t_light_data WHERE mode = 4").fetchone()
    check(row == (3, 0, 0x00FF00, 1), f"stored {row}")
    app.click_tab(ctl.kTabLight)
    app.wait_ui(lambda u: u.shown(ctl.kLightLayout), "the light page")
    app.screenshot(save="light-set-by-clavoractl")

    # Refused settings change nothing, not even the parts that were fine.
    refused(e2e, 967, "light", "mode", static, "--brightness", "1", "--speed", "2")
    refused(e2e, 969, "light", "mode", static, "--brightness", "99", value=str(BRIGHTNESS_MAX))
    refused(e2e, 968, "light", "mode", e2e.text(WAVE), "--colour", "123456")
    refused(e2e, 963, "light", "mode", "12345", value="12345")
    with app.store() as db:
        check(db.execute("SELECT brightness, status FROM t_light_data WHERE mode = 4").fetchone() == (3, 1),
              "a refused command changed the stored light")
    status = json.loads(ok(e2e, "status", "--json"))["light"]
    check((status["name"], status["brightness"], status["colour"], status["multicolour"]) == (static, 3, "00FF00", False),
          f"status after the change: {status}")


def test_macro_play_sends_its_events_through_the_virtual_keyboard(e2e):
    app = e2e.start()
    app.click_tab(MACRO_TAB)
    app.wait_ui(lambda u: u.shown(ctl.kMacroLayout), "the macro page")
    app.click_control(ctl.kMacroNew)
    name = app.wait_ui(lambda u: row_texts(u, ctl.kMacroList), "the new macro listed").items(ctl.kMacroList)[0]["text"]
    macros = json.loads(ok(e2e, "macro", "list", "--json"))["macros"]
    check([m["name"] for m in macros] == [name], f"macros {macros}")
    with app.store(writable=True) as db:  # the events a recording would have stored
        db.executemany("INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) "
                       "VALUES (?, ?, ?, 'A', ?, 10)", [(macros[0]["id"], 2, 0, VK_A), (macros[0]["id"], 1, 1, VK_A)])
    app.emulator("clear")
    ok(e2e, "macro", "play", name)
    # A pressed and released, nothing else.
    app.wait_dump(lambda d: virtual_states(d) == [frozenset({KEY_A}), frozenset()], "A typed by the macro")
    refused(e2e, 964, "macro", "play", "999", value="999")


def test_a_dialog_over_the_window_holds_commands_off_and_they_never_run_later(e2e):
    app = e2e.start()
    app.click_control(ctl.kProfileDelete)
    app.wait_ui(lambda u: u.has_window("MessageBox"), "the question")
    refused(e2e, 961, "profile", "switch", "2")
    app.click_control(CANCEL, title="MessageBox")
    ui = app.wait_ui(lambda u: not u.has_window("MessageBox") and u.window()["enabled"], "the question gone")
    check(ui.program["profile"] == 1 and ui.control(ctl.kProfileList)["selected"] == 0,
          "the refused switch ran after the dialog closed")
    # Status only reads: it is answered while the dialog is open too.
    app.click_control(ctl.kProfileDelete)
    app.wait_ui(lambda u: u.has_window("MessageBox"), "the question again")
    check(json.loads(ok(e2e, "status", "--json"))["profile"]["id"] == 1, "status under the dialog")
    app.click_control(CANCEL, title="MessageBox")


def test_exit_codes_help_and_quit(e2e):
    rc, out, err = run(e2e, "--help")
    check(rc == DONE and out.startswith("Usage: clavoractl") and "Exit status:" in out, f"--help: {rc} {out!r}")
    for args in (["status", "now"], ["profile"], ["light", "mode", "x", "--brightness", "hi"],
                 ["light", "mode", "x", "--colour", "12345"], ["frobnicate"], []):
        rc, out, err = run(e2e, *args)
        check(rc == USAGE and "clavoractl --help" in err and not out, f"{args}: {rc} {err!r}")
    rc, _, err = run(e2e, "status")
    check(rc == NOT_RUNNING and "not running" in err, f"without the program: {rc} {err!r}")

    app = e2e.start()
    check(app.instance("reload-texts") == "ok" and app.instance("no-such-command") == "ignored",
          "the instance commands changed")
    ok(e2e, "quit")
    check(app.wait_exit() == 0, "quit did not end the program with 0")
    check(run(e2e, "status")[0] == NOT_RUNNING, "status after quit")


def test_without_keyboard_commands_are_refused(e2e):
    e2e.start(modes=[])
    status = json.loads(ok(e2e, "status", "--json"))
    check(status["keyboard"]["attached"] is False and "profile" not in status, f"status {status}")
    refused(e2e, 960, "profile", "list")
    refused(e2e, 960, "light", "mode", "1")


def test_another_user_is_refused(e2e):
    if os.getuid() != 0:
        return  # needs root to act as another user
    app = e2e.start()
    path = os.path.join(app.runtime, DEVICE_NAME + ".sock")
    # Open the way, so only the peer checks stand between the other user and the program.
    os.chmod(e2e.root, 0o755)
    os.chmod(app.runtime, 0o777)
    os.chmod(path, 0o777)
    rc, out, err = run(e2e, "profile", "switch", "2", user=NOBODY)
    check(rc == REFUSED and "another user" in err and not out, f"as another user: {rc} {err!r}")

    def raw_request():
        os.setuid(NOBODY)
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.settimeout(5)
            s.connect(path)
            try:
                s.sendall(b"ctl\tprofile\tswitch\t--\t2\n")
                s.shutdown(socket.SHUT_WR)
                answer = s.recv(64)
            except (BrokenPipeError, ConnectionResetError):
                answer = b""  # hung up on before the request was read
            os._exit(0 if answer == b"" else 1)  # dropped without an answer

    pid = os.fork()
    if pid == 0:
        try:
            raw_request()
        except BaseException as error:  # noqa: B036 - the child reports anything to the parent
            print(f"the other user's request failed: {error!r}", flush=True)
        os._exit(2)
    _, status = os.waitpid(pid, 0)
    check(os.WEXITSTATUS(status) == 0, f"the program answered another user ({os.WEXITSTATUS(status)})")
    check(app.ui().program["profile"] == 1 and json.loads(ok(e2e, "status", "--json"))["profile"]["id"] == 1,
          "another user's request changed the profile")
