"""Sounds a child's ear can live with: no peak above -3 dBFS, little energy in the
harsh highs, loops that join end to start with no gap or click, cues that start and
end softly.  Measured on what ffmpeg's decoders make of the files."""
import math
import os
import unittest

import support
from snugart import manifest

CEILING = 32768 * 10 ** (-3 / 20.0)


def highpass(xs, freq, rate=support.RATE):
    w = 2 * math.pi * freq / rate
    cw, al = math.cos(w), math.sin(w) / (2 * 0.7071)
    a0 = 1 + al
    b0, b1, b2, a1, a2 = (1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0, -2 * cw / a0, (1 - al) / a0
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in xs:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def rms(xs):
    return math.sqrt(sum(v * v for v in xs) / max(1, len(xs)))


class SoundsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        d = support.asset_dir()
        cls.decoded = {n: support.decode_sound(os.path.join(d, n)) for n in support.sound_names()}

    def test_peaks_stay_below_minus_3_dbfs(self):
        for n, x in self.decoded.items():
            with self.subTest(name=n):
                self.assertLessEqual(max(abs(v) for v in x), CEILING)

    def test_little_energy_above_8_khz(self):
        for n, x in self.decoded.items():
            with self.subTest(name=n):
                high = rms(highpass(highpass(x, 8000), 8000))
                self.assertLess(20 * math.log10(high / rms(x) + 1e-12), -30.0)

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

    def test_cues_are_short_and_start_and_end_softly(self):
        for n, x in self.decoded.items():
            if n in manifest.LOOP_SAMPLES:
                continue
            with self.subTest(name=n):
                self.assertLess(len(x), 1.5 * support.RATE)
                self.assertLess(abs(x[0]), 1000)
                self.assertLess(abs(x[-1]), 1000)

    def test_music_loops_last_long_enough_not_to_nag(self):
        for n in ("LevelBgSound.mp3", "BathroomBgSound.mp3", "HairBgSound.mp3", "DressupBgSound.mp3"):
            with self.subTest(name=n):
                self.assertGreaterEqual(len(self.decoded[n]), 12 * support.RATE)


if __name__ == "__main__":
    unittest.main()
