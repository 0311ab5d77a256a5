#!/usr/bin/python3
"""Writes the sound effects of Critter Lanes into assets/sounds/effects/ as Ogg Vorbis: each one a
few notes of Debian's General MIDI sound font (fluid-soundfont-gm) played through fluidsynth, a
sound made with sox's own generators, or both mixed, shaped with sox (trimmed, filtered, faded,
levelled). The frequent effects come in variants, <name>_1.ogg, <name>_2.ogg, ..., which the game
takes turns with; the others are <name>.ogg. Run it again after changing a recipe:

    scripts/make_effects.py          (needs fluidsynth, fluid-soundfont-gm, sox and ffmpeg)

The encoded files are committed, so a build needs none of these tools. The win and lose jingles
in the same folder are made by scripts/make_music.py.
"""
import os
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "sounds", "effects")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
TICKS = 480
DRUMS = 9  # the General MIDI percussion channel


def run(*args):
    subprocess.run([str(a) for a in args], check=True, capture_output=True)


def var_len(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


def midi(notes):
    """One track at 120 beats a minute (a tick is 1/960 s): notes are (channel, program, pitch,
    velocity, start seconds, length seconds); the program is ignored on the drums."""
    events = []
    for channel in sorted({n[0] for n in notes}):
        program = next(n[1] for n in notes if n[0] == channel)
        if channel != DRUMS:
            events.append((0, 0, bytes([0xC0 | channel, program])))
    for channel, _, pitch, velocity, start, length in notes:
        on = round(start * 960)
        events.append((on, 2, bytes([0x90 | channel, pitch, velocity])))
        events.append((on + max(1, round(length * 960)), 1, bytes([0x80 | channel, pitch, 0])))
    data, last = b"", 0
    for tick, _, ev in sorted(events, key=lambda e: (e[0], e[1])):
        data += var_len(tick - last) + ev
        last = tick
    data += b"\x00\xff\x2f\x00"
    track = b"MTrk" + struct.pack(">I", len(data)) + data
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + track


class Maker:
    def __init__(self, tmp):
        self.tmp = tmp
        self.count = 0

    def path(self):
        self.count += 1
        return os.path.join(self.tmp, f"s{self.count}.wav")

    def notes(self, *notes):
        """The notes through fluidsynth, as a mono file."""
        mid = self.path()[:-4] + ".mid"
        with open(mid, "wb") as f:
            f.write(midi(notes))
        stereo, mono = self.path(), self.path()
        run("fluidsynth", "-ni", "-q", "-g", "0.8", "-r", RATE, "-F", stereo, SOUNDFONT, mid)
        run("sox", stereo, mono, "remix", "1-2")
        return mono

    def synth(self, seconds, *generator):
        """sox's own generator (`synth` arguments after the length), as a mono file."""
        out = self.path()
        run("sox", "-n", "-r", RATE, "-c", 1, out, "synth", seconds, *generator)
        return out

    def mix(self, *parts):
        out = self.path()
        run("sox", "-m", *parts, out)
        return out

    def join(self, *parts):
        """The parts one after the other."""
        out = self.path()
        run("sox", *parts, out)
        return out

    def shape(self, src, *effects):
        out = self.path()
        run("sox", src, out, *effects)
        return out


def finish(src, name, peak_db, fade):
    """Trims the silence before the sound and after it, fades its end and sets its peak level."""
    with tempfile.TemporaryDirectory() as tmp:
        trimmed = os.path.join(tmp, "t.wav")
        run("sox", src, trimmed, "silence", 1, 0.0005, "-55d", "reverse", "silence", 1, 0.01, "-55d", "reverse")
        level = os.path.join(tmp, "l.wav")
        run("sox", trimmed, level, "fade", "t", 0.002, "-0", fade, "gain", "-n", peak_db)
        run("ffmpeg", "-loglevel", "error", "-y", "-i", level, "-c:a", "libvorbis", "-q:a", 3, "-map_metadata", "-1",
            "-fflags", "+bitexact", os.path.join(OUT, name + ".ogg"))


# Percussion keys of the General MIDI set.
KICK, SIDE_STICK, SNARE, CLAP, LOW_TOM, HI_TOM, CRASH, SPLASH_CYMBAL = 36, 37, 38, 39, 41, 50, 49, 55
CLAVES, HI_WOOD, LOW_WOOD, CUICA_MUTE, TRIANGLE, VIBRASLAP, GUIRO = 75, 76, 77, 78, 81, 58, 73
# Programs.
CELESTA, GLOCKENSPIEL, MARIMBA, XYLOPHONE, PIZZICATO, TIMPANI, KOTO = 8, 9, 12, 13, 45, 47, 107
TUBA, CLARINET, BASSOON, BOTTLE = 58, 71, 70, 76


def shoot(m, k):
    # A flick of the wrist: a wood block's knock and a short falling whistle.
    knock = m.notes((DRUMS, 0, (HI_WOOD, CLAVES, LOW_WOOD)[k], 90, 0, 0.05))
    pew = m.synth(0.09, "sine", f"{1500 - 200 * k}-{520 + 60 * k}")
    return m.shape(m.mix(knock, m.shape(pew, "vol", 0.35)), "highpass", 300), -12, 0.04


def hit(m, k):
    # The shot lands: a thump with a little grit.
    drum = m.notes((DRUMS, 0, (LOW_TOM, KICK, SNARE)[k], 110, 0, 0.1))
    grit = m.shape(m.synth(0.07, "brownnoise"), "lowpass", 1800, "vol", 0.4)
    return m.mix(drum, grit), -11, 0.05


def bite(m, k):
    # Chomp: two quick snaps of noise, a mouthful between them.
    snap = m.shape(m.synth(0.045, "pinknoise"), "bandpass", 900 + 250 * k, "1.2q", "fade", "t", 0, "-0", 0.035)
    gap = m.shape(m.synth(0.04 + 0.01 * k, "sine", 100), "vol", 0)
    guiro = m.notes((DRUMS, 0, GUIRO if k != 1 else VIBRASLAP, 60, 0, 0.1))
    chomp = m.join(snap, gap, snap)
    return m.mix(chomp, m.shape(guiro, "vol", 0.5)), -9, 0.04


def death(m, k):
    # A monster gives up: a falling warble into a soft puff.
    fall = m.synth(0.32, "triangle", f"{520 - 60 * k}:{130 - 20 * k}", "tremolo", 18, 40)
    puff = m.shape(m.synth(0.25, "pinknoise"), "lowpass", 1200, "fade", "t", 0.05, "-0", 0.2, "vol", 0.5)
    return m.mix(fall, puff), -8, 0.12


def blast(m, k):
    # A boom: timpani and a bass drum under a rumble of low noise.
    boom = m.notes((DRUMS, 0, KICK, 127, 0, 0.3), (1, TIMPANI, 38 + 3 * k, 120, 0, 0.6))
    rumble = m.shape(m.synth(0.7, "brownnoise"), "lowpass", 500 + 150 * k, "fade", "t", 0.005, "-0", 0.6)
    return m.shape(m.mix(boom, rumble), "overdrive", 6), -3, 0.3


def splash(m, k):
    # Water: a wash of noise, bright then dulling, with a bubble rising out of it.
    wash = m.shape(m.synth(0.4, "pinknoise"), "highpass", 700, "fade", "t", 0.01, "-0", 0.35, "reverb", 30)
    bubble = m.synth(0.09, "sine", f"{300 + 80 * k}:{900 + 150 * k}")
    return m.mix(wash, m.shape(bubble, "pad", 0.06 + 0.04 * k, "vol", 0.5)), -8, 0.15


def pickup(m, k):
    # Gold in the pocket: a celesta flicks up two notes.
    base = (79, 81)[k]
    notes = m.notes((0, CELESTA, base, 100, 0, 0.08), (0, CELESTA, base + 7, 110, 0.06, 0.25))
    return notes, -7, 0.15


def coin(m, k):
    # A coin: a bright glockenspiel "ching", the second note a fourth up.
    base = (88, 86)[k]
    notes = m.notes((0, GLOCKENSPIEL, base, 110, 0, 0.06), (0, GLOCKENSPIEL, base + 5, 120, 0.07, 0.4),
                    (DRUMS, 0, TRIANGLE, 50, 0.07, 0.2))
    return notes, -6, 0.2


def place(m, k):
    # An animal sets down: a marimba note and a soft knock.
    notes = m.notes((0, MARIMBA, (67, 72)[k], 105, 0, 0.2), (DRUMS, 0, SIDE_STICK, 55, 0, 0.05))
    return notes, -8, 0.1


def refuse(m, k):
    # Not now: a low "uh-uh" of two bassoon notes, the second lower.
    notes = m.notes((0, BASSOON, 50, 100, 0, 0.1), (0, BASSOON, 46, 100, 0.14, 0.16))
    return notes, -8, 0.06


def remove(m, k):
    # The unit is sent home: a pizzicato slide down and a whoosh going away.
    notes = m.notes((0, PIZZICATO, 72, 100, 0, 0.08), (0, PIZZICATO, 67, 95, 0.07, 0.08),
                    (0, PIZZICATO, 60, 90, 0.14, 0.15))
    whoosh = m.shape(m.synth(0.3, "pinknoise"), "bandpass", 1500, "0.7q", "fade", "t", 0.1, "-0", 0.18, "vol", 0.35)
    return m.mix(notes, whoosh), -9, 0.08


def button(m, k):
    # A press: a short, dry click of a stick and a high xylophone tick.
    notes = m.notes((DRUMS, 0, SIDE_STICK, 80, 0, 0.03), (0, XYLOPHONE, 96, 60, 0, 0.03))
    return notes, -14, 0.03


def board(m, k):
    # A board comes up: a small celesta chord, rolled.
    notes = m.notes((0, CELESTA, 72, 90, 0, 0.5), (0, CELESTA, 76, 90, 0.04, 0.5), (0, CELESTA, 79, 95, 0.08, 0.6))
    return notes, -9, 0.2


# Name, recipe, variants (1: a single file without a number).
EFFECTS = (
    ("shoot", shoot, 3), ("hit", hit, 3), ("bite", bite, 3), ("death", death, 2), ("blast", blast, 2),
    ("splash", splash, 2), ("pickup", pickup, 2), ("coin", coin, 2), ("place", place, 2),
    ("refuse", refuse, 1), ("remove", remove, 1), ("button", button, 1), ("board", board, 1),
)


def main():
    os.makedirs(OUT, exist_ok=True)
    written = 0
    with tempfile.TemporaryDirectory() as tmp:
        m = Maker(tmp)
        for name, recipe, variants in EFFECTS:
            for k in range(variants):
                src, peak, fade = recipe(m, k)
                file = name if variants == 1 else f"{name}_{k + 1}"
                finish(src, file, peak, fade)
                written += 1
    print(f"wrote {written} effects into {OUT}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
