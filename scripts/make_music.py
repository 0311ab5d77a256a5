#!/usr/bin/python3
"""Writes the music of Critter Lanes: four tunes of our own (day, night and boss for the battles, menu
for Home, the level choice and the preview) and the win and lose jingles, as MIDI files played with
the General MIDI sound font of Debian's fluid-soundfont-gm through fluidsynth, levelled with sox and
encoded as Ogg Vorbis with ffmpeg into assets/sounds/ (the jingles into assets/sounds/effects/):

    scripts/make_music.py            (needs fluidsynth, fluid-soundfont-gm, sox and ffmpeg)

The encoded files are committed, so a build needs none of these tools. Each tune loops without a
gap: it is played three times over and the middle time is kept, cut on its bar lines, and its file
carries LOOPSTART/LOOPLENGTH tags so that the player loops on those frames exactly. Every tune and
jingle is brought to one loudness (-18 LUFS integrated, EBU R128) by a single gain.
"""
import array
import os
import re
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "sounds")
EFFECTS = os.path.join(OUT, "effects")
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


def tune(key, scale, chords, melody, bass_pattern, tempo, lead, pad, bass_program, drums, times=1):
    """The tune's bars `times` over, one after the other."""
    q = TICKS
    lead_t = Track(0, lead, 96)
    pad_t = Track(1, pad, 64)
    bass_t = Track(2, bass_program, 100)
    drum_t = Track(9, 0, 80)
    bar = 4 * q
    for b, chord in enumerate(chords * times):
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

DAY = dict(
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

NIGHT = dict(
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

BOSS = dict(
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


# Home, the level choice and the preview: an easy-going tune under the menus.
MENU = dict(
    key=65, scale=MAJOR, chords=[0, 3, 4, 0, 5, 3, 1, 4], tempo=96,
    melody=[
        [(0, 2, 1), (1, 4, 1), (2, 7, 1.5), (3.5, 5, 0.5)],
        [(0, 4, 2), (2, 2, 1), (3, 0, 1)],
        [(0, 0, 0.5), (0.5, 2, 0.5), (1, 4, 1), (2, 2, 0.5), (2.5, 4, 0.5), (3, 7, 1)],
        [(0, 4, 3), (3, 2, 1)],
    ],
    bass_pattern=[(0, 0, 1.5), (1.5, 4, 0.5), (2, 7, 1), (3, 4, 1)],
    lead=12, pad=49, bass_program=32,  # marimba, slow strings, acoustic bass
    drums=[(0, KICK, 55), (1, SHAKER, 40), (2, SHAKER, 45), (2.5, KICK, 45), (3, SHAKER, 40)],
)

# The tunes that loop through a battle or a menu.
TUNES = (("day", DAY), ("night", NIGHT), ("boss", BOSS), ("menu", MENU))


def jingle(tempo, parts):
    """A few bars that play once: parts are (program, [(beat, length, pitch, velocity)]); channel 9
    is the drums."""
    tracks = []
    for channel, (program, notes) in enumerate(parts):
        channel = 9 if program is None else channel
        t = Track(channel, program or 0, 110)
        for beat, length, p, vel in notes:
            t.note(int(beat * TICKS), int(length * TICKS), p, vel)
        tracks.append(t)
    return midi(tracks, tempo)


# The win: a bright run up to a held major chord. The lose: a falling line that sinks into minor.
WIN = jingle(150, [
    (56, [(0, 0.5, 72, 100), (0.5, 0.5, 76, 100), (1, 0.5, 79, 105), (1.5, 0.5, 84, 110), (2, 0.5, 79, 95),
          (2.5, 2.5, 84, 115)]),
    (61, [(2.5, 2.5, 60, 95), (2.5, 2.5, 64, 95), (2.5, 2.5, 67, 95)]),
    (None, [(0, 0.5, 38, 80), (1, 0.5, 38, 80), (1.5, 0.25, 38, 70), (1.75, 0.25, 38, 80), (2.5, 1, 49, 100),
            (2.5, 0.5, 36, 110)]),
])
LOSE = jingle(84, [
    (57, [(0, 0.75, 67, 95), (0.75, 0.75, 66, 92), (1.5, 0.75, 65, 90), (2.25, 2.5, 64, 88)]),
    (48, [(2.25, 2.5, 52, 70), (2.25, 2.5, 55, 70), (2.25, 2.5, 60, 70)]),
    (None, [(2.25, 1, 41, 70)]),
])
JINGLES = (("win", WIN), ("lose", LOSE))

TARGET_LUFS = -18.0
RATE = 44100


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True)


def loudness(path):
    """Integrated loudness (LUFS) and true peak (dBTP) of a sound file, by EBU R128."""
    out = run("ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128=peak=true",
              "-f", "null", "-").stderr
    summary = out[out.rfind("Summary:"):]
    lufs = float(re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary).group(1))
    return lufs, peak


def synthesize(data, wav):
    mid = wav[:-4] + ".mid"
    with open(mid, "wb") as f:
        f.write(data)
    run("fluidsynth", "-ni", "-q", "-g", "0.6", "-r", str(RATE), "-F", wav, SOUNDFONT, mid)


def cut_loop(src, dst, first, count, blend=2205):
    """Frames [first, first + count) of a wave file, made to loop: its first `blend` frames fade from
    what follows its last frame in the file into its own, so the join is as smooth as any other
    moment of the tune (an effect whose modulation runs free would differ there by a click)."""
    with wave.open(src, "rb") as w:
        params = w.getparams()
        if params.sampwidth != 2:
            raise SystemExit(f"make_music: {src} is not 16-bit")
        w.setpos(first)
        frames = array.array("h", w.readframes(count + blend))
    ch = params.nchannels
    if len(frames) != (count + blend) * ch:
        raise SystemExit(f"make_music: {src} is shorter than {first + count + blend} frames")
    loop = frames[:count * ch]
    after = frames[count * ch:]
    for i in range(blend * ch):
        w_own = (i // ch) / blend
        loop[i] = round(after[i] * (1 - w_own) + loop[i] * w_own)
    with wave.open(dst, "wb") as w:
        w.setparams(params)
        w.writeframes(loop.tobytes())


def normalise(src, dst):
    """`src` brought to the target loudness by one gain, so the tune's own dynamics stay."""
    lufs, _ = loudness(src)
    run("sox", src, dst, "gain", f"{TARGET_LUFS - lufs:.2f}")
    lufs, peak = loudness(dst)
    if peak > -0.5:
        raise SystemExit(f"make_music: {dst} would clip at the target loudness (peak {peak} dBFS)")
    return lufs, peak


def encode(wav, ogg, tags=()):
    meta = []
    for key, value in tags:
        meta += ["-metadata", f"{key}={value}"]
    run("ffmpeg", "-loglevel", "error", "-y", "-i", wav, "-ac", "2", "-c:a", "libvorbis", "-q:a", "3",
        "-map_metadata", "-1", *meta, "-fflags", "+bitexact", ogg)


def render_tune(tmp, name, notes):
    """The tune played three times over; the middle time is cut out on its bar lines, so it begins
    with what the end of the last bar let ring, and its end runs into its beginning (cut_loop)."""
    wav = os.path.join(tmp, name + ".wav")
    synthesize(tune(**notes, times=3), wav)
    bars = len(notes["chords"])
    frames = round(bars * 4 * 60 / notes["tempo"] * RATE)
    loop = os.path.join(tmp, name + "-loop.wav")
    cut_loop(wav, loop, frames, frames)
    level = os.path.join(tmp, name + "-level.wav")
    lufs, peak = normalise(loop, level)
    # The player loops on these frames exactly, whatever padding the encoder leaves at the end.
    encode(level, os.path.join(OUT, name + ".ogg"), (("LOOPSTART", 0), ("LOOPLENGTH", frames)))
    return lufs, peak, frames / RATE


def render_jingle(tmp, name, data):
    wav = os.path.join(tmp, name + ".wav")
    synthesize(data, wav)
    trimmed = os.path.join(tmp, name + "-trim.wav")
    # Off with the silence after the last note has died away, and a short fade to end on.
    run("sox", wav, trimmed + ".wav", "reverse", "silence", "1", "0.05", "-60d", "reverse")
    run("sox", trimmed + ".wav", trimmed, "fade", "0", "-0", "0.3")
    level = os.path.join(tmp, name + "-level.wav")
    lufs, peak = normalise(trimmed, level)
    os.makedirs(EFFECTS, exist_ok=True)
    encode(level, os.path.join(EFFECTS, name + ".ogg"))
    with wave.open(level, "rb") as w:
        return lufs, peak, w.getnframes() / w.getframerate()


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, notes in TUNES:
            lufs, peak, seconds = render_tune(tmp, name, notes)
            print(f"wrote {name}.ogg: {seconds:.2f} s loop, {lufs} LUFS, peak {peak} dBFS")
        for name, data in JINGLES:
            lufs, peak, seconds = render_jingle(tmp, name, data)
            print(f"wrote effects/{name}.ogg: {seconds:.2f} s, {lufs} LUFS, peak {peak} dBFS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
