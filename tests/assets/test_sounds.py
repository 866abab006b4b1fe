"""Sounds a child's ear can live with: every effect at one loudness and the music a few
LU under it (measured by ffmpeg's EBU R128 meter), no true peak over -1 dBTP, the
bright effects full band and nothing above the band limit, loops that join end to
start with no gap, silence or click, cues that start and end softly."""
import math
import os
import unittest

import support
from snugart import manifest

EFFECT_LUFS, WINDOW_LU = -16.0, 2.0
MUSIC_UNDER_LU = (2.0, 7.0)
TRUE_PEAK_CEILING = -1.0
MUSIC = ("LevelBgSound.mp3", "BathroomBgSound.mp3", "HairBgSound.mp3", "DressupBgSound.mp3")
# Effects whose character is in the highs: metal, spray, water, a shutter.
BRIGHT = ("Scissor.m4a", "sprey.m4a", "Shower.m4a", "CameraShutter.mp3")


def biquad(xs, kind, freq, rate=support.RATE):
    w = 2 * math.pi * freq / rate
    cw, al = math.cos(w), math.sin(w) / (2 * 0.7071)
    a0 = 1 + al
    if kind == "hp":
        b0, b1, b2 = (1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0
    else:
        b0, b1, b2 = (1 - cw) / 2 / a0, (1 - cw) / a0, (1 - cw) / 2 / a0
    a1, a2 = -2 * cw / a0, (1 - al) / a0
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in xs:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def rms(xs):
    return math.sqrt(sum(v * v for v in xs) / max(1, len(xs)))


def db_above(xs, freq, order=4):
    """Energy above freq relative to the whole, in dB (a high-pass of the given even order)."""
    high = xs
    for _ in range(order // 2):
        high = biquad(high, "hp", freq)
    return 20 * math.log10(rms(high) / rms(xs) + 1e-12)


class SoundsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        d = support.asset_dir()
        cls.paths = {n: os.path.join(d, n) for n in support.sound_names()}
        cls.decoded = {n: support.decode_sound(p) for n, p in cls.paths.items()}
        cls.meter = {n: support.ebur128(p) for n, p in cls.paths.items()}

    def test_every_effect_has_one_loudness(self):
        for n, (momentary, _, _) in self.meter.items():
            if n in MUSIC:
                continue
            with self.subTest(name=n):
                self.assertAlmostEqual(momentary, EFFECT_LUFS, delta=WINDOW_LU)

    def test_music_plays_a_few_lu_under_the_effects(self):
        for n in MUSIC:
            integrated = self.meter[n][1]
            with self.subTest(name=n):
                self.assertGreaterEqual(EFFECT_LUFS - integrated, MUSIC_UNDER_LU[0])
                self.assertLessEqual(EFFECT_LUFS - integrated, MUSIC_UNDER_LU[1])

    def test_true_peaks_stay_under_the_ceiling(self):
        for n, (_, _, peak) in self.meter.items():
            with self.subTest(name=n):
                self.assertLessEqual(peak, TRUE_PEAK_CEILING)

    def test_bright_effects_keep_their_highs(self):
        for n in BRIGHT:
            with self.subTest(name=n):
                # A real one has a good part of its energy above 7 kHz; a low-passed one has none.
                self.assertGreater(db_above(self.decoded[n], 7000), -18.0)

    def test_nothing_above_the_band_limit(self):
        for n, x in self.decoded.items():
            if n in MUSIC:
                continue
            with self.subTest(name=n):
                self.assertLess(db_above(x, 18000, order=8), -30.0)

    def test_loops_have_their_exact_length(self):
        # Encoder padding left in a loop is a gap every time it comes round.
        for n, want in manifest.LOOP_SAMPLES.items():
            with self.subTest(name=n):
                self.assertEqual(len(self.decoded[n]), want)

    def test_loops_join_without_a_click(self):
        for n in manifest.LOOP_SAMPLES:
            x = self.decoded[n]
            steps = sorted(abs(x[i + 1] - x[i]) for i in range(len(x) - 1))
            usual = steps[int(len(steps) * 0.995)]
            with self.subTest(name=n):
                self.assertLessEqual(abs(x[0] - x[-1]), usual)

    def test_loops_end_without_silence(self):
        # A quiet tail is a gap in the music every time it comes round.
        tail = support.RATE // 10
        for n in manifest.LOOP_SAMPLES:
            x = self.decoded[n]
            with self.subTest(name=n):
                self.assertGreater(rms(x[-tail:]), 0.1 * rms(x))
                self.assertGreater(rms(x[-tail // 4:]), 0.05 * rms(x))

    def test_cues_are_short_and_start_and_end_softly(self):
        for n, x in self.decoded.items():
            if n in manifest.LOOP_SAMPLES:
                continue
            with self.subTest(name=n):
                self.assertLess(len(x), 1.5 * support.RATE)
                self.assertLess(abs(x[0]), 1000)
                self.assertLess(abs(x[-1]), 1000)

    def test_music_loops_last_long_enough_not_to_nag(self):
        for n in MUSIC:
            with self.subTest(name=n):
                self.assertGreaterEqual(len(self.decoded[n]), 45 * support.RATE)


if __name__ == "__main__":
    unittest.main()
