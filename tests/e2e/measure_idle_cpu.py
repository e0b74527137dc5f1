#!/usr/bin/env python3
"""Measures the CPU the running program uses while idle on a page (a measurement, not a test).

    measure_idle_cpu.py [--bin-dir DIR] [--seconds 20] [--page keys|macros|light|settings|home]
                        [--light-mode TEXT] [--speed N] [--sound] [--emulator MODEL]

Starts the program on a private X server with the stand-in keyboard attached, opens the page,
waits until the program has settled, then reads the process's CPU time from /proc over the
interval and prints it as a share of one core. On the light page, --light-mode chooses the
mode whose name is that language text number (401 wave, ...) and --speed moves its speed
slider, so that the preview animates at that speed while it is measured.
"""

import argparse
import math
import os
import struct
import sys
import time
import wave

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clavora_e2e  # noqa: E402
from clavora_e2e import ctl  # noqa: E402

TABS = {"home": ctl.kTabHome, "keys": ctl.kTabKeys, "macros": ctl.kTabMacros, "light": ctl.kTabLight,
        "settings": ctl.kTabSettings}


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime + stime


def preview_mode(app, name_text, speed):
    """Chooses a light mode and sets its speed (a click on the slider's step)."""
    ui = app.wait_ui(lambda u: u.shown(ctl.kModeList) and u.items(ctl.kModeList), "the light modes")
    if name_text:
        app.click_rect(ui.item(ctl.kModeList, text=app.e2e.text(name_text))["rect"])
        ui = app.settle()
    if speed is not None:
        left, top, right, bottom = ui.rect(ctl.kSpeed)
        steps = 5  # 0 to 4
        app.click(left + int((speed + 0.5) * (right - left - 36) / steps), (top + bottom) // 2)
        app.wait_ui(lambda u: u.control(ctl.kSpeed)["value"] == speed, f"speed {speed}")


def play_tone(e2e, seconds):
    """A 500 Hz sine at half scale, played into the default sink for `seconds`."""
    path = e2e.artifact("tone.wav")
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(48000)
        period = bytearray()
        for i in range(480):  # 10 ms: five whole cycles
            value = int(16383 * math.sin(2 * math.pi * 500 * i / 48000))
            period += struct.pack("<hh", value, value)
        out.writeframes(bytes(period) * int(seconds * 100))
    e2e._spawn(["paplay", path])
    time.sleep(3)  # the first data of an idle sink can take a while


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin-dir", default=os.path.join(here, "..", "..", "build", "release", "bin"))
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--page", choices=sorted(TABS), default="keys")
    parser.add_argument("--light-mode", type=int, help="light page: the mode's name text number")
    parser.add_argument("--speed", type=int, help="light page: the speed slider's value")
    parser.add_argument("--sound", action="store_true",
                        help="a private sound server playing a tone all through the measurement")
    parser.add_argument("--emulator", default="1", help="the stand-in keyboard (CLAVORA_EMULATOR)")
    args = parser.parse_args()
    e2e = clavora_e2e.E2E("idle-cpu", args.bin_dir, os.path.join(os.getcwd(), "e2e-artifacts", "idle-cpu"))
    try:
        if args.sound:
            e2e.start_sound()
        app = e2e.start(emulator=args.emulator)
        if args.page != "keys":
            app.click_tab(TABS[args.page])
        if args.page == "light":
            preview_mode(app, args.light_mode, args.speed)
        app.settle()
        if args.sound:
            play_tone(e2e, args.seconds + 30)
        pid = app.proc.pid
        start_cpu, start = cpu_seconds(pid), time.monotonic()
        time.sleep(args.seconds)
        used, elapsed = cpu_seconds(pid) - start_cpu, time.monotonic() - start
        what = args.page + (f" (mode {args.light_mode or 'active'}, speed {args.speed})" if args.page == "light" else "")
        print(f"{what} page, {elapsed:.1f} s: {used:.2f} s of CPU = {100 * used / elapsed:.2f} % of one core")
    finally:
        e2e.close()


if __name__ == "__main__":
    main()
