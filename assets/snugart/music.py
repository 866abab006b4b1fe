"""The four looping music tracks, written out note by note.

Every track is a whole number of bars with a whole number of samples per beat; notes
that ring past the end are folded back onto the start, so the loop has no seam, and
the last notes ring up to the loop point, so it has no gap either.  A track plays its
tune three times (twice for the waltz), the middle time varied (another instrument an
octave down, lighter drums, a counter line), so a ten-minute visit does not hear one
short loop forty times.
"""
import random

from . import audio
from .audio import RATE, Sound, note_midi, midi_hz

# Instruments: soft timbres only (no bright square waves).


def marimba(f, beats, beat):
    return audio.tone(f, min(beats * beat / RATE + 0.6, 1.6),
                      [(1, 1.0, 1.0), (4, 0.18, 0.25), (10, 0.04, 0.1)], attack=0.003, decay=0.35)


def bell(f, beats, beat):
    return audio.tone(f, min(beats * beat / RATE + 1.0, 2.0),
                      [(1, 1.0, 1.0), (2.76, 0.25, 0.4), (5.4, 0.08, 0.2)], attack=0.002, decay=0.6)


def flute(f, beats, beat):
    d = beats * beat / RATE
    return audio.tone(f, d + 0.08, [(1, 1.0, 50), (2, 0.22, 50), (3, 0.06, 50)], attack=0.04, decay=3.0,
                      vibrato=0.004, release=0.08)


def bass(f, beats, beat):
    d = beats * beat / RATE
    return audio.tone(f, d * 0.95, [(1, 1.0, 1.0), (2, 0.35, 0.6), (3, 0.1, 0.4)], attack=0.008, decay=0.5,
                      release=0.05)


def pad(f, beats, beat):
    d = beats * beat / RATE
    out = []
    for det in (0.997, 1.0, 1.003):
        t = audio.tone(f * det, d, [(1, 0.5, 50), (2, 0.12, 50)], attack=0.25, decay=5.0, release=0.3)
        out = audio.add(out, t)
    return out


def kick(beat):
    n = int(0.18 * RATE)
    out = []
    ph = 0.0
    for i in range(n):
        f = 55 + 90 * (1 - i / n) ** 3
        ph += audio.TAU * f / RATE
        out.append(audio.math.sin(ph) * (1 - i / n) ** 2)
    return out


def shaker(seed):
    n = int(0.07 * RATE)
    x = audio.bandpass(audio.noise(n, seed), 5000, 1.2)
    env = audio.env_exp(n, 0.004, 0.02)
    return [a * b * 0.6 for a, b in zip(x, env)]


def bubble_blip(seed):
    rnd = random.Random(seed)
    n = int(0.12 * RATE)
    f0 = rnd.uniform(500, 900)
    out, ph = [], 0.0
    for i in range(n):
        t = i / n
        ph += audio.TAU * f0 * (1 + 1.4 * t) / RATE
        out.append(audio.math.sin(ph) * (1 - t) ** 2)
    return out


INSTRUMENTS = {"marimba": marimba, "bell": bell, "flute": flute, "bass": bass, "pad": pad}


def render(beat, beats, lines, drums=None, extras=None, seed=0, sections=None):
    """lines: list of (instrument, gain, [(note, start beat, length beats), ...]).

    sections, when given, is a list of (lines, drums, extras) played one after the
    other, each `beats` long."""
    sections = sections or [(lines, drums, extras)]
    length = beat * beats * len(sections)
    buf = [0.0] * (length + 3 * RATE)
    for k, (sec_lines, sec_drums, sec_extras) in enumerate(sections):
        at = k * beats
        for inst, gain, notes in sec_lines:
            fn = INSTRUMENTS[inst]
            for name, start, ln in notes:
                f = midi_hz(note_midi(name))
                audio.add(buf, fn(f, ln, beat), int((at + start) * beat), gain)
        for kind, gain, starts in sec_drums or ():
            for j, st in enumerate(starts):
                snd = kick(beat) if kind == "kick" else shaker(seed * 1000 + k * 100 + j)
                audio.add(buf, snd, int((at + st) * beat), gain)
        for j, (st, gain) in enumerate(sec_extras or ()):
            audio.add(buf, bubble_blip(seed * 77 + k * 31 + j), int((at + st) * beat), gain)
    return Sound(audio.wrap_loop(buf, length), loop=True)


def _shift(notes, semitones):
    names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
    out = []
    for name, start, ln in notes:
        m = note_midi(name) + semitones
        out.append(("%s%d" % (names[m % 12], m // 12 - 1), start, ln))
    return out


def _three_times(main, varied, drums, light_drums, extras=None):
    """The tune, the tune varied, the tune again."""
    return [(main, drums, extras), (varied, light_drums, extras), (main, drums, extras)]


def _seq(score, start=0.0):
    """'E5:1 G5:1 -:0.5 ...' -> notes with running start times (a dash rests)."""
    out = []
    t = start
    for tok in score.split():
        name, ln = tok.split(":")
        ln = float(ln)
        if name != "-":
            out.append((name, t, ln))
        t += ln
    return out


def _chords(progression, beats_per_chord, octave_notes, hits):
    """Arpeggiated or struck chords: progression of note-name lists; hits are beat offsets."""
    out = []
    for k, chord in enumerate(progression):
        base = k * beats_per_chord
        for j, off in enumerate(hits):
            name = chord[j % len(chord)]
            out.append((name, base + off, octave_notes))
    return out


def _bass_line(roots, beats_per_chord, pattern):
    out = []
    for k, r in enumerate(roots):
        for off, ln, interval in pattern:
            m = note_midi(r) + interval
            names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
            out.append(("%s%d" % (names[m % 12], m // 12 - 1), k * beats_per_chord + off, ln))
    return out


def front():
    beat = RATE // 2  # 120 beats a minute
    mel = _seq("E5:1 G5:1 E5:1 C5:1  A4:1 C5:1 E5:2  F5:1 E5:1 D5:1 C5:1  D5:1 E5:0.5 D5:0.5 B4:2 "
               "E5:1 G5:1 C6:1 G5:1  A5:1 G5:1 E5:2  F5:1 A5:1 G5:1 D5:1  C5:4")
    prog = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"],
            ["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["C4", "E4", "G4"]]
    arp = _chords(prog, 4, 0.5, [0, 0.5, 1, 1.5, 2, 2.5, 3])
    bs = _bass_line(["C3", "A2", "F2", "G2", "C3", "A2", "F2", "C3"], 4, [(0, 1.5, 0), (2, 2, 7)])
    drums = [("kick", 0.5, [b for b in range(0, 32, 2)]), ("shaker", 0.25, [b + 0.5 for b in range(32)])]
    light = [("shaker", 0.2, [b + 0.5 for b in range(32)])]
    main = [("marimba", 0.5, mel), ("marimba", 0.16, arp), ("bass", 0.42, bs)]
    varied = [("flute", 0.3, _shift(mel, -12)), ("bell", 0.1, _shift(arp, 12)), ("bass", 0.42, bs)]
    return render(beat, 32, None, seed=1, sections=_three_times(main, varied, drums, light))


def bath():
    beat = int(0.55 * RATE)  # about 109 beats a minute
    mel = _seq("C5:0.5 A4:0.5 C5:1 F5:1 A5:1  D5:1 F5:0.5 D5:0.5 A4:2  Bb4:1 D5:1 F5:1 D5:1  C5:1 E5:1 G5:2 "
               "A5:1 G5:0.5 F5:0.5 C5:1 A4:1  D5:1 E5:1 F5:2  D5:1 F5:1 E5:1 G5:1  F5:4")
    prog = [["F3", "A3", "C4"], ["D3", "F3", "A3"], ["Bb2", "D3", "F3"], ["C3", "E3", "G3"],
            ["F3", "A3", "C4"], ["D3", "F3", "A3"], ["Bb2", "D3", "F3"], ["F3", "A3", "C4"]]
    pads = []
    for k, ch in enumerate(prog):
        for nm in ch:
            pads.append((nm, k * 4, 4.2))
    bs = _bass_line(["F2", "D2", "Bb1", "C2", "F2", "D2", "Bb1", "F2"], 4, [(0, 1, 0), (1.5, 0.5, 7), (2, 2, 12)])
    blips = [(b + 0.25, 0.25) for b in (1, 3.5, 6, 9, 11.5, 14, 17, 19.5, 22, 25, 27.5, 30.5)]
    drums = [("shaker", 0.18, [b + 0.5 for b in range(32)])]
    light = [("shaker", 0.12, [b + 0.5 for b in range(0, 32, 2)])]
    main = [("bell", 0.42, mel), ("pad", 0.14, pads), ("bass", 0.4, bs)]
    varied = [("marimba", 0.42, _shift(mel, -12)), ("pad", 0.16, pads), ("bass", 0.4, bs)]
    return render(beat, 32, None, seed=2, sections=_three_times(main, varied, drums, light, blips))


def salon():
    beat = int(round(RATE * 60 / 128))  # 128 beats a minute
    mel = _seq("D5:0.5 -:0.5 B4:0.5 D5:0.5 G5:1 F#5:0.5 E5:0.5  E5:0.5 -:0.5 G5:0.5 E5:0.5 B4:2 "
               "C5:0.5 E5:0.5 G5:0.5 E5:0.5 C5:1 E5:1  D5:0.5 F#5:0.5 A5:1 F#5:1 D5:1 "
               "G5:0.5 -:0.5 D5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5  E5:1 G5:1 B4:2 "
               "C5:0.5 D5:0.5 E5:0.5 G5:0.5 A5:1 G5:1  F#5:1 A5:0.5 F#5:0.5 G5:2")
    prog = [["G3", "B3", "D4"], ["E3", "G3", "B3"], ["C3", "E3", "G3"], ["D3", "F#3", "A3"]] * 2
    stabs = _chords(prog, 4, 0.4, [0.5, 1.5, 2.5, 3.5])
    bs = _bass_line(["G2", "E2", "C2", "D2"] * 2, 4, [(0, 0.5, 0), (0.75, 0.25, 0), (1.5, 0.5, 7), (2.5, 0.5, 12),
                                                     (3, 0.5, 7)])
    drums = [("kick", 0.5, [b for b in range(0, 32)]), ("shaker", 0.22, [b + 0.5 for b in range(32)])]
    light = [("kick", 0.4, [b for b in range(0, 32, 2)]), ("shaker", 0.18, [b + 0.5 for b in range(32)])]
    main = [("marimba", 0.5, mel), ("marimba", 0.14, stabs), ("bass", 0.4, bs)]
    varied = [("flute", 0.3, _shift(mel, -12)), ("bell", 0.12, _shift(stabs, 12)), ("bass", 0.4, bs)]
    return render(beat, 32, None, seed=3, sections=_three_times(main, varied, drums, light))


def dressup():
    beat = RATE // 2  # a waltz at 120 beats a minute, 16 bars of three
    mel = _seq("F#5:2 A5:1  F#5:2 D5:1  G5:2 B5:1  A5:3  B5:2 A5:1  G5:2 E5:1  A5:2 G5:1  F#5:3 "
               "F#5:1 G5:1 A5:1  D6:2 A5:1  B5:1 A5:1 G5:1  E5:3  G5:1 F#5:1 E5:1  D5:2 F#5:1  E5:1 C#5:1 E5:1  D5:3")
    roots = ["D3", "D3", "G2", "A2", "B2", "G2", "A2", "D3", "D3", "D3", "G2", "A2", "E3", "B2", "A2", "D3"]
    thirds = {"D": (4, 7), "G": (4, 7), "A": (4, 7), "B": (3, 7), "E": (3, 7)}
    bs, ch = [], []
    names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
    for k, r in enumerate(roots):
        m = note_midi(r)
        bs.append((r, k * 3, 0.9))
        t3, t5 = thirds[r[0]]
        for off in (1, 2):
            for iv in (12 + t3, 12 + t5):
                mm = m + iv
                ch.append(("%s%d" % (names[mm % 12], mm // 12 - 1), k * 3 + off, 0.4))
    main = [("bell", 0.4, mel), ("marimba", 0.13, ch), ("bass", 0.45, bs)]
    varied = [("flute", 0.28, _shift(mel, -12)), ("bell", 0.1, _shift(ch, 12)), ("bass", 0.45, bs)]
    return render(beat, 48, None, seed=4, sections=[(main, None, None), (varied, None, None)])


def track(scene):
    return {"front": front, "bath": bath, "salon": salon, "dressup": dressup}[scene]()
