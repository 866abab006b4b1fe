"""Bath props: the shampoo bottle and its drop, the rubbing hand, towel, tissue, the
shower valve and water, foam patches, bubbles and the cream eraser brush."""
import math
import random

from . import paint
from .paint import OUTLINE, WHITE, rgb

PINK = rgb("#ff8fb1")
AQUA = rgb("#5cc8de")


def shampoo_bottle(c, w, h):
    """An upright bottle whose spout points up and right: tilted 45 degrees the spout
    ends just above where the game lets the drop fall (74 right, 20 up of the centre)."""
    cx = w / 2
    body_top, body_bot = 52, h - 4
    paint.rrect(c, 10, body_top, w - 20, body_bot - body_top, 26)
    paint.paint_path(c, paint.lgrad(10, 0, w - 10, 0, (0, paint.lighter(PINK, 0.3)), (0.5, PINK),
                                    (1, paint.darker(PINK, 0.15))), OUTLINE, 4)
    # Shoulders and neck.
    paint.smooth(c, [(cx - 30, body_top + 6), (cx - 16, 30), (cx + 16, 30), (cx + 30, body_top + 6)], closed=True,
                 tension=0.6)
    paint.paint_path(c, PINK, OUTLINE, 4)
    # Flip cap with a spout to the upper right.
    paint.rrect(c, cx - 22, 14, 44, 22, 8)
    paint.paint_path(c, rgb("#ffffff"), OUTLINE, 3.5)
    paint.poly(c, [(cx + 8, 18), (cx + 28, 4), (cx + 34, 10), (cx + 18, 26)])
    paint.paint_path(c, rgb("#ffffff"), OUTLINE, 3.5)
    # Label: a white oval with a heart and bubbles.
    paint.ellipse(c, cx, 110, 30, 34)
    paint.paint_path(c, paint.alpha(WHITE, 0.95), paint.alpha(OUTLINE, 0.5), 2.5)
    paint.heart_path(c, cx, 106, 13)
    paint.paint_path(c, rgb("#ff5c8a"), None, 0)
    for (x, y, r) in ((cx - 14, 128, 5), (cx + 12, 132, 4), (cx + 2, 138, 3)):
        paint.bubble(c, x, y, r, rgb("#9fdcff"))
    paint.gloss(c, 24, 90, 7, 28, 0.6)


def drop(c, w, h, kind):
    """A drop that fills its picture; the game shows it at a quarter size."""
    col = rgb("#ff7fb0") if kind == "shampoo" else rgb("#b9ecff", 0.92)
    edge = paint.darker(col, 0.35) if kind == "shampoo" else rgb("#4aa7d4")
    paint.drop_path(c, w / 2, h / 2 + 2, w - 14, h - 12)
    paint.paint_path(c, paint.rgrad(w / 2 - 12, h * 0.6, 4, w * 0.6, (0, paint.lighter(col, 0.5)), (1, col)), edge, 6)
    paint.gloss(c, w / 2 - 16, h * 0.62, 10, 16, 0.9)


def rub_hand(c, w, h):
    """An open child's hand with shampoo foam on it."""
    skin = rgb("#ffd3b0")
    cx, cy = w / 2 + 12, h / 2 + 14
    c.save()
    c.translate(cx, cy)
    c.rotate(-0.25)
    for i, (dx, ln) in enumerate(((-30, 46), (-10, 56), (10, 56), (30, 46))):
        paint.rrect(c, dx - 10, -30 - ln, 20, ln + 20, 10)
        paint.paint_path(c, paint.body_fill(skin, -30 - ln, 0), OUTLINE, 3.5)
    c.save()
    c.translate(-40, 4)
    c.rotate(-0.95)
    paint.rrect(c, -10, -40, 20, 48, 10)
    paint.paint_path(c, paint.body_fill(skin, -40, 8), OUTLINE, 3.5)
    c.restore()
    paint.smooth(c, [(-42, -30), (42, -30), (46, 10), (30, 40), (-30, 40), (-46, 10)], tension=0.8)
    paint.paint_path(c, paint.body_fill(skin, -30, 40), OUTLINE, 3.5)
    c.restore()
    rnd = random.Random(7)
    for _ in range(9):
        x = cx + rnd.uniform(-40, 40)
        y = cy + rnd.uniform(-10, 32)
        r = rnd.uniform(9, 16)
        paint.ellipse(c, x, y, r)
        paint.paint_path(c, paint.rgrad(x - 3, y - 3, 1, r, (0, WHITE), (1, rgb("#e4f6ff"))),
                         paint.alpha(rgb("#8cc3da"), 0.8), 2)


def towel(c, w, h):
    """A soft folded towel with stripes and a fringe."""
    base = rgb("#ffb8c9")
    paint.smooth(c, [(18, 28), (w / 2, 16), (w - 18, 28), (w - 12, h / 2), (w - 18, h - 26), (w / 2, h - 16),
                     (18, h - 26), (12, h / 2)], tension=0.6)
    paint.paint_path(c, paint.vgrad(16, h - 16, paint.lighter(base, 0.25), base, paint.darker(base, 0.08)), OUTLINE, 4)
    for y in (h * 0.36, h * 0.64):
        c.move_to(20, y)
        c.curve_to(w * 0.35, y - 6, w * 0.65, y + 6, w - 20, y)
        paint.stroke(c, paint.alpha(WHITE, 0.9), 9)
    # The fold.
    c.move_to(26, h * 0.5)
    c.curve_to(w * 0.4, h * 0.46, w * 0.6, h * 0.54, w - 26, h * 0.5)
    paint.stroke(c, paint.alpha(paint.darker(base, 0.3), 0.5), 3)
    for x in range(30, int(w) - 20, 14):
        c.move_to(x, h - 20)
        c.line_to(x - 2, h - 6)
        paint.stroke(c, paint.darker(base, 0.15), 4)
    for (x, y) in ((40, 40), (w - 50, 44), (w / 2, h - 40)):
        c.arc(x, y, 6, 0.3, 2.6)
        paint.stroke(c, paint.alpha(paint.darker(base, 0.2), 0.5), 2)


def tissue(c, w, h):
    """A soft paper tissue with a flower print."""
    paint.smooth(c, [(14, 22), (w * 0.35, 10), (w * 0.7, 16), (w - 10, 12), (w - 16, h * 0.5), (w - 8, h - 14),
                     (w * 0.6, h - 8), (w * 0.3, h - 14), (10, h - 10), (18, h * 0.5)], tension=0.5)
    paint.paint_path(c, paint.vgrad(8, h - 8, WHITE, rgb("#eef4fb")), OUTLINE, 3.5)
    for (x0, y0, x1, y1) in ((w * 0.3, 20, w * 0.36, h - 20), (w * 0.62, 18, w * 0.66, h - 16)):
        c.move_to(x0, y0)
        c.curve_to(x0 + 8, h * 0.4, x1 - 8, h * 0.6, x1, y1)
        paint.stroke(c, paint.alpha(rgb("#9aa8c0"), 0.5), 2)
    for (x, y) in ((w * 0.2, h * 0.3), (w * 0.78, h * 0.68), (w * 0.48, h * 0.5)):
        for k in range(5):
            a = k * math.tau / 5
            paint.ellipse(c, x + 6 * math.cos(a), y + 6 * math.sin(a), 4.5)
            paint.paint_path(c, rgb("#a8d8f0"), None, 0)
        paint.ellipse(c, x, y, 3)
        paint.paint_path(c, rgb("#ffd86b"), None, 0)


def valve(c, w, h):
    """The shower tap: a four-spoke handle with a red mark, so its half turns show."""
    cx, cy = w / 2, h / 2
    for k in range(4):
        a = k * math.pi / 2 + math.pi / 4
        c.save()
        c.translate(cx, cy)
        c.rotate(a)
        paint.rrect(c, -9, -44, 18, 44, 9)
        paint.paint_path(c, paint.lgrad(-9, 0, 9, 0, rgb("#e8eef2"), rgb("#a9b7c2")), OUTLINE, 3.5)
        paint.ellipse(c, 0, -40, 12, 12)
        paint.paint_path(c, rgb("#d5dfe6") if k else rgb("#ff6b6b"), OUTLINE, 3.5)
        c.restore()
    paint.ellipse(c, cx, cy, 22, 22)
    paint.paint_path(c, paint.rgrad(cx - 6, cy - 6, 2, 24, rgb("#ffffff"), rgb("#9fb0bd")), OUTLINE, 3.5)
    paint.drop_path(c, cx, cy + 1, 14, 22)
    paint.paint_path(c, rgb("#4fb3e8"), None, 0)


def bath_bubble(c, w, h):
    paint.bubble(c, w / 2, h / 2, w / 2 - 4, rgb("#c8ecff"))
    paint.sparkle(c, w / 2 + 14, h / 2 + 12, 6, WHITE, 0.8)


def foam(c, w, h, n):
    """A shampoo foam patch; each of the seven has its own shape."""
    rnd = random.Random(100 + n)
    blobs = []
    for _ in range(11):
        r = rnd.uniform(18, 30)
        x = rnd.uniform(r + 6, w - r - 6)
        y = rnd.uniform(r + 6, h - r - 6)
        blobs.append((x, y, r))
    blobs.sort(key=lambda b: b[1])
    for x, y, r in blobs:
        paint.ellipse(c, x, y, r)
        paint.paint_path(c, paint.rgrad(x - r * 0.3, y - r * 0.35, 1, r * 1.1, (0, WHITE), (0.7, rgb("#f4fbff")),
                                        (1, rgb("#d9eefa"))), paint.alpha(rgb("#8fc4dc"), 0.85), 2.5)
    for _ in range(4):
        x, y = rnd.uniform(20, w - 20), rnd.uniform(16, h - 16)
        paint.bubble(c, x, y, rnd.uniform(5, 9), rgb("#ffc9e6"))


SHOWER_FRAMES = 35


def shower_water(c, w, h, frame):
    """Frame n of the running shower's 35-frame loop: streams from the shower head at
    the top edge, drops that move down by exactly one repeat per loop, and splashes."""
    t = (frame - 1) / SHOWER_FRAMES
    top_w, bot_w = 70, w - 40
    cx = w / 2
    streams = 13
    rnd = random.Random(35)
    # Soft sheets of water behind the drops.
    paint.poly(c, [(cx - top_w / 2, 0), (cx + top_w / 2, 0), (cx + bot_w / 2, h * 0.86), (cx - bot_w / 2, h * 0.86)])
    paint.set_src(c, paint.vgrad(0, h * 0.86, (0, rgb("#bfe9ff", 0.35)), (1, rgb("#bfe9ff", 0.05))))
    c.fill()
    for s in range(streams):
        u = s / (streams - 1) - 0.5
        x0, x1 = cx + u * top_w, cx + u * bot_w
        phase = rnd.random()
        # Drops along each stream: a whole number of repeats per loop keeps the loop seamless.
        count = 4
        for k in range(count):
            p = (k / count + t + phase) % 1.0
            y = p * h * 0.88
            x = x0 + (x1 - x0) * (y / (h * 0.88))
            ln = 26 + 10 * math.sin(s * 1.7)
            a = min(1.0, (1 - p) * 4) * 0.9
            c.move_to(x - (x1 - x0) * ln / (h * 0.88) / 2, y - ln / 2)
            c.line_to(x + (x1 - x0) * ln / (h * 0.88) / 2, y + ln / 2)
            paint.stroke(c, rgb("#5fb8e6", a), 7)
            c.move_to(x - (x1 - x0) * ln / (h * 0.88) / 2, y - ln / 2)
            c.line_to(x + (x1 - x0) * ln / (h * 0.88) / 2, y + ln / 2)
            paint.stroke(c, rgb("#e8f8ff", a), 3)
    # Splashes bounce on the pet's head in a loop of their own.
    for k in range(9):
        base_x = cx + (k - 4) * 36
        base_y = h * 0.6 + 30 * math.cos(k * 1.3)
        p = (t * 2 + k / 9.0) % 1.0
        for side in (-1, 1):
            x = base_x + side * 30 * p
            y = base_y - 40 * math.sin(math.pi * p)
            paint.ellipse(c, x, y, 4.5 * (1 - p) + 1.5)
            paint.paint_path(c, rgb("#9fdcff", 0.9 * (1 - p) + 0.1), None, 0)


def brush(c, w, h):
    """The cream eraser: an opaque disc with a soft rim; its alpha is what the brush rubs away."""
    r = w / 2
    c.arc(w / 2, h / 2, r, 0, math.tau)
    c.set_source(paint.rgrad(w / 2, h / 2, 0, r, (0, rgb("#ffffff", 1)), (0.68, rgb("#ffffff", 1)),
                             (1, rgb("#ffffff", 0))))
    c.fill()
