"""Software updates against an update server on the loopback interface: a newer version is
fetched, checked against its published digest, unpacked and started, and the program ends;
an archive that does not match its digest starts nothing and stays offered on the button."""

import hashlib
import io
import os
import zipfile

from clavora_e2e import check, ctl, wait_for

NEW_VERSION = "9.0.1"
PROGRAM = f"Keyboard-Software-{NEW_VERSION}"
ARCHIVE = PROGRAM + ".zip"


def publish(e2e, marker, digest_of=None):
    """The update server's software folder: the version, the archive (whose program writes
    `marker` with its arguments) and the archive's digest, of `digest_of` when given.
    Returns (base address, the folder served)."""
    served = os.path.join(e2e.root, "served")
    os.makedirs(os.path.join(served, "software"), exist_ok=True)
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED) as archive:
        # Made elsewhere: the program carries no execute permission of its own.
        archive.writestr(PROGRAM, f'#!/bin/sh\necho "started $*" > "{marker}"\n')
        archive.writestr("docs/readme.txt", "Release notes\n")
    write_published(served, data.getvalue(), digest_of)
    return e2e.start_update_server(served), served


def write_published(served, archive, digest_of=None):
    folder = os.path.join(served, "software")
    with open(os.path.join(folder, "version"), "w") as f:
        f.write(NEW_VERSION + "\n")
    with open(os.path.join(folder, ARCHIVE), "wb") as f:
        f.write(archive)
    digest = hashlib.sha256(archive if digest_of is None else digest_of).hexdigest()
    with open(os.path.join(folder, ARCHIVE + ".sha256"), "w") as f:
        f.write(f"{digest}  {ARCHIVE}\n")


def temp_folder(e2e):
    return os.path.join(e2e.env["XDG_DATA_HOME"], "Clavora Files", "temp")


def test_newer_software_is_started_and_the_program_ends(e2e):
    marker = os.path.join(e2e.root, "installer-ran")
    base, _ = publish(e2e, marker)
    app = e2e.start(app_folder=e2e.app_folder(base), wait=False)
    wait_for(lambda: os.path.exists(marker), "the update's program to write its marker", timeout=40)
    check(open(marker).read().strip() == "started", f"the program got arguments: {open(marker).read()!r}")
    code = app.wait_exit()
    check(code == 0, f"the program ended with {code}")
    left = sorted(os.listdir(temp_folder(e2e)))
    check(left == sorted(["docs", PROGRAM]), f"the update folder holds {left}")


def test_a_mismatching_digest_starts_nothing_and_the_button_offers_it_again(e2e):
    marker = os.path.join(e2e.root, "installer-ran")
    base, served = publish(e2e, marker, digest_of=b"some other archive")
    app = e2e.start(app_folder=e2e.app_folder(base), wait=False)
    ui = app.wait_ui(lambda u: u.has_window("MessageBox"), "the message about the digest", timeout=40)
    check(ui.text(32, title="MessageBox") == e2e.text(921), f"the message says {ui.text(32, title='MessageBox')!r}")
    app.wait_ui(lambda u: u.control(ctl.kSoftwareUpdate)["status"] == 1, "the software button's mark")
    app.settle(title="MessageBox")
    app.screenshot(title="MessageBox", save="digest-mismatch")
    app.click_control(33, title="MessageBox", settle=False)
    app.wait_ui(lambda u: not u.has_window("MessageBox"), "the message closed")
    app.settle(timeout=40)
    check(not os.path.exists(marker), "a program was started")
    left = os.listdir(temp_folder(e2e)) if os.path.isdir(temp_folder(e2e)) else []
    check(left == [], f"the update folder holds {left}")
    check(app.running(), "the program ended")

    # The server publishes the right digest now; the marked button fetches the update again.
    with open(os.path.join(served, "software", ARCHIVE), "rb") as f:
        write_published(served, f.read())
    app.click_tab(ctl.kTabSettings)
    app.click_control(ctl.kSoftwareUpdate)
    wait_for(lambda: os.path.exists(marker), "the update's program to write its marker", timeout=40)
    check(app.wait_exit() == 0, "the program did not end after starting the update")
