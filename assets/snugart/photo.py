"""The dress-up corner's camera: its button, the white flash and the shutter's click.

The button is one of the corner's round candy buttons with a camera on it; the flash
is plain white, drawn small and stretched over the screen by the game; the shutter is
two soft clicks, the blade closing and opening again, with a breath of mechanism
between them."""
from . import audio, icons, paint
from .audio import RATE, Sound
from .paint import OUTLINE, WHITE, rgb

BODY = rgb("#5a6b8c")
LENS = rgb("#7fc8f0")


def camera_button(c, w, h):
    cx, cy, r = icons._base(c, w, h, "dressup")
    sym_camera(c, cx, cy, r * 0.85)


def sym_camera(c, x, y, s):
    """A small camera seen from the front, inside a circle of radius s around (x, y)."""
    # The flash lamp on top, left of centre.
    paint.rrect(c, x - s * 0.62, y - s * 0.62, s * 0.42, s * 0.24, s * 0.07)
    paint.paint_path(c, rgb("#ffd64a"), OUTLINE, 3)
    # The body.
    paint.rrect(c, x - s * 0.86, y - s * 0.44, s * 1.72, s * 1.08, s * 0.22)
    paint.paint_path(c, paint.body_fill(BODY, y - s * 0.44, y + s * 0.64), OUTLINE, 3.5)
    # The lens: ring, glass, glint.
    paint.ellipse(c, x, y + s * 0.1, s * 0.44)
    paint.paint_path(c, rgb("#dfe6ee"), OUTLINE, 3)
    paint.ellipse(c, x, y + s * 0.1, s * 0.29)
    paint.paint_path(c, paint.rgrad(x - s * 0.08, y, 0, s * 0.3, paint.lighter(LENS, 0.5), LENS), OUTLINE, 2)
    paint.ellipse(c, x - s * 0.1, y - s * 0.01, s * 0.08)
    paint.paint_path(c, WHITE, None, 0)
    # The shutter button on the right of the top edge.
    paint.ellipse(c, x + s * 0.56, y - s * 0.5, s * 0.11)
    paint.paint_path(c, rgb("#f2644f"), OUTLINE, 2.5)


def flash(c, w, h):
    c.rectangle(0, 0, w, h)
    paint.paint_path(c, WHITE, None, 0)


def _click(seconds, freq, seed):
    """One mechanical click: a burst of noise, bright like metal, with a short body under it."""
    n = int(seconds * RATE)
    x = audio.noise(n, seed)
    burst = [a + 0.7 * b for a, b in zip(audio.lowpass(x, freq, 4), audio.highpass(audio.highpass(x, 5000), 5000))]
    body = audio.tone(freq / 6, seconds, [(1, 1.0, 1.0), (2.1, 0.3, 0.5)], attack=0.001, decay=seconds / 3)
    env = audio.env_exp(n, 0.0015, seconds / 5)
    return [(burst[i] * 0.8 + body[i] * 0.5) * env[i] for i in range(n)]


def shutter():
    """Click, a short whirr, clack: about a quarter of a second."""
    out = audio.silence(0.26)
    audio.add(out, _click(0.06, 4200, 71), 0, 1.0)
    whirr = audio.lowpass(audio.noise(int(0.09 * RATE), 72), 1400, 2)
    env = audio.env_adsr(len(whirr), 0.02, 0.03, 0.4, 0.03)
    audio.add(out, [v * e for v, e in zip(whirr, env)], int(0.03 * RATE), 0.25)
    audio.add(out, _click(0.08, 3400, 73), int(0.13 * RATE), 0.9)
    return Sound(out)
