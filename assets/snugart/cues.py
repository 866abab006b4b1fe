"""Short sound cues: button, chime, shower, hair dryer, scissors, spray and the
curling tools.  The shower and the dryer loop; the rest play once."""
import math
import random

from . import audio
from .audio import RATE, Sound, TAU


def button():
    """A soft round pop."""
    n = int(0.14 * RATE)
    out, ph = [], 0.0
    for i in range(n):
        t = i / n
        f = 520 + 480 * (1 - t) ** 4
        ph += TAU * f / RATE
        out.append((math.sin(ph) + 0.25 * math.sin(2 * ph)) * (1 - t) ** 2.2)
    return Sound(out)


def chime():
    """A quick sparkle of three bells going up."""
    out = []
    for k, m in enumerate((84, 88, 91)):
        f = audio.midi_hz(m)
        t = audio.tone(f, 0.45, [(1, 1.0, 1.0), (2.76, 0.2, 0.4), (5.4, 0.05, 0.2)], attack=0.002, decay=0.18)
        audio.add(out, t, int(k * 0.06 * RATE), 0.8)
    return Sound(out)


def shower():
    """Running water: soft rushing noise with drops plinking, looping."""
    loop, fade = 130 * 1024, int(0.5 * RATE)
    n = loop + fade
    x = audio.noise(n, 11)
    # The rush itself, and the fine hiss of the spray over it, which is most of how
    # running water sounds.
    hiss = audio.highpass(audio.highpass(x, 6000), 6000)
    x = [a + 0.45 * b for a, b in zip(audio.highpass(audio.lowpass(x, 3800, 4), 250), hiss)]
    rnd = random.Random(12)
    drops = [0.0] * n
    for _ in range(40):
        at = rnd.randrange(0, n - 3000)
        f = rnd.uniform(900, 2200)
        ln = int(0.05 * RATE)
        for i in range(ln):
            t = i / ln
            drops[at + i] += math.sin(TAU * f * (1 + 0.6 * t) * i / RATE) * (1 - t) ** 3 * 0.5
    mix = [a * 0.8 + b * 0.5 for a, b in zip(x, drops)]
    return Sound(audio.crossfade_loop(mix, fade), loop=True)


def dryer():
    """A hair dryer: a low motor hum under a stream of air, looping."""
    loop, fade = 87 * 1024, int(0.4 * RATE)
    n = loop + fade
    air = audio.bandpass(audio.noise(n, 21), 1400, 0.6)
    air = audio.lowpass(air, 3500, 2)
    out = []
    for i in range(n):
        t = i / RATE
        hum = sum(math.sin(TAU * 120 * h * t) / h for h in (1, 2, 3, 5)) * (0.9 + 0.1 * math.sin(TAU * 3 * t))
        out.append(hum * 0.22 + air[i] * 1.6)
    return Sound(audio.crossfade_loop(out, fade), loop=True)


def _snip(seed):
    n = int(0.09 * RATE)
    x = audio.noise(n, seed)
    # Two blades: a ring at 2.6 and 4.1 kHz and the bright scrape of the edges over it.
    body = [a + b + 0.9 * c + 0.6 * d for a, b, c, d in
            zip(audio.bandpass(x, 2600, 6), audio.bandpass(x, 4100, 8), audio.bandpass(x, 7500, 3),
                audio.bandpass(x, 11000, 2))]
    env = audio.env_exp(n, 0.001, 0.018)
    return [v * e * 3 for v, e in zip(body, env)]


def scissors():
    out = audio.silence(0.36)
    audio.add(out, _snip(31), 0)
    audio.add(out, _snip(32), int(0.17 * RATE), 0.9)
    return Sound(out)


def spray():
    """A soft pssht."""
    n = int(0.42 * RATE)
    noise = audio.noise(n, 41)
    x = [a + 0.8 * b for a, b in zip(audio.bandpass(noise, 3000, 0.8), audio.bandpass(noise, 8000, 0.9))]
    env = audio.env_adsr(n, 0.02, 0.1, 0.6, 0.2)
    return Sound([a * b for a, b in zip(x, env)])


def styler():
    """The roller and the straightener: a click, then a little warm hiss."""
    n = int(0.45 * RATE)
    out = [0.0] * n
    ln = int(0.012 * RATE)
    for i in range(ln):
        t = i / ln
        out[i] += math.sin(TAU * 1800 * i / RATE) * (1 - t) ** 2 * 0.9
    hiss = audio.lowpass(audio.bandpass(audio.noise(n, 51), 3200, 0.7), 9000, 4)
    env = audio.env_adsr(n - ln, 0.05, 0.1, 0.5, 0.25)
    for i, e in enumerate(env):
        out[ln + i] += hiss[ln + i] * e * 0.8
    return Sound(out)
