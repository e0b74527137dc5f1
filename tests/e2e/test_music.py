"""The music mode on the stand-in keyboard (feature protocol) with a private sound server: a
loud tone played into the default sink makes the level reports rise, silence brings them back
down. The reports are read from the raw feature reports the keyboard received."""

import math
import struct
import wave

from clavora_e2e import check
from test_light import choose_mode, light_page

MUSIC = 408  # the music mode's name text
LEVEL_REPORT = "0723456789"  # report id and the level marker
QUIET = 2  # what silence may still read as


def write_tone(path, seconds, amplitude, frequency=440, rate=48000):
    """A stereo 16-bit sine, written here so the test needs no sound files."""
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(rate)
        frames = bytearray()
        for i in range(int(seconds * rate)):
            value = int(32767 * amplitude * math.sin(2 * math.pi * frequency * i / rate))
            frames += struct.pack("<hh", value, value)
        out.writeframes(bytes(frames))


def levels(dump, since=-1.0):
    """(time, mode, colour, level) of every level report after `since`."""
    found = []
    for report in dump["feature_reports"]:
        data = bytes.fromhex(report["hex"])
        if report["hex"].startswith(LEVEL_REPORT) and report["t"] > since:
            found.append((report["t"], data[5], data[6], data[7]))
    return found


def test_tone_raises_the_level_and_silence_lowers_it(e2e):
    e2e.start_sound()
    app = light_page(e2e)
    choose_mode(app, MUSIC)

    quiet = app.wait_dump(lambda d: len(levels(d)) >= 10, "level reports in silence", timeout=15)
    check(all(level <= QUIET for *_, level in levels(quiet)), f"silence reads low: {levels(quiet)[-10:]}")
    # The page's first music mode and colour go with every level.
    check(all(mode == 1 and colour == 0 for _, mode, colour, _ in levels(quiet)), "mode 1, colour 0")

    tone = e2e.artifact("tone.wav")
    write_tone(tone, seconds=4, amplitude=0.5)
    started = levels(quiet)[-1][0]
    player = e2e._spawn(["paplay", tone])
    # A 0.5 sine peaks at 16383: levels up to 63, most samples well above a quarter of that.
    loud = app.wait_dump(lambda d: sum(1 for *_, level in levels(d, started) if level >= 16) >= 5,
                         "levels rising with the tone", timeout=15)
    check(max(level for *_, level in levels(loud, started)) <= 64, "a level is |sample| / 256")
    player.wait(timeout=20)

    ended = levels(app.emulator("dump"))[-1][0]
    def fallen(dump):
        later = levels(dump, ended + 500)
        return len(later) >= 10 and all(level <= QUIET for *_, level in later[-10:])
    app.wait_dump(fallen, "levels falling in silence", timeout=15)

