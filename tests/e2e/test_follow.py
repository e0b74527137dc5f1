"""Profiles that follow the application in front: a profile tied to another application's
window class is current while a window of that application is active, and the profile the
user chose comes back when another window is. The windows are plain X windows of their own
processes; openbox makes them active and names them on the root window."""

from clavora_e2e import check, ctl
from test_keys import KEY_A, KEY_C, armed, choose, click_profile, expect_a_types, key_page

GAME = "ClavoraGame"
NOTES = "ClavoraNotes"
DROP_DOWN = "ComboWnd"
DROP_DOWN_LIST = 88
ARROW_FROM_RIGHT = 19  # the arrow's centre, from the field's right edge


def activate(e2e, window):
    e2e.xdotool("windowactivate", "--sync", window)


def drawn_rows(ui):
    rows = ui.items(DROP_DOWN_LIST, title=DROP_DOWN)
    return rows if rows and all(r["rect"][2] > r["rect"][0] for r in rows) else None


def pick_application(app, name):
    """Opens the application field's list from its arrow and picks `name`; returns the list."""
    field = app.ui().rect(ctl.kProfileApp)
    app.click(field[2] - ARROW_FROM_RIGHT, (field[1] + field[3]) // 2)
    ui = app.wait_ui(lambda u: u.has_window(DROP_DOWN) and drawn_rows(u), "the list of applications")
    app.screenshot(save="application-list")
    rows = drawn_rows(ui)
    app.click_rect(next(r for r in rows if r["text"] == name)["rect"], title=DROP_DOWN)
    app.wait_ui(lambda u: u.text(ctl.kProfileApp) == name, f"the field showing {name}")
    return [r["text"] for r in rows]


def type_application(app, name):
    """Types a name into the application field (its text is selected when it opens)."""
    app.click_control(ctl.kProfileApp)
    if name:
        app.type(name)
    else:
        app.key("BackSpace")
    app.key("Return")
    app.wait_ui(lambda u: u.text(ctl.kProfileApp) == name, f"the field showing {name!r}")


def test_profile_follows_the_application_in_front(e2e):
    app = key_page(e2e)
    game = e2e.start_x_window("clavora-game", GAME, "Game")
    notes = e2e.start_x_window("clavora-notes", NOTES, "Notes")
    activate(e2e, app.window_id())

    # Profile 2: A types C, and it follows the game.
    armed(app, lambda: click_profile(app, 1))
    choose(app, KEY_A, KEY_C)
    listed = pick_application(app, GAME)
    check(listed == [GAME, NOTES], f"the list offered {listed}")
    # Profile 1 is the user's choice.
    armed(app, lambda: click_profile(app, 0))
    check(app.ui().text(ctl.kProfileApp) == "", "profile 1 shows an application")
    expect_a_types(app, KEY_A)

    armed(app, lambda: activate(e2e, game))
    app.wait_ui(lambda u: u.control(ctl.kProfileList)["selected"] == 1, "profile 2 with the game in front")
    expect_a_types(app, KEY_C)

    armed(app, lambda: activate(e2e, notes))
    app.wait_ui(lambda u: u.control(ctl.kProfileList)["selected"] == 0, "profile 1 with another window in front")
    expect_a_types(app, KEY_A)

    with app.store() as db:
        rows = db.execute("SELECT name, status, app FROM t_profile_data ORDER BY profile").fetchall()
    check(rows == [("Profile 1", 1, ""), ("Profile 2", 0, GAME), ("Profile 3", 0, "")], f"stored: {rows}")


def test_typed_names_tie_by_instance_or_class_and_an_empty_one_unties(e2e):
    app = key_page(e2e)
    game = e2e.start_x_window("clavora-game", GAME, "Game")
    activate(e2e, app.window_id())
    armed(app, lambda: click_profile(app, 1))
    choose(app, KEY_A, KEY_C)
    type_application(app, "clavora-game")
    armed(app, lambda: click_profile(app, 0))
    app.screenshot(save="key-page")

    # Matched by the window's instance name.
    armed(app, lambda: activate(e2e, game))
    app.wait_ui(lambda u: u.control(ctl.kProfileList)["selected"] == 1, "profile 2 with the game in front")
    expect_a_types(app, KEY_C)

    # Untied, profile 2 gives way to profile 3, tied to the same game by its class.
    activate(e2e, app.window_id())
    app.wait_ui(lambda u: u.control(ctl.kProfileList)["selected"] == 0, "profile 1 in the program")
    click_profile(app, 1)
    type_application(app, "")
    click_profile(app, 2)
    type_application(app, GAME)
    armed(app, lambda: click_profile(app, 0))
    armed(app, lambda: activate(e2e, game))
    app.wait_ui(lambda u: u.control(ctl.kProfileList)["selected"] == 2, "profile 3 with the game in front")
    expect_a_types(app, KEY_A)
    with app.store() as db:
        apps = db.execute("SELECT app FROM t_profile_data ORDER BY profile").fetchall()
    check(apps == [("",), ("",), (GAME,)], f"stored: {apps}")
