"""Buttons and icons.  Every button says what it does with a picture, never a word:
a house goes home, a speaker switches sound, scissors go to the salon, a dress to the
dress-up corner, a tub to the bath."""
import math

from . import hair, paint
from .paint import ACCENT, OUTLINE, WHITE, rgb

GREY = rgb("#cfd6dd")
STEEL = rgb("#b8c4ce")


# --------------------------------------------------------------------------------------
# Button bases


def _base(c, w, h, scene):
    """The round or rounded-square candy button each scene uses."""
    acc = ACCENT[scene]
    cx, cy = w / 2, h / 2
    if scene in ("front", "dressup"):
        r = min(w, h) / 2 - 4
        paint.ellipse(c, cx, cy + 3, r, r)
        paint.paint_path(c, paint.darker(acc, 0.25), None, 0)
        paint.ellipse(c, cx, cy, r, r)
        paint.paint_path(c, paint.body_fill(acc, cy - r, cy + r), OUTLINE, 4)
        paint.ellipse(c, cx, cy, r * 0.8, r * 0.8)
        paint.paint_path(c, paint.vgrad(cy - r, cy + r, WHITE, paint.CREAM), paint.alpha(OUTLINE, 0.35), 2)
        paint.gloss(c, cx - r * 0.35, cy - r * 0.45, r * 0.35, r * 0.18, 0.7)
        return cx, cy, r * 0.8
    m = 4
    rad = min(w, h) * 0.3
    paint.rrect(c, m, m + 3, w - 2 * m, h - 2 * m - 2, rad)
    paint.paint_path(c, paint.darker(acc, 0.25), None, 0)
    paint.rrect(c, m, m, w - 2 * m, h - 2 * m - 3, rad)
    paint.paint_path(c, paint.body_fill(acc, m, h - m), OUTLINE, 4)
    inset = 9
    paint.rrect(c, m + inset, m + inset, w - 2 * (m + inset), h - 2 * (m + inset) - 3, rad * 0.7)
    paint.paint_path(c, paint.vgrad(m, h, WHITE, paint.CREAM), paint.alpha(OUTLINE, 0.3), 2)
    paint.gloss(c, w * 0.35, m + inset + 6, w * 0.2, 5, 0.7)
    return cx, cy - 1, min(w, h) / 2 - m - inset


def nav(c, w, h, scene, kind):
    cx, cy, r = _base(c, w, h, scene)
    SYMBOLS[kind](c, cx, cy, r * 0.85)


# --------------------------------------------------------------------------------------
# Symbols, drawn inside a circle of radius s around (x, y)


def sym_home(c, x, y, s):
    paint.rrect(c, x + s * 0.28, y - s * 0.78, s * 0.2, s * 0.45, 2)
    paint.paint_path(c, rgb("#b5694a"), OUTLINE, 3)
    paint.poly(c, [(x - s * 0.62, y - s * 0.05), (x + s * 0.62, y - s * 0.05), (x + s * 0.62, y + s * 0.72),
                   (x - s * 0.62, y + s * 0.72)])
    paint.paint_path(c, rgb("#fff1d0"), OUTLINE, 3.5)
    paint.rrect(c, x - s * 0.18, y + s * 0.22, s * 0.36, s * 0.5, s * 0.1)
    paint.paint_path(c, rgb("#c0804e"), OUTLINE, 3)
    paint.poly(c, [(x - s * 0.86, y + s * 0.05), (x, y - s * 0.78), (x + s * 0.86, y + s * 0.05)])
    paint.paint_path(c, rgb("#f2644f"), OUTLINE, 3.5)


def _speaker(c, x, y, s):
    paint.poly(c, [(x - s * 0.7, y - s * 0.25), (x - s * 0.38, y - s * 0.25), (x + s * 0.05, y - s * 0.62),
                   (x + s * 0.05, y + s * 0.62), (x - s * 0.38, y + s * 0.25), (x - s * 0.7, y + s * 0.25)])
    paint.paint_path(c, rgb("#5a6b8c"), OUTLINE, 3.5)


def sym_sound_on(c, x, y, s):
    _speaker(c, x - s * 0.1, y, s)
    for k, rr in enumerate((0.38, 0.66)):
        c.arc(x - s * 0.02, y, s * rr, -0.75, 0.75)
        paint.stroke(c, rgb("#35b86b"), s * 0.13)


def sym_sound_off(c, x, y, s):
    _speaker(c, x - s * 0.18, y, s)
    d = s * 0.24
    for sx in (-1, 1):
        c.move_to(x + s * 0.42 - d, y - d * sx)
        c.line_to(x + s * 0.42 + d, y + d * sx)
    paint.stroke(c, rgb("#e94b4b"), s * 0.16)


def sym_scissors(c, x, y, s, rot=0.0):
    """Open scissors: two steel blades crossing at the pivot, orange finger rings below."""
    c.save()
    c.translate(x, y)
    c.rotate(rot)
    ring = rgb("#ff8a3d")
    lw = max(1.6, min(3.5, s * 0.07))
    for side in (-1, 1):
        c.save()
        c.rotate(side * 0.3)
        c.move_to(0, 0)
        c.line_to(0, s * 0.3)
        paint.stroke(c, OUTLINE, s * 0.14 + lw * 1.5)
        c.move_to(0, 0)
        c.line_to(0, s * 0.3)
        paint.stroke(c, ring, s * 0.14)
        paint.ellipse(c, 0, s * 0.5, s * 0.24, s * 0.27)
        paint.paint_path(c, paint.body_fill(ring, s * 0.23, s * 0.77), OUTLINE, lw)
        paint.ellipse(c, 0, s * 0.5, s * 0.12, s * 0.14)
        paint.paint_path(c, WHITE, OUTLINE, lw * 0.85)
        c.restore()
    for side in (-1, 1):
        c.save()
        c.rotate(-side * 0.3)
        paint.smooth(c, [(-s * 0.12, s * 0.08), (s * 0.12, s * 0.08), (s * 0.1, -s * 0.4), (s * 0.02, -s * 0.96),
                         (-s * 0.05, -s * 0.9), (-s * 0.11, -s * 0.4)], tension=0.4)
        paint.paint_path(c, paint.lgrad(-s * 0.12, 0, s * 0.12, 0, WHITE, STEEL), OUTLINE, lw)
        c.restore()
    paint.ellipse(c, 0, 0, s * 0.07)
    paint.paint_path(c, rgb("#6f7a86"), OUTLINE, lw * 0.6)
    c.restore()


def sym_comb(c, x, y, s, rot=0.0, col=rgb("#b98be8")):
    c.save()
    c.translate(x, y)
    c.rotate(rot)
    wdt, hb = s * 1.7, s * 0.34
    lw = max(1.4, min(3.0, s * 0.06))
    paint.rrect(c, -wdt / 2, -hb, wdt, hb, hb * 0.45)
    paint.paint_path(c, paint.body_fill(col, -hb, 0), OUTLINE, lw)
    n = 11
    for i in range(n):
        tx = -wdt / 2 + wdt * (i + 0.5) / n
        ln = s * (0.5 if i > 1 else 0.38)
        paint.rrect(c, tx - s * 0.045, -2, s * 0.09, ln, s * 0.04)
        paint.paint_path(c, col, OUTLINE, lw * 0.75)
    c.restore()


def sym_salon(c, x, y, s):
    sym_comb(c, x + s * 0.3, y + s * 0.02, s * 0.62, rot=1.15, col=rgb("#c59af0"))
    sym_scissors(c, x - s * 0.1, y + s * 0.02, s * 1.2, rot=-0.5)


def sym_dress(c, x, y, s, col=rgb("#ff7aa8")):
    c.move_to(x - s * 0.18, y - s * 0.72)
    c.curve_to(x - s * 0.18, y - s * 0.95, x + s * 0.2, y - s * 0.95, x + s * 0.12, y - s * 0.7)
    paint.stroke(c, OUTLINE, 3)
    c.move_to(x - s * 0.55, y - s * 0.52)
    c.line_to(x, y - s * 0.72)
    c.line_to(x + s * 0.55, y - s * 0.52)
    paint.stroke(c, rgb("#8d6e63"), 4)
    paint.smooth(c, [(x - s * 0.26, y - s * 0.6), (x, y - s * 0.5), (x + s * 0.26, y - s * 0.6), (x + s * 0.2, y - s * 0.1),
                     (x + s * 0.62, y + s * 0.78), (x, y + s * 0.86), (x - s * 0.62, y + s * 0.78),
                     (x - s * 0.2, y - s * 0.1)], tension=0.35)
    paint.paint_path(c, paint.body_fill(col, y - s * 0.6, y + s * 0.86), OUTLINE, 3.5)
    c.move_to(x - s * 0.22, y - s * 0.08)
    c.line_to(x + s * 0.22, y - s * 0.08)
    paint.stroke(c, rgb("#ffd34d"), s * 0.1)
    for k in range(3):
        paint.ellipse(c, x - s * 0.3 + k * s * 0.3, y + s * 0.5, s * 0.07)
        paint.paint_path(c, WHITE, None, 0)


def sym_tub(c, x, y, s):
    for k, (bx, by, br) in enumerate(((-0.35, -0.25, 0.2), (0.0, -0.4, 0.24), (0.35, -0.22, 0.18), (0.15, -0.72, 0.12))):
        paint.bubble(c, x + bx * s, y + by * s, br * s, rgb("#9fdcff"))
    c.move_to(x + s * 0.7, y + s * 0.0)
    c.line_to(x + s * 0.7, y - s * 0.55)
    c.curve_to(x + s * 0.7, y - s * 0.8, x + s * 0.35, y - s * 0.8, x + s * 0.35, y - s * 0.55)
    paint.stroke(c, rgb("#9aa7b3"), 5)
    paint.smooth(c, [(x - s * 0.9, y), (x + s * 0.9, y), (x + s * 0.75, y + s * 0.5), (x + s * 0.4, y + s * 0.62),
                     (x - s * 0.4, y + s * 0.62), (x - s * 0.75, y + s * 0.5)], tension=0.3)
    paint.paint_path(c, paint.vgrad(y, y + s * 0.6, WHITE, rgb("#d7e9f3")), OUTLINE, 3.5)
    paint.rrect(c, x - s * 0.95, y - s * 0.08, s * 1.9, s * 0.16, s * 0.08)
    paint.paint_path(c, rgb("#5cc8de"), OUTLINE, 3)
    for sx in (-0.55, 0.55):
        c.move_to(x + sx * s, y + s * 0.6)
        c.line_to(x + sx * s * 1.1, y + s * 0.82)
        paint.stroke(c, OUTLINE, 5)


def sym_more(c, x, y, s):
    for dx in (-0.45, 0, 0.45):
        paint.ellipse(c, x + dx * s, y, s * 0.15)
        paint.paint_path(c, rgb("#f79a3e"), OUTLINE, 3)
    paint.ellipse(c, x, y - s * 0.5, s * 0.12)
    paint.paint_path(c, rgb("#5cc8de"), OUTLINE, 2.5)
    paint.ellipse(c, x, y + s * 0.5, s * 0.12)
    paint.paint_path(c, rgb("#ee6f9e"), OUTLINE, 2.5)


SYMBOLS = {
    "home": sym_home,
    "sound_on": sym_sound_on,
    "sound_off": sym_sound_off,
    "salon": sym_salon,
    "dressup": sym_dress,
    "bath": sym_tub,
    "more": sym_more,
}


# --------------------------------------------------------------------------------------
# Big play buttons of the front screens


def big_play(c, w, h, kind):
    acc = rgb("#5cc25a") if kind == "start" else rgb("#f79a3e")
    m = 5
    r = (h - 2 * m) / 2
    paint.rrect(c, m, m + 5, w - 2 * m, h - 2 * m - 4, r)
    paint.paint_path(c, paint.darker(acc, 0.3), None, 0)
    paint.rrect(c, m, m, w - 2 * m, h - 2 * m - 5, r)
    paint.paint_path(c, paint.body_fill(acc, m, h - m), OUTLINE, 5)
    paint.gloss(c, w * 0.4, h * 0.24, w * 0.3, h * 0.09, 0.7)
    cx, cy = w / 2 + 6, h / 2 - 2
    t = h * 0.27
    paint.smooth(c, [(cx - t * 0.8, cy - t), (cx + t * 1.1, cy), (cx - t * 0.8, cy + t)], tension=0.25)
    paint.paint_path(c, WHITE, OUTLINE, 4.5)
    # Paw prints either side: this is the pets' game.
    for sx in (-1, 1):
        _paw_print(c, w / 2 + sx * w * 0.31, cy, h * 0.12, paint.alpha(WHITE, 0.85))


def _paw_print(c, x, y, s, col):
    paint.ellipse(c, x, y + s * 0.45, s * 0.75, s * 0.6)
    paint.set_src(c, col)
    c.fill()
    for k, (dx, dy) in enumerate(((-0.75, -0.35), (-0.27, -0.85), (0.27, -0.85), (0.75, -0.35))):
        paint.ellipse(c, x + dx * s, y + dy * s, s * 0.3, s * 0.36)
        paint.set_src(c, col)
        c.fill()


# --------------------------------------------------------------------------------------
# Bath tool buttons


# A picked bath tool slides 25 outward, past the screen's edge by 23 of its 110 units:
# so the button is drawn on the inner 86 of its picture (the side towards the middle
# of the screen) and stays whole on screen when picked.
_BATH_BUTTON_W, _BATH_BUTTON_H = 86, 100
_BATH_LEFT_COLUMN = ("shower", "shampoo", "towel")


def bath_tool(c, w, h, tool):
    left = 0 if tool not in _BATH_LEFT_COLUMN else w - _BATH_BUTTON_W
    c.translate(left, (h - _BATH_BUTTON_H) / 2)
    cx, cy, _ = _base(c, _BATH_BUTTON_W, _BATH_BUTTON_H, "bath")
    s = 32.0
    if tool == "shower":
        c.move_to(cx + s * 0.7, cy + s * 0.2)
        c.line_to(cx + s * 0.7, cy - s * 0.55)
        c.curve_to(cx + s * 0.7, cy - s * 0.85, cx + s * 0.25, cy - s * 0.85, cx + s * 0.15, cy - s * 0.6)
        paint.stroke(c, OUTLINE, 9)
        c.move_to(cx + s * 0.7, cy + s * 0.2)
        c.line_to(cx + s * 0.7, cy - s * 0.55)
        c.curve_to(cx + s * 0.7, cy - s * 0.85, cx + s * 0.25, cy - s * 0.85, cx + s * 0.15, cy - s * 0.6)
        paint.stroke(c, STEEL, 5)
        c.save()
        c.translate(cx + s * 0.05, cy - s * 0.45)
        c.rotate(0.5)
        paint.smooth(c, [(-s * 0.42, 0), (s * 0.42, 0), (s * 0.2, -s * 0.22), (-s * 0.2, -s * 0.22)], tension=0.2)
        paint.paint_path(c, paint.vgrad(-s * 0.22, 0, WHITE, STEEL), OUTLINE, 3.5)
        c.restore()
        for k in range(5):
            x = cx - s * 0.55 + k * s * 0.22
            y = cy + s * 0.05 + (k % 2) * s * 0.3
            paint.drop_path(c, x, y, s * 0.16, s * 0.26)
            paint.paint_path(c, rgb("#4fb3e8"), OUTLINE, 2)
    elif tool == "shampoo":
        c.save()
        c.translate(cx - s * 0.42, cy - s * 0.85)
        k = s * 1.7 / 160.0
        c.scale(k, k)
        from . import props

        props.shampoo_bottle(c, 96, 160)
        c.restore()
    elif tool == "towel":
        c.save()
        c.translate(cx - s * 0.85, cy - s * 0.62)
        k = s * 1.7 / 200.0
        c.scale(k, k * 1.1)
        from . import props

        props.towel(c, 200, 150)
        c.restore()
    elif tool in ("cream1", "cream2"):
        col = rgb("#ff8fb8") if tool == "cream1" else rgb("#62b8ec")
        c.save()
        c.translate(cx, cy)
        c.rotate(-0.5)
        paint.rrect(c, -s * 0.28, -s * 0.6, s * 0.56, s * 1.05, s * 0.12)
        paint.paint_path(c, paint.lgrad(-s * 0.3, 0, s * 0.3, 0, paint.lighter(col, 0.3), col), OUTLINE, 3.5)
        paint.poly(c, [(-s * 0.32, s * 0.45), (s * 0.32, s * 0.45), (s * 0.36, s * 0.62), (-s * 0.36, s * 0.62)])
        paint.paint_path(c, paint.darker(col, 0.15), OUTLINE, 3)
        paint.rrect(c, -s * 0.16, -s * 0.86, s * 0.32, s * 0.28, s * 0.06)
        paint.paint_path(c, WHITE, OUTLINE, 3)
        paint.ellipse(c, 0, -s * 0.1, s * 0.17)
        paint.paint_path(c, WHITE, None, 0)
        if tool == "cream1":
            paint.heart_path(c, 0, -s * 0.11, s * 0.11)
        else:
            paint.star_path(c, 0, -s * 0.1, s * 0.13, s * 0.06)
        paint.paint_path(c, paint.darker(col, 0.2), None, 0)
        c.restore()
        # A dab of cream squeezed out.
        paint.smooth(c, [(cx + s * 0.35, cy - s * 0.55), (cx + s * 0.65, cy - s * 0.7), (cx + s * 0.8, cy - s * 0.45),
                         (cx + s * 0.55, cy - s * 0.35)], tension=0.8)
        paint.paint_path(c, paint.lighter(col, 0.45), OUTLINE, 2.5)
    elif tool == "tissue":
        paint.rrect(c, cx - s * 0.75, cy - s * 0.05, s * 1.5, s * 0.75, s * 0.12)
        paint.paint_path(c, paint.body_fill(rgb("#8fd0ff"), cy, cy + s * 0.7), OUTLINE, 3.5)
        for k in range(3):
            paint.ellipse(c, cx - s * 0.45 + k * s * 0.45, cy + s * 0.42, s * 0.1)
            paint.paint_path(c, WHITE, None, 0)
        paint.smooth(c, [(cx - s * 0.35, cy + 2), (cx - s * 0.45, cy - s * 0.5), (cx - s * 0.1, cy - s * 0.9),
                         (cx + s * 0.1, cy - s * 0.55), (cx + s * 0.45, cy - s * 0.75), (cx + s * 0.35, cy + 2)],
                     tension=0.7)
        paint.paint_path(c, WHITE, OUTLINE, 3.5)


# --------------------------------------------------------------------------------------
# Salon tools: objects on the shelf, no button frame.


def salon_tool(c, w, h, tool):
    cx, cy = w / 2, h / 2
    paint.soft_shadow(c, cx, h - 8, w * 0.4, 6, 0.25)
    if tool == "comb":
        sym_comb(c, cx, cy - 4, w * 0.52, rot=-0.12, col=rgb("#c59af0"))
    elif tool == "dryer":
        _dryer(c, w, h)
    elif tool == "scissors":
        sym_scissors(c, cx, cy - 4, h * 0.46, rot=-1.0)
    elif tool == "oil":
        _oil(c, w, h)
    elif tool == "roller":
        _rollers(c, w, h)
    elif tool == "straightener":
        _straightener(c, w, h)


def _dryer(c, w, h):
    col = rgb("#4cc3b5")
    # Handle, then the barrel pointing right at the pet.
    c.save()
    c.translate(w * 0.36, h * 0.5)
    c.rotate(0.25)
    paint.rrect(c, -13, 0, 26, h * 0.48, 12)
    paint.paint_path(c, paint.body_fill(col, 0, h * 0.48), OUTLINE, 3.5)
    c.restore()
    paint.rrect(c, w * 0.1, h * 0.14, w * 0.62, h * 0.42, h * 0.2)
    paint.paint_path(c, paint.body_fill(col, h * 0.14, h * 0.56), OUTLINE, 3.5)
    paint.rrect(c, w * 0.64, h * 0.2, w * 0.16, h * 0.3, 6)
    paint.paint_path(c, paint.body_fill(GREY, h * 0.2, h * 0.5), OUTLINE, 3.5)
    paint.ellipse(c, w * 0.2, h * 0.35, h * 0.12)
    paint.paint_path(c, paint.lighter(col, 0.5), OUTLINE, 2.5)
    for k, yy in enumerate((0.24, 0.35, 0.46)):
        c.move_to(w * 0.84, h * yy)
        c.curve_to(w * 0.9, h * yy - 5, w * 0.93, h * yy + 5, w * 0.98, h * yy)
        paint.stroke(c, rgb("#7fcfea"), 3.5)
    paint.gloss(c, w * 0.38, h * 0.22, w * 0.16, 4, 0.8)


def _oil(c, w, h):
    amber = rgb("#f3b23c")
    cx = w / 2
    paint.rrect(c, cx - 28, h * 0.36, 56, h * 0.58, 16)
    paint.paint_path(c, paint.lgrad(cx - 28, 0, cx + 28, 0, paint.lighter(amber, 0.35), amber, paint.darker(amber, 0.1)),
                     OUTLINE, 3.5)
    paint.rrect(c, cx - 12, h * 0.26, 24, h * 0.12, 4)
    paint.paint_path(c, rgb("#8d6e63"), OUTLINE, 3)
    paint.smooth(c, [(cx - 12, h * 0.27), (cx - 10, h * 0.08), (cx, h * 0.03), (cx + 10, h * 0.08), (cx + 12, h * 0.27)],
                 tension=0.6)
    paint.paint_path(c, rgb("#ff8fb1"), OUTLINE, 3)
    paint.ellipse(c, cx, h * 0.66, 18, 16)
    paint.paint_path(c, paint.alpha(WHITE, 0.9), None, 0)
    paint.drop_path(c, cx, h * 0.66, 14, 20)
    paint.paint_path(c, amber, OUTLINE, 2)
    paint.gloss(c, cx - 14, h * 0.55, 5, 14, 0.8)
    paint.sparkle(c, w - 14, h * 0.3, 9, rgb("#ffd34d"))


def _roller(c, x, y, ln, r, col, rot):
    c.save()
    c.translate(x, y)
    c.rotate(rot)
    paint.rrect(c, -ln / 2, -r, ln, 2 * r, r * 0.5)
    paint.paint_path(c, paint.vgrad(-r, r, paint.lighter(col, 0.3), col, paint.darker(col, 0.15)), OUTLINE, 3.5)
    for k in range(6):
        xx = -ln / 2 + ln * (k + 0.5) / 6
        for yy in (-r * 0.45, r * 0.45):
            paint.ellipse(c, xx, yy, 3.2)
            paint.paint_path(c, paint.darker(col, 0.35), None, 0)
    for sx in (-1, 1):
        paint.ellipse(c, sx * ln / 2, 0, r * 0.35, r)
        paint.paint_path(c, paint.lighter(col, 0.2), OUTLINE, 3)
    c.restore()


def _rollers(c, w, h):
    _roller(c, w * 0.45, h * 0.6, w * 0.62, h * 0.17, rgb("#ff8fb1"), 0.15)
    _roller(c, w * 0.55, h * 0.32, w * 0.55, h * 0.15, rgb("#ffd34d"), -0.2)
    # A curl of hair wound on it.
    c.move_to(w * 0.2, h * 0.85)
    c.curve_to(w * 0.1, h * 0.7, w * 0.2, h * 0.55, w * 0.3, h * 0.62)
    paint.stroke(c, hair.NATURAL, 6)


def _straightener(c, w, h):
    """A flat iron: two long arms hinged at the bottom, hot plates facing, a cord."""
    col = rgb("#9b7be0")
    hinge = (w * 0.5, h * 0.86)
    c.move_to(*hinge)
    c.curve_to(w * 0.62, h * 1.02, w * 0.9, h * 0.92, w * 0.92, h * 0.7)
    paint.stroke(c, OUTLINE, 5)
    for ang in (-0.24, 0.24):
        c.save()
        c.translate(*hinge)
        c.rotate(ang)
        paint.rrect(c, -15, -h * 0.8, 30, h * 0.84, 14)
        paint.paint_path(c, paint.body_fill(col, -h * 0.8, 0), OUTLINE, 3.5)
        side = 1 if ang < 0 else -1
        paint.rrect(c, -4 + side * 8, -h * 0.76, 10, h * 0.42, 4)
        paint.paint_path(c, paint.vgrad(-h * 0.76, -h * 0.34, rgb("#ffb36b"), rgb("#ff7a59")), OUTLINE, 2.5)
        c.restore()
    paint.ellipse(c, hinge[0], hinge[1], 11)
    paint.paint_path(c, rgb("#ffd34d"), OUTLINE, 3)
    for k in (-1, 1):
        x = w * 0.5 + k * 10
        c.move_to(x, h * 0.16)
        c.curve_to(x - 6, h * 0.1, x + 6, h * 0.06, x, -1)
        paint.stroke(c, paint.alpha(rgb("#ff9a6b"), 0.85), 3)


# --------------------------------------------------------------------------------------
# Dye spray cans


def dye_can(c, w, h, n):
    col = hair.colour(n)
    cx = w / 2
    top = h * 0.3
    paint.rrect(c, 5, top, w - 10, h - top - 4, 10)
    paint.paint_path(c, paint.lgrad(5, 0, w - 5, 0, (0, paint.lighter(col, 0.35)), (0.5, col),
                                    (1, paint.darker(col, 0.2))), OUTLINE, 3.5)
    paint.rrect(c, 5, h * 0.52, w - 10, h * 0.16, 3)
    paint.paint_path(c, paint.alpha(WHITE, 0.9), None, 0)
    paint.ellipse(c, cx, h * 0.6, 6)
    paint.paint_path(c, col, paint.alpha(OUTLINE, 0.5), 1.5)
    paint.rrect(c, cx - 10, h * 0.2, 20, h * 0.12, 4)
    paint.paint_path(c, paint.body_fill(GREY, h * 0.2, h * 0.32), OUTLINE, 3)
    paint.rrect(c, cx - 4, h * 0.14, 12, h * 0.08, 3)
    paint.paint_path(c, rgb("#f4f4f4"), OUTLINE, 2.5)
    # A puff of colour from the nozzle.
    for (dx, dy, r) in ((8, 0.09, 5), (14, 0.05, 4), (4, 0.03, 3.5), (16, 0.12, 3)):
        paint.ellipse(c, cx + dx, h * dy + 2, r)
        paint.paint_path(c, paint.alpha(col, 0.9), paint.alpha(OUTLINE, 0.4), 1.2)
    paint.gloss(c, 12, h * 0.45, 3.5, 12, 0.7)


# --------------------------------------------------------------------------------------
# Invisible hit areas (shown faintly so a review sheet shows their shape)


def hit_area(c, w, h, kind):
    if kind == "dot":
        paint.ellipse(c, w / 2, h / 2, w / 2 - 1.5)
        paint.paint_path(c, rgb("#8fd0ff", 0.3), rgb("#3a9ad9", 0.8), 2)
    else:
        paint.ellipse(c, w / 2, h / 2, w / 2 - 2, h / 2 - 2)
        paint.paint_path(c, rgb("#ffd34d", 0.25), rgb("#d9a520", 0.8), 2)


def star_sparkle(c, w, h, frame):
    cx, cy = w / 2, h / 2
    if frame == 1:
        paint.sparkle(c, cx, cy, w * 0.42, rgb("#ffe066"))
        paint.sparkle(c, cx, cy, w * 0.2, WHITE)
        for (x, y, r) in ((0.18, 0.22, 9), (0.82, 0.78, 7)):
            paint.sparkle(c, w * x, h * y, r, rgb("#fff3b0"))
    else:
        paint.star_path(c, cx, cy, w * 0.3, w * 0.13)
        paint.paint_path(c, rgb("#ffd34d"), rgb("#e0a000"), 2.5)
        for (x, y, r) in ((0.8, 0.2, 11), (0.2, 0.75, 9), (0.85, 0.6, 6)):
            paint.sparkle(c, w * x, h * y, r, rgb("#fff3b0"))


# --------------------------------------------------------------------------------------
# Dress-up furniture


def category_frame(c, w, h):
    """One section of the wardrobe column behind the category buttons; four stack up."""
    wood = rgb("#e8b98a")
    paint.rrect(c, 6, 0, w - 12, h, 8)
    paint.paint_path(c, paint.lgrad(6, 0, w - 6, 0, paint.darker(wood, 0.08), paint.lighter(wood, 0.15), wood),
                     OUTLINE, 4)
    paint.rrect(c, 20, 12, w - 40, h - 30, 10)
    paint.paint_path(c, paint.vgrad(12, h - 18, paint.lighter(wood, 0.3), paint.lighter(wood, 0.1)),
                     paint.alpha(OUTLINE, 0.4), 2.5)
    paint.rrect(c, 6, h - 16, w - 12, 12, 4)
    paint.paint_path(c, paint.darker(wood, 0.12), OUTLINE, 3)
    for k in range(3):
        c.move_to(30 + k * 34, 22)
        c.curve_to(40 + k * 34, h * 0.4, 24 + k * 34, h * 0.6, 34 + k * 34, h - 26)
        paint.stroke(c, paint.alpha(paint.darker(wood, 0.15), 0.35), 2)


def category(c, w, h, kind):
    cx, cy, r = _base(c, w, h, "dressup")
    from . import wardrobe

    if kind == "hat":
        wardrobe.draw_hat(c, cx, cy + r * 0.15, r * 1.6, 1)
    elif kind == "sunglasses":
        wardrobe.draw_glasses(c, cx, cy, r * 1.75, 1)
    elif kind == "dress":
        sym_dress(c, cx, cy + 2, r * 0.85)
    elif kind == "background":
        paint.rrect(c, cx - r * 0.8, cy - r * 0.62, r * 1.6, r * 1.24, 6)
        paint.paint_path(c, rgb("#c0804e"), OUTLINE, 3.5)
        c.save()
        paint.rrect(c, cx - r * 0.64, cy - r * 0.46, r * 1.28, r * 0.92, 3)
        c.clip()
        c.set_source(paint.vgrad(cy - r * 0.46, cy + r * 0.46, rgb("#8fd3ff"), rgb("#dff4ff")))
        c.paint()
        paint.poly(c, [(cx - r * 0.7, cy + r * 0.5), (cx - r * 0.2, cy - r * 0.2), (cx + r * 0.2, cy + r * 0.2),
                       (cx + r * 0.45, cy - r * 0.05), (cx + r * 0.7, cy + r * 0.5)])
        paint.paint_path(c, rgb("#7cc26c"), OUTLINE, 2.5)
        paint.ellipse(c, cx + r * 0.35, cy - r * 0.22, r * 0.13)
        paint.paint_path(c, rgb("#ffd34d"), None, 0)
        c.restore()


def item_panel(c, w, h):
    """The board behind the five item slots (slot centres 7 right of its centre, 110 apart)."""
    acc = ACCENT["dressup"]
    paint.rrect(c, 4, 4, w - 8, h - 8, 24)
    paint.paint_path(c, paint.body_fill(acc, 0, h), OUTLINE, 4)
    paint.rrect(c, 12, 12, w - 24, h - 24, 18)
    paint.paint_path(c, paint.vgrad(0, h, rgb("#fbf3ff"), rgb("#efe2fb")), paint.alpha(OUTLINE, 0.3), 2)
    sx = w / 2 + 7
    for k in range(5):
        sy = 55 + 110 * k + (h - 572) / 2
        paint.rrect(c, sx - 52, sy - 52, 104, 104, 16)
        paint.paint_path(c, paint.vgrad(sy - 52, sy + 52, rgb("#e6d5f7"), rgb("#f7f0ff")), paint.alpha(acc, 0.7), 2.5)


def page_arrow(c, w, h, direction):
    cx, cy, r = _base(c, w, h, "dressup")
    k = -1 if direction == "up" else 1
    pts = [(cx - r * 0.6, cy - k * r * 0.25), (cx, cy + k * r * 0.4), (cx + r * 0.6, cy - k * r * 0.25)]
    c.move_to(*pts[0])
    c.line_to(*pts[1])
    c.line_to(*pts[2])
    paint.stroke(c, OUTLINE, r * 0.38 + 5)
    c.move_to(*pts[0])
    c.line_to(*pts[1])
    c.line_to(*pts[2])
    paint.stroke(c, ACCENT["dressup"], r * 0.38)


def clipart(c, w, h, kind):
    if kind == "strip":
        paint.rrect(c, 4, 6, w - 8, h - 12, (h - 12) / 2)
        paint.paint_path(c, paint.vgrad(6, h - 6, rgb("#fbf3ff", 0.95), rgb("#e6d5f7", 0.95)), OUTLINE, 3.5)
        for x in (50, 180, 300):
            paint.ellipse(c, x, h / 2, 34, 34)
            paint.paint_path(c, rgb("#d9c4f2", 0.9), None, 0)
        return
    cx, cy, r = _base(c, w, h, "dressup")
    if kind == "delete":
        col = rgb("#f26b6b")
        paint.rrect(c, cx - r * 0.55, cy - r * 0.35, r * 1.1, r * 1.2, 4)
        paint.paint_path(c, paint.body_fill(col, cy - r * 0.35, cy + r * 0.85), OUTLINE, 3)
        paint.rrect(c, cx - r * 0.75, cy - r * 0.62, r * 1.5, r * 0.22, 3)
        paint.paint_path(c, col, OUTLINE, 3)
        paint.rrect(c, cx - r * 0.2, cy - r * 0.8, r * 0.4, r * 0.2, 2)
        paint.paint_path(c, col, OUTLINE, 2.5)
        for dx in (-0.25, 0, 0.25):
            c.move_to(cx + dx * r, cy - r * 0.15)
            c.line_to(cx + dx * r, cy + r * 0.65)
        paint.stroke(c, paint.alpha(WHITE, 0.8), 2.5)
        return
    # Turning arrows: the picture shows the way the hat turns.
    c.save()
    if kind == "turn_counter":
        c.translate(w, 0)
        c.scale(-1, 1)
        cx = w - cx
    rr = r * 0.56
    a0, a1 = -5.0, -0.45
    for col, wd in ((OUTLINE, 12), (rgb("#35b86b"), 7)):
        c.arc(cx, cy, rr, a0, a1)
        paint.stroke(c, col, wd)
    ex, ey = cx + rr * math.cos(a1), cy + rr * math.sin(a1)
    tang = a1 + math.pi / 2
    tip = (ex + 12 * math.cos(tang), ey + 12 * math.sin(tang))
    left = (ex + 9 * math.cos(tang + 1.9), ey + 9 * math.sin(tang + 1.9))
    right = (ex + 9 * math.cos(tang - 1.9), ey + 9 * math.sin(tang - 1.9))
    paint.poly(c, [tip, left, right])
    paint.paint_path(c, rgb("#35b86b"), OUTLINE, 2.5)
    c.restore()
