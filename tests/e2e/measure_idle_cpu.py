#!/usr/bin/env python3
"""Measures the CPU the running program uses while idle on a page (a measurement, not a test).

    measure_idle_cpu.py [--bin-dir DIR] [--seconds 20] [--page keys|macros|light|settings|home]
                        [--light-mode TEXT] [--speed N] [--hidden] [--model NAME] [--sound]
                        [--shot FILE]

Starts the program on a private X server with the stand-in keyboard attached, opens the page,
waits until the program has settled, then reads the process's CPU time from /proc over the
interval and prints it as a share of one core. On the light page, --light-mode chooses the
mode whose name is that language text number (401 wave, ...) and --speed moves its speed
slider, so that the preview animates at that speed while it is measured. With --hidden the
window is closed into the tray first. Also prints each thread's wake-ups per second (its
context switches over the interval) and CPU share; the device worker is "clavora-worker".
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
from clavora_e2e import ctl, wait_for  # noqa: E402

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


def thread_counts(pid):
    """{thread id: (name, context switches, CPU seconds)} of every thread of the process."""
    threads = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            name = open(f"/proc/{pid}/task/{tid}/comm").read().strip()
            status = dict(line.split(":", 1) for line in open(f"/proc/{pid}/task/{tid}/status").read().splitlines())
            cpu = cpu_seconds(f"{pid}/task/{tid}")
        except OSError:
            continue  # ended meanwhile
        threads[tid] = (name, int(status["voluntary_ctxt_switches"]) + int(status["nonvoluntary_ctxt_switches"]), cpu)
    return threads


def print_threads(before, after, elapsed):
    for tid, (name, switches, cpu) in sorted(after.items(), key=lambda item: item[1][0]):
        _, switches_before, cpu_before = before.get(tid, (name, 0, 0.0))
        print(f"  thread {tid} {name}: {(switches - switches_before) / elapsed:.2f} wake-ups/s, "
              f"{100 * (cpu - cpu_before) / elapsed:.2f} % CPU")


def hide_into_tray(app):
    """The close button with the close behaviour set to hide (settings written at start)."""
    app.click_control(ctl.kClose)
    wait_for(lambda: app.state().get("visible") == 0, "the window hidden")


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
    parser.add_argument("--hidden", action="store_true", help="close the window into the tray first")
    parser.add_argument("--model", default="1", help="the stand-in keyboard's model name")
    parser.add_argument("--sound", action="store_true",
                        help="a private sound server playing a tone all through the measurement")
    parser.add_argument("--shot", help="a screenshot of the window into this PNG file at the end")
    args = parser.parse_args()
    e2e = clavora_e2e.E2E("idle-cpu", args.bin_dir, os.path.join(os.getcwd(), "e2e-artifacts", "idle-cpu"))
    try:
        if args.sound:
            e2e.start_sound()
        app = e2e.start(emulator=args.model, settings={"exit_mode": "1"} if args.hidden else None)
        if args.page != "keys":
            app.click_tab(TABS[args.page])
        if args.page == "light":
            preview_mode(app, args.light_mode, args.speed)
        app.settle()
        if args.hidden:
            hide_into_tray(app)
            time.sleep(1)  # the last paints and the hiding's own work
        if args.sound:
            play_tone(e2e, args.seconds + 30)
        pid = app.proc.pid
        start_cpu, start, threads = cpu_seconds(pid), time.monotonic(), thread_counts(pid)
        time.sleep(args.seconds)
        used, elapsed = cpu_seconds(pid) - start_cpu, time.monotonic() - start
        what = args.page + (f" (mode {args.light_mode or 'active'}, speed {args.speed})" if args.page == "light" else "")
        what += " page" + (", hidden in the tray" if args.hidden else "")
        print(f"{what}, {elapsed:.1f} s: {used:.2f} s of CPU = {100 * used / elapsed:.2f} % of one core")
        print_threads(threads, thread_counts(pid), elapsed)
        if args.shot:
            app.screenshot().save_png(os.path.abspath(args.shot))
    finally:
        e2e.close()


if __name__ == "__main__":
    main()
