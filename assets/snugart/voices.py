"""The pets' voices: a friendly woof and meow, and their happy, sad, blowing and
puzzled variants.  Each is a voice source (harmonics of a gliding pitch) shaped by
gliding vowel formants, plus a little breath; nothing above 5 kHz."""
import math

from . import audio
from .audio import RATE, Sound, TAU


def _curve(points, t):
    """Piecewise-linear value at t (0..1) through (t, value) keyframes."""
    if t <= points[0][0]:
        return points[0][1]
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0)
    return points[-1][1]


def voice(seconds, pitch, formants, level, flutter=None, wobble=None, breath=0.06, seed=1, ceiling=5000.0):
    """pitch, level: keyframes; formants: list of (freq keyframes, width, gain);
    flutter: (rate, depth) amplitude wobble (lips, purr); wobble: (rate, depth) of pitch."""
    n = int(seconds * RATE)
    out = [0.0] * n
    phi = 0.0
    block = 64
    for start in range(0, n, block):
        t = start / n
        f0 = _curve(pitch, t)
        if wobble:
            f0 *= 1 + wobble[1] * math.sin(TAU * wobble[0] * start / RATE)
        amps = []
        kmax = max(1, int(ceiling / f0))
        for k in range(1, kmax + 1):
            fk = k * f0
            a = 0.0
            for fr, wid, g in formants:
                d = (fk - _curve(fr, t)) / wid
                a += g * math.exp(-d * d)
            amps.append(a / (k ** 0.35))
        lv = _curve(level, t)
        w = TAU * f0 / RATE
        for i in range(start, min(n, start + block)):
            phi += w
            s = 0.0
            for k, a in enumerate(amps, 1):
                if a > 1e-4:
                    s += a * math.sin(k * phi)
            g = lv
            if flutter:
                g *= 1 - flutter[1] * (0.5 + 0.5 * math.sin(TAU * flutter[0] * i / RATE))
            out[i] = s * g
    if breath:
        x = audio.bandpass(audio.noise(n, seed), _curve(formants[min(1, len(formants) - 1)][0], 0.5), 1.5)
        for i in range(n):
            out[i] += x[i] * breath * _curve(level, i / n)
    return out


def _join(*pieces):
    out = []
    for at, snd, gain in pieces:
        audio.add(out, snd, int(at * RATE), gain)
    return Sound(out)


def dog_normal():
    w = voice(0.34, [(0, 330), (0.15, 470), (0.5, 390), (1, 250)],
              [([(0, 380), (0.2, 650), (1, 450)], 180, 1.0), ([(0, 750), (0.25, 1150), (1, 850)], 260, 0.7),
               ([(0, 2500)], 400, 0.15)],
              [(0, 0), (0.06, 1), (0.45, 0.8), (1, 0)], flutter=(34, 0.2), seed=2)
    return _join((0, w, 1))


def dog_happy():
    def yip(seed):
        return voice(0.16, [(0, 600), (0.3, 800), (1, 540)],
                     [([(0, 500), (0.3, 780), (1, 600)], 200, 1.0), ([(0, 1300), (1, 1600)], 300, 0.6)],
                     [(0, 0), (0.12, 1), (0.6, 0.7), (1, 0)], seed=seed)

    return _join((0, yip(3), 1), (0.21, yip(4), 1), (0.4, yip(5), 0.8))


def dog_sad():
    w = voice(0.95, [(0, 760), (0.3, 820), (1, 470)],
              [([(0, 420), (1, 360)], 150, 1.0), ([(0, 1900), (0.5, 1300), (1, 900)], 350, 0.6)],
              [(0, 0), (0.12, 0.9), (0.7, 0.7), (1, 0)], wobble=(6, 0.03), breath=0.1, seed=6)
    return _join((0, w, 1))


def dog_blow():
    w = voice(0.5, [(0, 85), (0.5, 95), (1, 75)],
              [([(0, 320)], 200, 1.0), ([(0, 900)], 300, 0.5)],
              [(0, 0), (0.08, 1), (0.8, 0.8), (1, 0)], flutter=(28, 0.85), breath=0.35, seed=7, ceiling=2500)
    return _join((0, w, 1))


def dog_weird():
    w = voice(0.62, [(0, 260), (0.45, 300), (1, 640)],
              [([(0, 350), (1, 700)], 180, 1.0), ([(0, 800), (1, 1300)], 280, 0.6)],
              [(0, 0), (0.1, 0.9), (0.8, 0.9), (1, 0)], wobble=(8, 0.06), seed=8)
    return _join((0, w, 1))


def cat_normal():
    w = voice(0.56, [(0, 560), (0.35, 780), (1, 520)],
              [([(0, 400), (0.35, 950), (1, 500)], 200, 1.0), ([(0, 2300), (0.35, 1600), (1, 1000)], 350, 0.5),
               ([(0, 3100), (1, 2800)], 400, 0.12)],
              [(0, 0), (0.1, 1), (0.6, 0.85), (1, 0)], seed=12)
    return _join((0, w, 1))


def cat_happy():
    trill = voice(0.3, [(0, 620), (1, 840)],
                  [([(0, 500), (1, 800)], 200, 1.0), ([(0, 1800), (1, 1600)], 300, 0.5)],
                  [(0, 0), (0.15, 1), (0.8, 0.9), (1, 0)], flutter=(22, 0.7), seed=13)
    purr = voice(0.5, [(0, 55), (1, 52)], [([(0, 250)], 200, 1.0), ([(0, 700)], 250, 0.4)],
                 [(0, 0), (0.2, 0.7), (0.8, 0.6), (1, 0)], flutter=(26, 0.9), breath=0.5, seed=14, ceiling=1500)
    return _join((0, trill, 1), (0.3, purr, 0.8))


def cat_sad():
    w = voice(1.0, [(0, 820), (0.2, 880), (1, 460)],
              [([(0, 450), (0.3, 800), (1, 400)], 200, 1.0), ([(0, 2400), (0.3, 1500), (1, 900)], 350, 0.5)],
              [(0, 0), (0.1, 0.9), (0.75, 0.7), (1, 0)], wobble=(6.5, 0.035), breath=0.1, seed=15)
    return _join((0, w, 1))


def cat_blow():
    w = voice(0.42, [(0, 170), (1, 140)], [([(0, 1200)], 400, 1.0), ([(0, 2200)], 500, 0.3)],
              [(0, 0), (0.05, 1), (0.5, 0.5), (1, 0)], flutter=(36, 0.8), breath=0.6, seed=16, ceiling=3000)
    return _join((0, w, 1))


def cat_weird():
    w = voice(0.66, [(0, 450), (0.5, 420), (1, 900)],
              [([(0, 500), (1, 900)], 200, 1.0), ([(0, 1100), (1, 2000)], 320, 0.5)],
              [(0, 0), (0.1, 0.9), (0.85, 0.9), (1, 0)], wobble=(9, 0.05), flutter=(18, 0.25), seed=17)
    return _join((0, w, 1))


_VOICES = {
    ("dog", "normal"): dog_normal, ("dog", "happy"): dog_happy, ("dog", "sad"): dog_sad,
    ("dog", "blow"): dog_blow, ("dog", "wierd"): dog_weird,
    ("cat", "normal"): cat_normal, ("cat", "happy"): cat_happy, ("cat", "sad"): cat_sad,
    ("cat", "blow"): cat_blow, ("cat", "wierd"): cat_weird,
}


def voice_for(pet, mood):
    return _VOICES[(pet, mood)]()
