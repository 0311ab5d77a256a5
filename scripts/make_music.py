#!/usr/bin/python3
"""Writes the battle music of Critter Lanes: three tunes of our own (day, night, boss) as MIDI files,
played with the General MIDI sound font of Debian's fluid-soundfont-gm through fluidsynth and
encoded as Ogg Vorbis with ffmpeg into assets/sounds/. Run it again after changing a tune:

    scripts/make_music.py            (needs fluidsynth, fluid-soundfont-gm and ffmpeg)

The encoded files are committed, so a build needs none of these tools. Each tune loops: it ends on
the bar before its first one, and the last notes are let go before the end.
"""
import os
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "sounds")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
TICKS = 480  # per quarter note


def var_len(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


class Track:
    def __init__(self, channel, program, volume=100):
        self.channel = channel
        self.events = []  # (tick, bytes)
        self.events.append((0, bytes([0xC0 | channel, program])))
        self.events.append((0, bytes([0xB0 | channel, 7, volume])))

    def note(self, start, length, pitch, velocity=90):
        self.events.append((start, bytes([0x90 | self.channel, pitch, velocity])))
        self.events.append((start + length - 1, bytes([0x80 | self.channel, pitch, 0])))

    def encode(self):
        data = b""
        last = 0
        for tick, ev in sorted(self.events, key=lambda e: (e[0], e[1][0] & 0xF0 == 0x90)):
            data += var_len(tick - last) + ev
            last = tick
        data += var_len(0) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(data)) + data


def midi(tracks, tempo_bpm):
    tempo = Track(0, 0)
    tempo.events = [(0, b"\xff\x51\x03" + struct.pack(">I", int(60_000_000 / tempo_bpm))[1:])]
    body = tempo.encode() + b"".join(t.encode() for t in tracks)
    return b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks) + 1, TICKS) + body


# Chords as MIDI notes of their root; melody lines as scale steps over each bar.
MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]


def pitch(key, scale, step):
    octave, degree = divmod(step, 7)
    return key + 12 * octave + scale[degree]


def tune(key, scale, chords, melody, bass_pattern, tempo, lead, pad, bass_program, drums):
    q = TICKS
    lead_t = Track(0, lead, 96)
    pad_t = Track(1, pad, 64)
    bass_t = Track(2, bass_program, 100)
    drum_t = Track(9, 0, 80)
    bar = 4 * q
    for b, chord in enumerate(chords):
        start = b * bar
        root = pitch(key, scale, chord)
        # The pad holds a triad of the scale; the bass walks its pattern.
        for third in (0, 2, 4):
            pad_t.note(start, bar - q // 4, pitch(key, scale, chord + third) + 12, 60)
        for i, (beat, step, length) in enumerate(bass_pattern):
            bass_t.note(start + int(beat * q), int(length * q), root - 12 + step, 95)
        for beat, step, length in melody[b % len(melody)]:
            lead_t.note(start + int(beat * q), int(length * q), pitch(key, scale, chord + step) + 12, 88)
        for beat, note, vel in drums:
            drum_t.note(start + int(beat * q), q // 4, note, vel)
    return midi([lead_t, pad_t, bass_t, drum_t], tempo)


KICK, SNARE, HAT, SHAKER, TOM = 36, 38, 42, 70, 45

DAY = tune(
    key=60, scale=MAJOR, chords=[0, 4, 5, 3, 0, 4, 3, 4], tempo=112,
    melody=[
        [(0, 4, 1), (1, 2, 0.5), (1.5, 4, 0.5), (2, 7, 1.5), (3.5, 4, 0.5)],
        [(0, 2, 1), (1, 4, 1), (2, 0, 1), (3, 2, 1)],
        [(0, 4, 0.5), (0.5, 5, 0.5), (1, 7, 1), (2, 4, 1), (3, 2, 1)],
        [(0, 0, 1.5), (1.5, 2, 0.5), (2, 4, 2)],
    ],
    bass_pattern=[(0, 0, 1), (1.5, 7, 0.5), (2, 0, 1), (3, 7, 1)],
    lead=72, pad=48, bass_program=33,  # flute, strings, fingered bass
    drums=[(0, KICK, 90), (1, HAT, 50), (2, SNARE, 70), (3, HAT, 50), (2.5, KICK, 70)],
)

NIGHT = tune(
    key=57, scale=MINOR, chords=[0, 5, 2, 6, 0, 3, 4, 4], tempo=84,
    melody=[
        [(0, 4, 2), (2, 2, 1), (3, 0, 1)],
        [(0, 2, 1.5), (1.5, 4, 0.5), (2, 7, 2)],
        [(0, 4, 1), (1, 5, 1), (2, 4, 1), (3, 2, 1)],
        [(0, 0, 3), (3, 2, 1)],
    ],
    bass_pattern=[(0, 0, 2), (2, 7, 2)],
    lead=11, pad=89, bass_program=32,  # vibraphone, warm pad, acoustic bass
    drums=[(0, KICK, 60), (2, SHAKER, 40), (3, SHAKER, 35)],
)

BOSS = tune(
    key=50, scale=MINOR, chords=[0, 0, 5, 6, 0, 0, 3, 4], tempo=140,
    melody=[
        [(0, 0, 0.5), (0.5, 0, 0.5), (1, 2, 0.5), (1.5, 3, 0.5), (2, 4, 1), (3, 3, 1)],
        [(0, 7, 1), (1, 6, 0.5), (1.5, 4, 0.5), (2, 3, 1), (3, 4, 1)],
    ],
    bass_pattern=[(0, 0, 0.5), (0.5, 0, 0.5), (1, 12, 0.5), (1.5, 0, 0.5), (2, 0, 0.5), (2.5, 0, 0.5),
                  (3, 12, 0.5), (3.5, 7, 0.5)],
    lead=30, pad=61, bass_program=38,  # distortion guitar, brass, synth bass
    drums=[(0, KICK, 100), (0.5, HAT, 60), (1, SNARE, 90), (1.5, KICK, 80), (2, KICK, 100), (2.5, HAT, 60),
           (3, SNARE, 90), (3.5, TOM, 70)],
)


def render(name, data):
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, name + ".mid")
        wav = os.path.join(tmp, name + ".wav")
        with open(mid, "wb") as f:
            f.write(data)
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", "44100", "-F", wav, SOUNDFONT, mid],
                       check=True)
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", wav, "-ac", "2", "-c:a", "libvorbis",
                        "-q:a", "3", os.path.join(OUT, name + ".ogg")], check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in (("day", DAY), ("night", NIGHT), ("boss", BOSS)):
        render(name, data)
        print("wrote", os.path.join(OUT, name + ".ogg"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
