"""The program against a real input service process: clavora-inputd runs unprivileged on its
stand-in keyboard and virtual device, with its socket in the test's runtime folder, and the
program (on the stand-in HID keyboard as usual) reaches its key filter only through that socket."""

import json
import os
import subprocess

from clavora_e2e import ask_socket, check, ctl, virtual_states, wait_for
from test_keys import KEY_A, KEY_B, KEY_C, click_key


class Service:
    def __init__(self, e2e):
        run = e2e.env["XDG_RUNTIME_DIR"]
        self.socket = os.path.join(run, "inputd.sock")
        self.control = os.path.join(run, "inputd-standin.sock")
        output = open(os.path.join(e2e.root, "clavora-inputd.stderr"), "ab")
        self.proc = e2e._spawn([os.path.join(e2e.bin_dir, "clavora-inputd"), "--socket", self.socket,
                                "--stand-in", self.control, "--keyboards", os.devnull, "--idle-exit", "0"],
                               stdout=output, stderr=subprocess.STDOUT)
        wait_for(lambda: os.path.exists(self.socket) and os.path.exists(self.control), "the input service's sockets")

    def ask(self, command):
        answer = ask_socket(self.control, command)
        return json.loads(answer) if command == "dump" else answer

    def tap(self, usage):
        """Presses and releases a key; False when the service does not have the keyboard."""
        return self.ask(f"press {usage}") == "ok" and self.ask(f"release {usage}") == "ok"

    def typed(self, usage):
        """The keyboard states a tap of `usage` leaves on the virtual keyboard."""
        self.ask("clear")
        if not self.tap(usage):
            return None
        return virtual_states(self.ask("dump"))


def test_a_key_remapped_through_the_input_service(e2e):
    service = Service(e2e)
    app = e2e.start(env={"CLAVORA_INPUTD_SOCKET": service.socket})
    app.wait_ui(lambda u: u.shown(ctl.kKeyLayout) and len(u.items(ctl.kProfileList)) == 3, "the key page")
    wait_for(lambda: service.typed(KEY_A) == [frozenset({KEY_A}), frozenset()], "A typing A through the service")

    click_key(app, KEY_A)
    app.wait_ui(lambda u: u.control(ctl.kKeyPicture)["selected"] == u.item(ctl.kKeyPicture, code=KEY_A)["index"],
                "A selected")
    app.click_rect(app.ui().item(ctl.kKeyChooser, data=KEY_B)["rect"])
    wait_for(lambda: service.typed(KEY_A) == [frozenset({KEY_B}), frozenset()], "A typing B through the service")
    check(service.typed(KEY_C) == [frozenset({KEY_C}), frozenset()], "C no longer typing C")
    check(not app.emulator("dump")["virtual_reports"], "the program wrote virtual reports itself")

    # The user's session stops being the active one: the keyboard goes back to the system at
    # once; when it is active again the program arms the service again by itself.
    check(service.ask("session inactive") == "ok", "session switch refused")
    wait_for(lambda: service.typed(KEY_A) is None, "the keyboard given back")
    check(service.ask("session active") == "ok", "session switch refused")
    wait_for(lambda: service.typed(KEY_A) == [frozenset({KEY_B}), frozenset()], "A typing B again after the switch")
