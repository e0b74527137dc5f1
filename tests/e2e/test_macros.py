"""Macros as a user makes them: a new macro recorded by typing on the stand-in keyboard with
pauses, bound to a key through the custom key dialog, played by pressing that key (the stand-in's
virtual device shows the events in order with their delays), played twice, and deleted together
with the key's assignment."""

import time

from clavora_e2e import check, ctl, virtual_states, wait_for
from test_keys import armed, key_page, menu, release_all, store_row

KEY_A, KEY_B, KEY_Q = 4, 5, 20
VK_A, VK_B = 65, 66
ASSIGN_MACRO = 608
DIALOG = "CustomKeyDlg"
CHOICES, OK = 37, 44
MACRO_TAB, KEY_TAB = 2, 1

# What the user types while recording: (usage, pressed, pause after it in seconds).
TYPING = [(KEY_A, True, 0.25), (KEY_A, False, 0.40), (KEY_B, True, 0.15), (KEY_B, False, 0.0)]
# How far a recorded delay may lie from the pause typed (the socket and the window's queue).
RECORD_SLACK_MS = 60
# How far a played report may lie from when its delay says it is due.
PLAY_SLACK_MS = 15


def stored_events(app):
    with app.store() as db:
        return db.execute("SELECT type, value, delay_time FROM t_macrorecord ORDER BY macro_id, record_index").fetchall()


def macro_page(app):
    app.click_tab(MACRO_TAB)
    app.wait_ui(lambda u: u.shown(ctl.kMacroLayout), "the macro page")


def record_macro(app):
    """A new macro, recorded from TYPING; returns its stored events."""
    macro_page(app)
    app.click_control(ctl.kMacroNew)
    app.wait_ui(lambda u: [i["text"] for i in u.items(ctl.kMacroList)] == ["Macro 1"], "the new macro listed")
    app.click_control(ctl.kRecordStart)
    ui = app.wait_ui(lambda u: u.shown(ctl.kRecordStop), "the stop button")
    check(not ui.control(ctl.kTabBar)["enabled"], "the tab bar works while recording")
    app.emulator("clear")
    for usage, pressed, pause in TYPING:
        app.emulator(f"{'press' if pressed else 'release'} {usage}")
        time.sleep(pause)
    app.wait_ui(lambda u: len(u.items(ctl.kEventList)) == 4, "four recorded events")
    check(not app.emulator("dump")["virtual_reports"], "recorded keys reached the virtual keyboard")
    app.screenshot(save="recording")
    app.click_control(ctl.kRecordStop)
    ui = app.wait_ui(lambda u: u.shown(ctl.kRecordStart) and u.control(ctl.kTabBar)["enabled"], "recording stopped")
    check([i["text"] for i in ui.items(ctl.kEventList)] == ["A", "A", "B", "B"], f"listed {ui.items(ctl.kEventList)}")
    return wait_for(lambda: stored_events(app) if len(stored_events(app)) == 4 else None, "the events stored")


def bind_macro(app, key):
    app.click_tab(KEY_TAB)
    app.wait_ui(lambda u: u.shown(ctl.kKeyLayout), "the key page")
    menu(app, key, ASSIGN_MACRO)
    ui = app.wait_ui(lambda u: u.has_window(DIALOG) and len(u.items(CHOICES, title=DIALOG)) == 1, "the macro choices")
    check(ui.items(CHOICES, title=DIALOG)[0]["text"] == "Macro 1", f"choices {ui.items(CHOICES, title=DIALOG)}")
    armed(app, lambda: app.click_control(OK, title=DIALOG))
    app.wait_ui(lambda u: not u.has_window(DIALOG, visible=False), "the dialog closed")


def played_runs(reports):
    """The keyboard reports of each run, split at the groups of four empty reports a run ends
    with (the group before the first run left out)."""
    runs, run, i = [], [], 0
    while i < len(reports):
        if release_all(reports, i):
            if run:
                runs.append(run)
            run, i = [], i + 4
        else:
            run.append(reports[i])
            i += 1
    return runs


def check_timing(run, delays):
    """Each report of a run comes its predecessor's delay (at least 5 ms) after it."""
    for before, after, delay in zip(run, run[1:], delays):
        gap = after["t"] - before["t"]
        check(abs(gap - max(delay, 5)) <= PLAY_SLACK_MS, f"{gap:.1f} ms between reports, the delay says {delay}: {run}")


def test_record_bind_play_and_delete_a_macro(e2e):
    app = key_page(e2e)
    events = record_macro(app)
    check([(t, v) for t, v, _ in events] == [(2, VK_A), (3, VK_A), (2, VK_B), (3, VK_B)], f"stored {events}")
    for (_, pressed, pause), (_, _, delay) in zip(TYPING, events):
        check(abs(delay - pause * 1000) <= RECORD_SLACK_MS, f"recorded {delay} ms for a pause of {pause} s: {events}")
    delays = [delay for _, _, delay in events]

    bind_macro(app, KEY_Q)
    check(store_row(app, KEY_Q)[:1] == (3,), f"Q does {store_row(app, KEY_Q)}")
    app.tap(KEY_Q)
    dump = app.wait_dump(lambda d: len(played_runs(d["virtual_reports"])) >= 1 and len(d["virtual_reports"]) >= 12,
                         "the macro played")
    check(virtual_states(dump) == [frozenset({KEY_A}), frozenset(), frozenset({KEY_B}), frozenset()],
          f"played {virtual_states(dump)}")
    runs = played_runs(dump["virtual_reports"])
    check(len(runs) == 1 and len(runs[0]) == 4, f"runs {runs}")
    check_timing(runs[0], delays)

    # Two runs, with everything let go between them.
    macro_page(app)
    app.click_rect(app.ui().item(ctl.kMacroList, index=0)["rect"])
    app.wait_ui(lambda u: len(u.items(ctl.kEventList)) == 4, "the macro shown")
    app.click_control(ctl.kPlayCount)
    app.type("2")
    armed(app, lambda: app.key("Return"))
    with app.store() as db:
        check(db.execute("SELECT play_times FROM t_macro_data").fetchall() == [(2,)], "the play count was not stored")
    app.tap(KEY_Q)
    dump = app.wait_dump(lambda d: len(played_runs(d["virtual_reports"])) >= 2, "the macro played twice")
    runs = played_runs(dump["virtual_reports"])
    check([len(run) for run in runs] == [4, 4], f"runs {runs}")
    for run in runs:
        check_timing(run, delays)

    # Deleting the macro gives Q its own job back.
    app.click_control(ctl.kMacroDelete)
    app.wait_ui(lambda u: not u.items(ctl.kMacroList), "the macro gone from the list")
    check(store_row(app, KEY_Q) is None, f"Q still does {store_row(app, KEY_Q)}")
    check(stored_events(app) == [], "the macro's events are still stored")
    app.screenshot(save="deleted")
    app.emulator("clear")
    app.tap(KEY_Q)
    dump = app.wait_dump(lambda d: len(virtual_states(d)) >= 2, "Q typing")
    check(virtual_states(dump) == [frozenset({KEY_Q}), frozenset()], f"Q typed {virtual_states(dump)}")
