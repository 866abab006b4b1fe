"""Sound building blocks and the encoder.

Sounds are lists of floats at RATE, mono.  Every effect is brought to one loudness
(EFFECT_LUFS, its loudest momentary value on the EBU R128 meter) and every music track
a few LU under it (MUSIC_LUFS, integrated), with a true-peak ceiling; everything is
band-limited at BAND_LIMIT, above which nobody misses anything.  Randomness always
comes from a seeded random.Random, so each build makes the same bytes.
"""
import math
import random
import struct
import subprocess

RATE = 44100
EFFECT_LUFS = -16.0
MUSIC_LUFS = -20.0
# The ceiling the files must keep is -1 dBTP; the encoders ring a little over what they
# are given, so the generator aims lower.
TRUE_PEAK_AIM = -2.5
BAND_LIMIT = 16000
TAU = 2 * math.pi


class Sound:
    __slots__ = ("samples", "loop")

    def __init__(self, samples, loop=False):
        self.samples = samples
        self.loop = loop


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(dst, src, at=0, gain=1.0):
    """Mixes src into dst starting at sample `at`, growing dst when needed."""
    end = at + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[at + i] += v * gain
    return dst


def env_adsr(n, attack, decay, sustain, release, hold=None):
    """An envelope of n samples; times in seconds; the release ends the sound."""
    a = max(1, int(attack * RATE))
    d = max(1, int(decay * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / d
        else:
            v = sustain
        left = n - i
        if left < r:
            v *= left / r
        out.append(v)
    return out


def env_exp(n, attack, tau):
    a = max(1, int(attack * RATE))
    k = math.exp(-1.0 / max(1.0, tau * RATE))
    out = []
    g = 1.0
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            g *= k
            out.append(g)
    # Always end at silence: no click where the sound stops.
    tail = min(n, int(0.01 * RATE))
    for i in range(tail):
        out[n - 1 - i] *= i / tail
    return out


def noise(n, seed):
    rnd = random.Random(seed)
    return [rnd.uniform(-1.0, 1.0) for _ in range(n)]


class Biquad:
    """RBJ cookbook filters: 'lp', 'hp', 'bp'."""

    def __init__(self, kind, freq, q=0.707):
        w = TAU * freq / RATE
        cw, sw = math.cos(w), math.sin(w)
        al = sw / (2 * q)
        if kind == "lp":
            b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        elif kind == "hp":
            b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        else:
            b0, b1, b2 = al, 0.0, -al
        a0, a1, a2 = 1 + al, -2 * cw, 1 - al
        self.c = (b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0)

    def run(self, xs):
        b0, b1, b2, a1, a2 = self.c
        x1 = x2 = y1 = y2 = 0.0
        out = []
        for x in xs:
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1 = x1, x
            y2, y1 = y1, y
            out.append(y)
        return out


def lowpass(xs, freq, order=2):
    for _ in range(order // 2):
        xs = Biquad("lp", freq).run(xs)
    return xs


def highpass(xs, freq):
    return Biquad("hp", freq).run(xs)


def bandpass(xs, freq, q):
    return Biquad("bp", freq, q).run(xs)


def wrap_loop(buf, length):
    """Folds everything past `length` back onto the start: the result repeats seamlessly."""
    out = buf[:length] + [0.0] * max(0, length - len(buf))
    for i in range(length, len(buf)):
        out[(i - length) % length] += buf[i]
    return out


def crossfade_loop(xs, fade):
    """Makes a loop from noise-like material: the last `fade` samples blend into the start."""
    n = len(xs) - fade
    out = xs[:n]
    for i in range(fade):
        t = i / fade
        a, b = math.sqrt(t), math.sqrt(1 - t)
        out[i] = xs[i] * a + xs[n + i] * b
    return out


def _limit(xs, ceiling):
    """Holds the sample peaks under `ceiling` (linear) with a smooth gain: the gain is the
    lowest any sample within 3 ms needs, taken at once and let go over 12 ms, so the
    limiting is not heard as a click."""
    from collections import deque

    n = len(xs)
    need = [min(1.0, ceiling / abs(v)) if v else 1.0 for v in xs]
    look = max(1, int(0.003 * RATE))
    win, q = [1.0] * n, deque()
    for i in range(n + look):
        if i < n:
            while q and need[q[-1]] >= need[i]:
                q.pop()
            q.append(i)
        j = i - look
        if j >= 0:
            while q[0] < j - look:
                q.popleft()
            win[j] = need[q[0]]
    rel = math.exp(-1.0 / (0.012 * RATE))
    out, g = [], 1.0
    for v, w in zip(xs, win):
        g = w if w < g else w + (g - w) * rel
        out.append(v * g)
    return out


def normalise(xs, music=False):
    """Brings a sound to its loudness (EFFECT_LUFS or MUSIC_LUFS) under the true-peak aim."""
    from . import loudness

    target = MUSIC_LUFS if music else EFFECT_LUFS
    ceiling = 10 ** (TRUE_PEAK_AIM / 20.0)
    for _ in range(12):
        momentary, integrated, peak = loudness.measure(xs)
        level = integrated if music else momentary
        if level <= -69:
            return xs
        gain = 10 ** ((target - level) / 20.0)
        xs = [v * gain for v in xs]
        peak += target - level
        if peak > TRUE_PEAK_AIM:
            # A sample peak ~0.5 dB under the aim keeps the true peak under it too.
            xs = _limit(xs, ceiling * 10 ** (-0.6 / 20.0))
        elif abs(target - level) < 0.2:
            break
    return xs


def to_pcm(xs):
    out = bytearray()
    pack = struct.Struct("<h").pack
    for v in xs:
        s = int(round(v * 32767))
        out += pack(max(-32768, min(32767, s)))
    return bytes(out)


def encode(sound, path, ext):
    """MP3 through libmp3lame (with its gapless header) or M4A through ffmpeg's AAC."""
    music = sound.loop and len(sound.samples) > 20 * RATE
    if sound.loop:
        # Filter the loop as a circle, so its end still joins its start.
        n = len(sound.samples)
        xs = normalise(lowpass(sound.samples + sound.samples, BAND_LIMIT, 4)[n:], music)
    else:
        xs = normalise(lowpass(sound.samples, BAND_LIMIT, 4))
    if sound.loop:
        # Begin the loop where it crosses zero going up, so the loop point is one.
        for i in range(1, min(len(xs), int(0.01 * RATE))):
            if xs[i - 1] < 0.0 <= xs[i]:
                xs = xs[i:] + xs[:i]
                break
    if not sound.loop:
        # Start and end on silence.
        k = min(len(xs) // 4, int(0.004 * RATE))
        for i in range(k):
            xs[i] *= i / k
            xs[-1 - i] *= i / k
    codec = ["-c:a", "libmp3lame", "-b:a", "96k", "-id3v2_version", "0", "-write_xing", "1", "-f", "mp3"] \
        if ext == "mp3" else ["-c:a", "aac", "-b:a", "96k", "-f", "ipod"]
    cmd = ["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-threads", "1",
           "-f", "s16le", "-ar", str(RATE), "-ac", "1", "-i", "-",
           "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact"] + codec + [path]
    subprocess.run(cmd, input=to_pcm(xs), check=True)


# --------------------------------------------------------------------------------------
# Instruments


def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


_NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_midi(name):
    """'C4', 'F#5', 'Bb3' -> MIDI number."""
    base = _NOTE[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        base -= 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + base


def tone(freq, seconds, partials, attack=0.005, decay=0.4, vibrato=0.0, release=0.03):
    """A pitched note: partials are (harmonic, level, decay factor); each decays at its own rate."""
    n = int(seconds * RATE)
    out = [0.0] * n
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    for h, level, dk in partials:
        f = freq * h
        if f > 7000:
            continue
        w = TAU * f / RATE
        k = math.exp(-1.0 / max(1.0, decay * dk * RATE))
        g = level
        for i in range(n):
            ph = w * i
            if vibrato:
                ph += vibrato * math.sin(TAU * 5.5 * i / RATE) * h
            out[i] += g * math.sin(ph)
            g *= k
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(r, n)):
        out[n - 1 - i] *= i / r
    return out


def pluck(freq, seconds, seed, bright=0.5):
    """Karplus-Strong string: a warm plucked note."""
    n = int(seconds * RATE)
    period = max(2, int(round(RATE / freq)))
    rnd = random.Random(seed)
    buf = [rnd.uniform(-1, 1) for _ in range(period)]
    # Soften the excitation so the attack is round, not scratchy.
    for _ in range(2):
        buf = [(buf[i] + buf[i - 1]) * 0.5 for i in range(period)]
    out = []
    idx = 0
    damp = 0.5 * (0.996 + 0.0035 * bright)
    for i in range(n):
        v = buf[idx]
        nxt = buf[(idx + 1) % period]
        buf[idx] = (v + nxt) * damp
        out.append(v)
        idx = (idx + 1) % period
    r = min(n, int(0.02 * RATE))
    for i in range(r):
        out[n - 1 - i] *= i / r
    return out
