"""The music mode on the stand-in keyboards with a private sound server. Feature protocol: a
loud tone played into the default sink makes the level reports rise, silence brings them back
down. Report protocol: the tone makes the program stream changing colour frames, silence ends
them. Both are read from the raw reports the keyboard received."""

import math
import struct
import time
import wave

from clavora_e2e import check, ctl
from test_light import choose_mode, light_page

MUSIC = 408  # the music mode's name text
LEVEL_REPORT = "0723456789"  # report id and the level marker
QUIET = 2  # what silence may still read as
LEVEL_COLOUR = 0xFFFF00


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
    # The keyboard lights the effect itself: the picture shows it in one colour.
    app.wait_ui(lambda u: {k["colour"] for k in u.items(ctl.kLightPicture)} == {LEVEL_COLOUR}, "the picture in cyan")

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



# --- Streamed frames to the report-protocol model ---------------------------------------------

TESSEL = "Tessel 87"
START_STREAMING = "00f0f401"
STREAM_CHUNK = "00f1"
LIGHTING_INTERFACE = 3
CHUNKS_PER_FRAME = 6


def streamed(dump, since=-1.0):
    """(time, hex) of every lighting-interface report after `since`."""
    return [(r["t"], r["hex"]) for r in dump["output_reports"]
            if r["interface"] == LIGHTING_INTERFACE and r["t"] > since]


def frames(dump, since=-1.0):
    """Whole frames after `since`, each the 360-byte colour table put together from its chunks."""
    chunks = [bytes.fromhex(h) for _, h in streamed(dump, since) if h.startswith(STREAM_CHUNK)]
    tables = []
    for start in range(0, len(chunks) - CHUNKS_PER_FRAME + 1, CHUNKS_PER_FRAME):
        table = bytearray(360)
        for chunk in chunks[start:start + CHUNKS_PER_FRAME]:
            length, offset = chunk[2], chunk[3] | chunk[4] << 8  # offset low byte first
            table[offset:offset + length] = chunk[5:5 + length]
        tables.append(bytes(table))
    return tables


def test_tone_streams_changing_frames_to_the_report_keyboard(e2e):
    e2e.start_sound()
    app = e2e.start(emulator=TESSEL)
    app.click_tab(ctl.kTabLight)
    app.wait_ui(lambda u: u.shown(ctl.kLightLayout) and u.items(ctl.kModeList), "the light page")
    choose_mode(app, MUSIC)
    app.wait_ui(lambda u: u.shown(ctl.kForeType) and not u.shown(ctl.kMusicMode),
                "the visualizer controls without the level ones")

    # Silence paints every key black: nothing is worth streaming yet.
    time.sleep(2)
    check(not frames(app.emulator("dump")), "frames streamed in silence")

    tone = e2e.artifact("tone.wav")
    write_tone(tone, seconds=4, amplitude=0.5)
    player = e2e._spawn(["paplay", tone])
    loud = app.wait_dump(lambda d: len(frames(d)) >= 20, "frames streamed with the tone", timeout=15)
    starts = [r["t"] for r in loud["output_reports"] if r["hex"].startswith(START_STREAMING)]
    check(len(starts) == 1 and starts[0] <= streamed(loud)[0][0], f"real-time mode entered at {starts}")
    tables = frames(loud)
    check(all(any(table) for table in tables), "a streamed frame is all black")
    check(len(set(tables)) >= 5, f"{len(set(tables))} different frames of {len(tables)}: the colours stand still")
    app.screenshot(save="music-streaming")
    player.wait(timeout=20)

    # Silence again: the bars decay, the keys go black and the stream stops.
    ended = streamed(app.emulator("dump"))[-1][0]
    time.sleep(3)
    later = streamed(app.emulator("dump"), ended + 1500)
    check(not later, f"{len(later)} lighting reports long after the tone ended")

    # The picture follows: once every key is black again, no outline keeps a colour of the song
    # (the picture draws only the keys that change, so a key it missed would stay lit).
    ui = app.wait_ui(lambda u: all(k["colour"] == 0 for k in u.items(ctl.kLightPicture)), "the picture black again")
    shot = app.screenshot(save="music-silent-again")
    lit = [k["code"] for k in ui.items(ctl.kLightPicture)
           if shot.pixel(k["rect"][0], (k["rect"][1] + k["rect"][3]) // 2) != (0, 0, 0)]
    check(not lit, f"keys still drawn in colour after the tone: {lit}")
