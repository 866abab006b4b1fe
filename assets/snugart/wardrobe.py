"""Dress-up items: nineteen hats, nineteen sunglasses, nineteen dresses, the toy, and
the small panel pictures that stand for them.

Item 0 of the hats and sunglasses and dress 1 mean "nothing": their panel pictures
show the item crossed out and the worn pictures are empty, so choosing them takes
the item off.  The scarf and shoes slots have no items and stay empty.
"""
import math

import cairo

from . import paint, pets
from .paint import OUTLINE, WHITE, rgb

# The cat's items use a second palette, so the two wardrobes differ but match in style.
PALETTES = {
    "dog": [rgb(x) for x in ("#ff6f91", "#4fb3e8", "#ffd34d", "#7cc26c", "#a17ad8", "#ff9a3d")],
    "cat": [rgb(x) for x in ("#a17ad8", "#ff6f91", "#5cc8de", "#ffb347", "#7cc26c", "#f26b6b")],
}


def _pal(pet, k):
    p = PALETTES.get(pet, PALETTES["dog"])
    return p[k % len(p)]


# --------------------------------------------------------------------------------------
# Hats: drawn with the brim's middle at (x, y), wid wide.


def draw_hat(c, x, y, wid, n, pet="dog"):
    u = wid / 200.0
    c.save()
    c.translate(x, y)
    c.scale(u, u)
    _HATS[(n - 1) % len(_HATS)](c, pet)
    c.restore()


def _h_party(c, pet):
    a, b = _pal(pet, 0), _pal(pet, 2)
    c.save()
    paint.poly(c, [(-60, 0), (0, -150), (60, 0)])
    c.clip_preserve()
    paint.paint_path(c, paint.body_fill(a, -150, 0), None, 0)
    for k in range(5):
        c.move_to(-80, -20 - k * 34)
        c.line_to(80, -60 - k * 34)
        paint.stroke(c, b, 12)
    c.restore()
    paint.poly(c, [(-60, 0), (0, -150), (60, 0)])
    paint.paint_path(c, None, OUTLINE, 4)
    paint.ellipse(c, 0, -152, 20)
    paint.paint_path(c, _pal(pet, 1), OUTLINE, 4)
    paint.rrect(c, -68, -10, 136, 18, 9)
    paint.paint_path(c, WHITE, OUTLINE, 4)


def _h_top(c, pet):
    paint.ellipse(c, 0, -4, 96, 20)
    paint.paint_path(c, rgb("#3b3340"), OUTLINE, 4)
    paint.rrect(c, -56, -130, 112, 126, 12)
    paint.paint_path(c, paint.lgrad(-56, 0, 56, 0, rgb("#5a5060"), rgb("#2e2833")), OUTLINE, 4)
    paint.rrect(c, -56, -46, 112, 24, 4)
    paint.paint_path(c, _pal(pet, 0), OUTLINE, 3)
    paint.ellipse(c, 30, -34, 12)
    paint.paint_path(c, _pal(pet, 2), OUTLINE, 3)


def _h_crown(c, pet):
    gold = rgb("#ffcf3d")
    pts = [(-80, 0), (-90, -100), (-45, -55), (0, -120), (45, -55), (90, -100), (80, 0)]
    paint.poly(c, pts)
    paint.paint_path(c, paint.body_fill(gold, -120, 0), OUTLINE, 4)
    for (gx, gy, k) in ((-90, -104, 0), (0, -124, 1), (90, -104, 2), (-40, -26, 3), (40, -26, 4), (0, -30, 5)):
        paint.ellipse(c, gx, gy, 12)
        paint.paint_path(c, _pal(pet, k), OUTLINE, 3)
    paint.gloss(c, -30, -70, 14, 30, 0.6)


def _h_cap(c, pet):
    col = _pal(pet, 5)
    paint.smooth(c, [(-20, -6), (110, -2), (120, 14), (-10, 10)], tension=0.4)
    paint.paint_path(c, paint.darker(col, 0.1), OUTLINE, 4)
    paint.smooth(c, [(-80, 4), (-76, -70), (0, -110), (76, -70), (80, 4)], closed=True, tension=0.7)
    paint.paint_path(c, paint.body_fill(col, -110, 4), OUTLINE, 4)
    c.move_to(0, -108)
    c.line_to(0, 0)
    paint.stroke(c, paint.alpha(OUTLINE, 0.4), 3)
    paint.ellipse(c, 0, -110, 10)
    paint.paint_path(c, col, OUTLINE, 3)
    paint.star_path(c, -38, -50, 20, 9)
    paint.paint_path(c, WHITE, None, 0)


def _h_bow(c, pet):
    col = _pal(pet, 0)
    for s in (-1, 1):
        paint.smooth(c, [(0, -40), (s * 90, -100), (s * 100, -20), (s * 80, 10)], tension=0.8)
        paint.paint_path(c, paint.body_fill(col, -100, 10), OUTLINE, 4)
        paint.smooth(c, [(s * 10, -30), (s * 44, 8), (s * 26, 16)], tension=0.5)
        paint.paint_path(c, paint.darker(col, 0.1), OUTLINE, 3.5)
    paint.ellipse(c, 0, -36, 24, 28)
    paint.paint_path(c, paint.lighter(col, 0.2), OUTLINE, 4)
    for (x, y) in ((-60, -60), (55, -56), (-40, -20), (45, -22)):
        paint.ellipse(c, x, y, 7)
        paint.paint_path(c, WHITE, None, 0)


def _h_flowers(c, pet):
    c.move_to(-96, 0)
    c.curve_to(-50, -40, 50, -40, 96, 0)
    paint.stroke(c, rgb("#5ea85a"), 10)
    for k in range(5):
        x = -80 + k * 40
        y = -12 - 16 * math.sin(math.pi * k / 4)
        col = _pal(pet, k)
        for p in range(5):
            a = p * math.tau / 5
            paint.ellipse(c, x + 16 * math.cos(a), y + 16 * math.sin(a), 13)
            paint.paint_path(c, col, OUTLINE, 3)
        paint.ellipse(c, x, y, 10)
        paint.paint_path(c, rgb("#ffd34d"), OUTLINE, 3)


def _h_witch(c, pet):
    col = _pal(pet, 4)
    paint.ellipse(c, 0, -6, 100, 20)
    paint.paint_path(c, paint.darker(col, 0.15), OUTLINE, 4)
    paint.smooth(c, [(-56, -14), (-20, -100), (10, -160), (50, -170), (20, -130), (56, -14)], tension=0.5)
    paint.paint_path(c, paint.body_fill(col, -170, 0), OUTLINE, 4)
    paint.rrect(c, -54, -40, 108, 20, 4)
    paint.paint_path(c, _pal(pet, 2), OUTLINE, 3)
    for (x, y) in ((-20, -80), (14, -110), (20, -60)):
        paint.star_path(c, x, y, 10, 4.5)
        paint.paint_path(c, rgb("#ffe066"), None, 0)


def _h_cowboy(c, pet):
    col = rgb("#c58a52")
    paint.smooth(c, [(-100, -30), (-60, -10), (60, -10), (100, -30), (90, 0), (0, 14), (-90, 0)], tension=0.6)
    paint.paint_path(c, paint.body_fill(col, -30, 14), OUTLINE, 4)
    paint.smooth(c, [(-58, -12), (-52, -90), (-20, -100), (0, -84), (20, -100), (52, -90), (58, -12)], closed=True,
                 tension=0.5)
    paint.paint_path(c, paint.body_fill(col, -100, -12), OUTLINE, 4)
    paint.rrect(c, -56, -34, 112, 16, 4)
    paint.paint_path(c, _pal(pet, 0), OUTLINE, 3)
    paint.star_path(c, 0, -26, 11, 5)
    paint.paint_path(c, rgb("#ffe066"), OUTLINE, 2)


def _h_beanie(c, pet):
    col = _pal(pet, 1)
    paint.smooth(c, [(-82, -10), (-70, -90), (0, -120), (70, -90), (82, -10)], closed=True, tension=0.7)
    paint.paint_path(c, paint.body_fill(col, -120, -10), OUTLINE, 4)
    for x in range(-60, 70, 20):
        c.move_to(x, -20)
        c.line_to(x * 0.8, -100)
        paint.stroke(c, paint.alpha(paint.darker(col, 0.2), 0.6), 3)
    paint.rrect(c, -86, -30, 172, 34, 14)
    paint.paint_path(c, paint.body_fill(paint.lighter(col, 0.25), -30, 4), OUTLINE, 4)
    paint.ellipse(c, 0, -126, 26)
    paint.paint_path(c, WHITE, OUTLINE, 4)


def _h_sunhat(c, pet):
    straw = rgb("#f3d38a")
    paint.ellipse(c, 0, -14, 100, 28)
    paint.paint_path(c, paint.body_fill(straw, -42, 14), OUTLINE, 4)
    paint.smooth(c, [(-56, -20), (-50, -84), (0, -100), (50, -84), (56, -20)], closed=True, tension=0.7)
    paint.paint_path(c, paint.body_fill(straw, -100, -20), OUTLINE, 4)
    paint.rrect(c, -56, -44, 112, 20, 8)
    paint.paint_path(c, _pal(pet, 0), OUTLINE, 3)
    for s in (-1, 1):
        paint.ellipse(c, 52 + s * 12, -34, 12, 9)
        paint.paint_path(c, _pal(pet, 0), OUTLINE, 3)


def _h_chef(c, pet):
    paint.rrect(c, -54, -50, 108, 50, 8)
    paint.paint_path(c, paint.vgrad(-50, 0, WHITE, rgb("#e9eef2")), OUTLINE, 4)
    for (x, y, r) in ((-44, -80, 36), (0, -100, 44), (44, -80, 36)):
        paint.ellipse(c, x, y, r)
        paint.paint_path(c, paint.vgrad(y - r, y + r, WHITE, rgb("#eef2f5")), OUTLINE, 4)
    paint.rrect(c, -52, -54, 104, 16, 4)
    paint.paint_path(c, WHITE, None, 0)


def _h_pirate(c, pet):
    paint.smooth(c, [(-100, 0), (-70, -70), (0, -100), (70, -70), (100, 0), (0, -20)], tension=0.6)
    paint.paint_path(c, paint.body_fill(rgb("#3b3340"), -100, 0), OUTLINE, 4)
    c.move_to(-88, -10)
    c.curve_to(-40, -26, 40, -26, 88, -10)
    paint.stroke(c, rgb("#ffcf3d"), 6)
    paint.heart_path(c, 0, -56, 22)
    paint.paint_path(c, WHITE, OUTLINE, 3)


def _h_tiara(c, pet):
    silver = rgb("#dfe6ee")
    c.move_to(-90, 0)
    c.curve_to(-50, -30, 50, -30, 90, 0)
    paint.stroke(c, OUTLINE, 14)
    c.move_to(-90, 0)
    c.curve_to(-50, -30, 50, -30, 90, 0)
    paint.stroke(c, silver, 8)
    pts = [(-60, -18), (-40, -60), (-20, -28), (0, -86), (20, -28), (40, -60), (60, -18)]
    paint.poly(c, pts, closed=False)
    paint.stroke(c, OUTLINE, 10)
    paint.poly(c, pts, closed=False)
    paint.stroke(c, silver, 5)
    for (x, y, k) in ((0, -90, 0), (-40, -62, 2), (40, -62, 1)):
        paint.smooth(c, [(x, y - 14), (x + 10, y), (x, y + 12), (x - 10, y)], tension=0.3)
        paint.paint_path(c, _pal(pet, k), OUTLINE, 3)


def _h_bunny(c, pet):
    col = WHITE
    for s in (-1, 1):
        c.save()
        c.translate(s * 34, -10)
        c.rotate(s * 0.25)
        paint.ellipse(c, 0, -70, 24, 70)
        paint.paint_path(c, paint.body_fill(col, -140, 0), OUTLINE, 4)
        paint.ellipse(c, 0, -66, 12, 52)
        paint.paint_path(c, _pal(pet, 0), None, 0)
        c.restore()
    c.move_to(-90, 4)
    c.curve_to(-50, -26, 50, -26, 90, 4)
    paint.stroke(c, OUTLINE, 14)
    c.move_to(-90, 4)
    c.curve_to(-50, -26, 50, -26, 90, 4)
    paint.stroke(c, _pal(pet, 0), 8)


def _h_santa(c, pet):
    paint.smooth(c, [(-76, -10), (-40, -110), (40, -150), (100, -110), (70, -90), (60, -10)], tension=0.6)
    paint.paint_path(c, paint.body_fill(rgb("#e9403f"), -150, 0), OUTLINE, 4)
    paint.rrect(c, -90, -30, 180, 36, 18)
    paint.paint_path(c, paint.vgrad(-30, 6, WHITE, rgb("#eef2f5")), OUTLINE, 4)
    paint.ellipse(c, 100, -110, 22)
    paint.paint_path(c, WHITE, OUTLINE, 4)


def _h_propeller(c, pet):
    paint.smooth(c, [(-80, 0), (-74, -70), (0, -100), (74, -70), (80, 0)], closed=True, tension=0.7)
    c.save()
    c.clip_preserve()
    paint.paint_path(c, _pal(pet, 0), None, 0)
    for k, col in enumerate((_pal(pet, 1), _pal(pet, 2))):
        paint.poly(c, [(0, 0), (-60 + k * 80, -110), (-20 + k * 80, -110)])
        paint.paint_path(c, col, None, 0)
    c.restore()
    paint.smooth(c, [(-80, 0), (-74, -70), (0, -100), (74, -70), (80, 0)], closed=True, tension=0.7)
    paint.paint_path(c, None, OUTLINE, 4)
    c.move_to(0, -100)
    c.line_to(0, -124)
    paint.stroke(c, OUTLINE, 5)
    for s in (-1, 1):
        paint.ellipse(c, s * 40, -128, 40, 10)
        paint.paint_path(c, _pal(pet, 3), OUTLINE, 3)
    paint.ellipse(c, 0, -126, 8)
    paint.paint_path(c, rgb("#ffd34d"), OUTLINE, 3)


def _h_beret(c, pet):
    col = _pal(pet, 5)
    paint.smooth(c, [(-70, -6), (-100, -50), (-40, -90), (60, -86), (104, -44), (70, -6)], tension=0.8)
    paint.paint_path(c, paint.body_fill(col, -90, -6), OUTLINE, 4)
    paint.rrect(c, -72, -16, 144, 18, 9)
    paint.paint_path(c, paint.darker(col, 0.2), OUTLINE, 3.5)
    c.move_to(0, -88)
    c.line_to(6, -108)
    paint.stroke(c, OUTLINE, 6)


def _h_grad(c, pet):
    paint.smooth(c, [(-60, 0), (-60, -50), (60, -50), (60, 0)], tension=0.2)
    paint.paint_path(c, rgb("#3b3340"), OUTLINE, 4)
    paint.poly(c, [(-110, -64), (0, -100), (110, -64), (0, -30)])
    paint.paint_path(c, paint.body_fill(rgb("#4a4150"), -100, -30), OUTLINE, 4)
    c.move_to(0, -66)
    c.curve_to(60, -60, 80, -40, 84, -10)
    paint.stroke(c, _pal(pet, 2), 5)
    paint.ellipse(c, 84, -6, 9, 14)
    paint.paint_path(c, _pal(pet, 2), OUTLINE, 3)


def _h_viking(c, pet):
    for s in (-1, 1):
        paint.smooth(c, [(s * 60, -50), (s * 100, -80), (s * 110, -130), (s * 90, -90), (s * 66, -74)], tension=0.6)
        paint.paint_path(c, rgb("#fff3d6"), OUTLINE, 4)
    paint.smooth(c, [(-80, 0), (-76, -70), (0, -104), (76, -70), (80, 0)], closed=True, tension=0.7)
    paint.paint_path(c, paint.body_fill(rgb("#c9d3db"), -104, 0), OUTLINE, 4)
    paint.rrect(c, -84, -22, 168, 24, 8)
    paint.paint_path(c, rgb("#e2a84c"), OUTLINE, 3.5)
    for x in range(-70, 80, 28):
        paint.ellipse(c, x, -10, 4)
        paint.paint_path(c, rgb("#8d6e63"), None, 0)


_HATS = [_h_party, _h_top, _h_crown, _h_cap, _h_bow, _h_flowers, _h_witch, _h_cowboy, _h_beanie, _h_sunhat,
         _h_chef, _h_pirate, _h_tiara, _h_bunny, _h_santa, _h_propeller, _h_beret, _h_grad, _h_viking]


# A hat is stamped at design (512, 400), the middle of the face, and worn where it lands:
# so its picture is composed around that point, with the brim's middle just above the
# eyes (the dog's eyes reach up to 377, the cat's, 10 lower in dress-up, to 367) and
# the crown up on the head, in front of the hair.  The lower half of the picture is
# left empty.
_HAT_STAMP_Y = 400
_HAT_BRIM_Y = {"dog": 410, "cat": 403}
_EYE_TOP_Y = {"dog": 377, "cat": 367}
_HAT_MAX_SCALE = 1.45


def _hat_extents(n, pet):
    """The hat's ink box at scale 1, around its brim's middle: (left, top, right, bottom)."""
    rec = cairo.RecordingSurface(cairo.CONTENT_COLOR_ALPHA, None)
    rc = cairo.Context(rec)
    _HATS[(n - 1) % len(_HATS)](rc, pet)
    x, y, w, h = rec.ink_extents()
    return x, y, x + w, y + h


def hat(c, w, h, pet, n):
    who = "dog" if pet == "dog" else "cat"
    brim = h / 2 + _HAT_STAMP_Y - _HAT_BRIM_Y[who]
    left, top, right, bottom = _hat_extents(n, pet)
    half = max(-left, right)
    # As big as fits: inside the picture, and nothing below the brim down on the eyes.
    above_eyes = _HAT_BRIM_Y[who] - _EYE_TOP_Y[who] - 3
    u = min(_HAT_MAX_SCALE, (w / 2 - 6) / half, (brim - 6) / -top, above_eyes / max(bottom, 1.0))
    # A soft shadow on the forehead under the brim seats the hat on the head.
    paint.soft_shadow(c, w / 2, brim + 8 * u, half * u * 0.8, 12 * u, 0.2)
    c.save()
    c.translate(w / 2, brim)
    c.scale(u, u)
    _HATS[(n - 1) % len(_HATS)](c, pet)
    c.restore()


# --------------------------------------------------------------------------------------
# Sunglasses: lenses 128 apart (the pets' eyes), drawn across wid.


def draw_glasses(c, x, y, wid, n, pet="dog"):
    u = wid / 300.0
    c.save()
    c.translate(x, y)
    c.scale(u, u)
    style = _GLASSES[(n - 1) % len(_GLASSES)]
    style(c, pet)
    c.restore()


def _lens_pair(c, shape, frame, lens, lw=6, size=(58, 46)):
    rx, ry = size
    # Bridge and arms first.
    c.move_to(-64 + rx * 0.6, -6)
    c.curve_to(-20, -22, 20, -22, 64 - rx * 0.6, -6)
    paint.stroke(c, OUTLINE, lw + 4)
    c.move_to(-64 + rx * 0.6, -6)
    c.curve_to(-20, -22, 20, -22, 64 - rx * 0.6, -6)
    paint.stroke(c, frame, lw)
    for s in (-1, 1):
        c.move_to(s * (64 + rx * 0.9), -10)
        c.line_to(s * 146, -18)
        paint.stroke(c, OUTLINE, lw + 3)
        c.move_to(s * (64 + rx * 0.9), -10)
        c.line_to(s * 146, -18)
        paint.stroke(c, frame, lw - 1)
    for s in (-1, 1):
        shape(c, s * 64, 0, rx, ry, s)
        paint.paint_path(c, lens, None, 0)
        shape(c, s * 64, 0, rx, ry, s)
        paint.paint_path(c, None, OUTLINE, lw + 4)
        shape(c, s * 64, 0, rx, ry, s)
        paint.paint_path(c, None, frame, lw)
        c.save()
        shape(c, s * 64, 0, rx, ry, s)
        c.clip()
        c.move_to(s * 64 - rx, -ry * 0.2)
        c.line_to(s * 64 - rx * 0.2, -ry)
        paint.stroke(c, paint.alpha(WHITE, 0.55), 10)
        c.restore()


def _shape_round(c, x, y, rx, ry, s):
    paint.ellipse(c, x, y, rx * 0.85, ry)


def _shape_oval(c, x, y, rx, ry, s):
    paint.ellipse(c, x, y, rx, ry)


def _shape_rect(c, x, y, rx, ry, s):
    paint.rrect(c, x - rx, y - ry * 0.85, rx * 2, ry * 1.7, 12)


def _shape_heart(c, x, y, rx, ry, s):
    paint.heart_path(c, x, y - 2, rx * 0.78)


def _shape_star(c, x, y, rx, ry, s):
    paint.star_path(c, x, y, rx * 1.02, rx * 0.5)


def _shape_cateye(c, x, y, rx, ry, s):
    paint.smooth(c, [(x - s * rx, y - ry * 0.2), (x + s * rx * 1.15, y - ry * 1.05), (x + s * rx, y + ry * 0.5),
                     (x, y + ry * 0.85), (x - s * rx * 0.8, y + ry * 0.5)], tension=0.7)


def _shape_aviator(c, x, y, rx, ry, s):
    paint.smooth(c, [(x - rx, y - ry * 0.6), (x + rx, y - ry * 0.6), (x + rx * 0.85, y + ry * 0.5), (x + s * 10, y + ry),
                     (x - rx * 0.85, y + ry * 0.6)], tension=0.7)


def _shape_hex(c, x, y, rx, ry, s):
    pts = [(x + rx * math.cos(a), y + ry * math.sin(a)) for a in [k * math.tau / 6 for k in range(6)]]
    paint.poly(c, pts)


def _shape_flower(c, x, y, rx, ry, s):
    pts = []
    for k in range(24):
        a = k * math.tau / 24
        r = rx * (0.82 + 0.16 * math.cos(6 * a))
        pts.append((x + r * math.cos(a), y + r * math.sin(a)))
    paint.smooth(c, pts, tension=0.8)


def _shape_butterfly(c, x, y, rx, ry, s):
    paint.smooth(c, [(x - s * rx * 0.6, y - ry * 0.2), (x + s * rx * 0.9, y - ry * 1.1), (x + s * rx * 1.05, y),
                     (x + s * rx * 0.6, y + ry * 0.9), (x - s * rx * 0.3, y + ry * 0.6)], tension=0.8)


def _g(shape, frame, lens, **kw):
    def draw(c, pet):
        f = frame(pet) if callable(frame) else frame
        le = lens(pet) if callable(lens) else lens
        _lens_pair(c, shape, f, le, **kw)

    return draw


DARK = rgb("#3b3340", 0.88)


def _g_3d(c, pet):
    _lens_pair(c, _shape_rect, WHITE, rgb("#ff4d4d", 0.8))
    _shape_rect(c, 64, 0, 58, 46, 1)
    paint.paint_path(c, rgb("#3fd0e0", 0.85), OUTLINE, 4)


def _g_pixel(c, pet):
    for s in (-1, 1):
        for i in range(6):
            for j in range(4):
                if (i, j) in ((0, 3), (5, 3)):
                    continue
                col = rgb("#222222") if (i + j) % 3 else WHITE
                c.rectangle(s * 64 - 48 + i * 16, -30 + j * 16, 16, 16)
                paint.set_src(c, col)
                c.fill()
    c.rectangle(-64 + 48, -30, 32, 12)
    paint.set_src(c, rgb("#222222"))
    c.fill()


def _g_goggles(c, pet):
    # The strap runs out from the rims only, so the clear lenses show the eyes, not it.
    for s in (-1, 1):
        c.move_to(s * 146, -6)
        c.line_to(s * 100, -6)
        paint.stroke(c, _pal(pet, 2), 14)
    _lens_pair(c, _shape_round, _pal(pet, 2), rgb("#bdefff", 0.75), lw=10)


def _g_sparkle(c, pet):
    _lens_pair(c, _shape_heart, rgb("#ffcf3d"), rgb("#ff7fb0", 0.85))
    for (x, y) in ((-120, -44), (118, -40), (0, -40)):
        paint.sparkle(c, x, y, 14, rgb("#ffe066"))


def _g_rainbow(c, pet):
    def lens(p):
        g = paint.lgrad(-100, -40, 100, 40, rgb("#ff6f91", 0.85), rgb("#ffd34d", 0.85), rgb("#7cc26c", 0.85),
                        rgb("#4fb3e8", 0.85), rgb("#a17ad8", 0.85))
        return g

    _lens_pair(c, _shape_round, rgb("#ffffff"), lens(pet))


_GLASSES = [
    _g(_shape_round, rgb("#2e2833"), DARK),
    _g(_shape_heart, rgb("#ff5c8a"), rgb("#ff9ec0", 0.85)),
    _g(_shape_star, rgb("#ffb300"), rgb("#ffe066", 0.85)),
    _g(_shape_aviator, rgb("#d9a520"), rgb("#6b7f8c", 0.85)),
    _g(_shape_cateye, lambda p: _pal(p, 5), DARK),
    _g(_shape_rect, lambda p: _pal(p, 1), DARK),
    _g(_shape_oval, lambda p: _pal(p, 4), rgb("#8fd3ff", 0.8), size=(62, 40)),
    _g(_shape_flower, lambda p: _pal(p, 0), DARK),
    _g_pixel,
    _g_3d,
    _g(_shape_round, rgb("#9c6236"), rgb("#5a3a29", 0.85), lw=9),
    _g(_shape_oval, rgb("#ff9a3d"), rgb("#ff5c3d", 0.8), size=(64, 34)),
    _g_sparkle,
    _g_goggles,
    _g(_shape_rect, WHITE, DARK, lw=10),
    _g(_shape_hex, lambda p: _pal(p, 3), DARK),
    _g(_shape_butterfly, lambda p: _pal(p, 4), rgb("#d9b8ff", 0.85)),
    _g_rainbow,
    _g(_shape_heart, rgb("#ffcf3d"), DARK),
]


def sunglasses(c, w, h, pet, n):
    if n == 0:
        return  # no sunglasses
    draw_glasses(c, w / 2, h / 2, w, n, pet)


# --------------------------------------------------------------------------------------
# Dresses: nineteen outfits cut to fit each pet's body.

_DRESSES = [
    # (shape, colour index or colour, pattern, trim)
    ("aline", 0, "dots", WHITE),
    ("tutu", 4, "stars", rgb("#ffe066")),
    ("sailor", rgb("#ffffff"), "stripes", rgb("#3556c8")),
    ("aline", 1, "hearts", WHITE),
    ("overall", rgb("#4f7fd0"), "none", rgb("#ffd34d")),
    ("tutu", 0, "none", WHITE),
    ("shirt", 3, "paw", WHITE),
    ("aline", 2, "flowers", rgb("#ff6f91")),
    ("shirt", rgb("#e9403f"), "stripes", WHITE),
    ("aline", rgb("#2f2f3a"), "stars", rgb("#ffe066")),
    ("overall", rgb("#ff9a3d"), "dots", WHITE),
    ("tutu", 2, "dots", rgb("#ff6f91")),
    ("shirt", rgb("#7cc26c"), "hearts", WHITE),
    ("aline", 5, "stripes", WHITE),
    ("sailor", rgb("#ffb8c9"), "none", rgb("#ff5c8a")),
    ("shirt", rgb("#a17ad8"), "moons", rgb("#ffe066")),
    ("aline", rgb("#ffd34d"), "flowers", rgb("#4fb3e8")),
    ("tutu", 1, "hearts", WHITE),
    ("overall", rgb("#c58a52"), "none", rgb("#ffffff")),
]


# Where a dress goes on each pet, in its picture's pixels.  The pets' bodies hang from
# a neck point under the chin; the arms run from the shoulders (84 beside and 22 under
# the neck point) down to the paws (130 beside, 108 under), and the feet start 140
# under it.  A dress is drawn over the paws, so it keeps inside the arms' inner edges
# (62 wide at the shoulder, 84 at 52 under the neck point, 100 from 80 down to the
# paws' bottom at 134) and flares only below the paws, just above the feet.  The dog's
# neck point is at design (512, 205) and its picture (at (512, 96)) starts at 191; the
# cat's neck point is at (512, 193) in dress-up, its picture (at (507, 80)) starts at
# 160, under the chest ruff, and lies 5 left of the neck point.
_NECK_POINT = {"dog": (140, -14), "cat": (145, -33)}


def _dress_geometry(pet, w, h):
    """Neckline, shoulder, waist, hip and hem heights with their half widths, in picture
    pixels: the body's measures below the neck point, moved into the picture."""
    cx, top = _NECK_POINT["dog" if pet == "dog" else "cat"]
    neck = 16 if pet == "dog" else 45
    return dict(cx=cx, neck=neck + top, nw=40 if pet == "dog" else 50, shoulder=max(neck + 6, 24) + top,
                sw=70 if pet == "dog" else 80, waist=80 + top, ww=96, hip=120 + top, pw=100, hem=138 + top, hw=118)


def dress(c, w, h, pet, n):
    if n == 1:
        return  # no dress
    shape, col, pattern, trim = _DRESSES[(n - 2) % len(_DRESSES)]
    if isinstance(col, int):
        col = _pal(pet, col)
    g = _dress_geometry(pet, w, h)
    _dress_shape(c, g, shape)
    paint.paint_path(c, paint.body_fill(col, g["neck"], g["hem"]), OUTLINE, 4)
    c.save()
    _dress_shape(c, g, shape)
    c.clip()
    _pattern(c, w, h, pattern, trim, col)
    c.restore()
    _dress_trim(c, g, shape, trim, col)


def _dress_shape(c, g, shape):
    cx, n, s, wst, hip, hem = g["cx"], g["neck"], g["shoulder"], g["waist"], g["hip"], g["hem"]
    nw, sw, ww, pw, hw = g["nw"], g["sw"], g["ww"], g["pw"], g["hw"]
    if shape == "tutu":
        # A fitted top and a frilled skirt that fans out under the paws.
        pts = [(cx - nw, n), (cx, n + 8), (cx + nw, n), (cx + sw, s), (cx + ww * 0.9, wst), (cx + pw, hip)]
        for k in range(11):
            t = k / 10.0
            x = cx + hw * 1.04 - 2 * hw * 1.04 * t
            pts.append((x, hem + (5 if k % 2 else -5)))
        pts += [(cx - pw, hip), (cx - ww * 0.9, wst), (cx - sw, s)]
        paint.smooth(c, pts, tension=0.5)
    elif shape == "shirt":
        # A T-shirt: short sleeves over the tops of the arms, hem above the feet.
        paint.smooth(c, [(cx - nw, n), (cx, n + 10), (cx + nw, n), (cx + sw + 8, s - 2), (cx + sw + 34, s + 24),
                         (cx + sw + 22, s + 44), (cx + ww - 6, s + 40), (cx + pw, hip), (cx + pw + 4, hem - 6),
                         (cx, hem + 2), (cx - pw - 4, hem - 6), (cx - pw, hip), (cx - ww + 6, s + 40),
                         (cx - sw - 22, s + 44), (cx - sw - 34, s + 24), (cx - sw - 8, s - 2)], tension=0.35)
    elif shape == "overall":
        # Dungarees: a bib on the chest, straps over the shoulders (drawn as trim).
        paint.smooth(c, [(cx - 44, n + 24), (cx + 44, n + 24), (cx + 48, wst - 8), (cx + ww - 4, wst),
                         (cx + pw, hip), (cx + hw * 0.95, hem), (cx, hem + 3), (cx - hw * 0.95, hem),
                         (cx - pw, hip), (cx - ww + 4, wst), (cx - 48, wst - 8)], tension=0.3)
    else:  # aline and sailor
        paint.smooth(c, [(cx - nw, n), (cx, n + 6), (cx + nw, n), (cx + sw, s), (cx + ww * 0.92, wst),
                         (cx + pw, hip), (cx + hw, hem), (cx, hem + 6), (cx - hw, hem), (cx - pw, hip),
                         (cx - ww * 0.92, wst), (cx - sw, s)], tension=0.45)


def _pattern(c, w, h, pattern, trim, col):
    if pattern == "dots":
        for j in range(8):
            for i in range(12):
                paint.ellipse(c, i * 26 + (13 if j % 2 else 0), j * 26 + 10, 6)
                paint.paint_path(c, paint.alpha(trim, 0.9), None, 0)
    elif pattern == "stripes":
        for j in range(0, int(h), 26):
            c.rectangle(0, j, w, 11)
        paint.set_src(c, paint.alpha(trim, 0.85))
        c.fill()
    elif pattern in ("stars", "hearts", "flowers", "paw", "moons"):
        for j in range(5):
            for i in range(7):
                x, y = i * 44 + (22 if j % 2 else 0), j * 40 + 24
                if pattern == "stars":
                    paint.star_path(c, x, y, 10, 4.5)
                elif pattern == "hearts":
                    paint.heart_path(c, x, y, 9)
                elif pattern == "moons":
                    c.arc(x, y, 9, 0.6, 5.2)
                    c.arc_negative(x + 5, y - 2, 7, 4.8, 0.9)
                    c.close_path()
                elif pattern == "paw":
                    for (dx, dy, r) in ((0, 4, 6), (-7, -5, 3), (0, -8, 3), (7, -5, 3)):
                        paint.ellipse(c, x + dx, y + dy, r)
                else:
                    for p in range(5):
                        a = p * math.tau / 5
                        paint.ellipse(c, x + 6 * math.cos(a), y + 6 * math.sin(a), 5)
                paint.set_src(c, paint.alpha(trim, 0.9))
                c.fill()


def _dress_trim(c, g, shape, trim, col):
    cx = g["cx"]
    if shape == "overall":
        for s in (-1, 1):
            c.move_to(cx + s * 40, g["neck"] + 28)
            c.line_to(cx + s * 46, g["neck"] - 2)
            paint.stroke(c, OUTLINE, 16)
            c.move_to(cx + s * 40, g["neck"] + 28)
            c.line_to(cx + s * 46, g["neck"] - 2)
            paint.stroke(c, col, 10)
            paint.ellipse(c, cx + s * 38, g["neck"] + 34, 7)
            paint.paint_path(c, trim, OUTLINE, 2.5)
        paint.rrect(c, cx - 26, g["neck"] + 40, 52, 36, 6)
        paint.paint_path(c, paint.lighter(col, 0.2), OUTLINE, 3)
        return
    if shape == "sailor":
        paint.poly(c, [(cx - g["nw"] - 6, g["neck"]), (cx, g["neck"] + 44), (cx + g["nw"] + 6, g["neck"]),
                       (cx + g["nw"] - 4, g["neck"] + 22), (cx, g["neck"] + 58), (cx - g["nw"] + 4, g["neck"] + 22)])
        paint.paint_path(c, trim, OUTLINE, 3)
        paint.heart_path(c, cx, g["neck"] + 62, 9)
        paint.paint_path(c, rgb("#ff5c8a"), OUTLINE, 2)
        return
    # A waist sash with a bow.
    c.move_to(cx - g["ww"] * 0.86, g["waist"])
    c.line_to(cx + g["ww"] * 0.86, g["waist"])
    paint.stroke(c, OUTLINE, 13)
    c.move_to(cx - g["ww"] * 0.86 + 2, g["waist"])
    c.line_to(cx + g["ww"] * 0.86 - 2, g["waist"])
    paint.stroke(c, trim, 8)
    if shape != "shirt":
        for s in (-1, 1):
            paint.smooth(c, [(cx, g["waist"]), (cx + s * 22, g["waist"] - 12), (cx + s * 24, g["waist"] + 10)],
                         tension=0.5)
            paint.paint_path(c, trim, OUTLINE, 3)


# --------------------------------------------------------------------------------------
# Toys, and slots that hold nothing


def toy(c, w, h, pet, n):
    """A toy on the floor beside the pet: a bone for the dog, a ball of yarn for the cat."""
    paint.soft_shadow(c, w / 2, h - 12, w * 0.4, 9)
    if pet == "dog":
        c.save()
        c.translate(w / 2, h / 2 + 6)
        c.rotate(-0.15)
        paint.rrect(c, -44, -14, 88, 28, 12)
        for sx in (-1, 1):
            for sy in (-1, 1):
                paint.ellipse(c, sx * 50, sy * 14, 20)
        col = rgb("#fff1d8")
        c.set_fill_rule(0)
        paint.paint_path(c, paint.vgrad(-34, 34, WHITE, col), None, 0)
        for sx in (-1, 1):
            for sy in (-1, 1):
                paint.ellipse(c, sx * 50, sy * 14, 20)
                paint.paint_path(c, None, OUTLINE, 4)
        paint.rrect(c, -44, -14, 88, 28, 12)
        paint.paint_path(c, paint.vgrad(-14, 14, WHITE, col), None, 0)
        c.move_to(-44, -14)
        c.line_to(44, -14)
        c.move_to(-44, 14)
        c.line_to(44, 14)
        paint.stroke(c, OUTLINE, 4)
        c.restore()
        return
    col = rgb("#ff8fb1")
    r = 38
    cx, cy = w / 2 - 10, h / 2 + 4
    paint.ellipse(c, cx, cy, r)
    paint.paint_path(c, paint.body_fill(col, cy - r, cy + r), OUTLINE, 4)
    c.save()
    paint.ellipse(c, cx, cy, r)
    c.clip()
    for k in range(6):
        c.move_to(cx - r + k * 14, cy - r)
        c.curve_to(cx - r + k * 14 + 30, cy - 10, cx - r + k * 14 - 20, cy + 10, cx - r + k * 14 + 10, cy + r)
        paint.stroke(c, paint.alpha(paint.darker(col, 0.25), 0.7), 3)
    c.restore()
    c.move_to(cx + r - 4, cy + 10)
    c.curve_to(cx + r + 30, cy + 30, cx + r + 10, cy - 20, cx + r + 44, cy + 20)
    paint.stroke(c, OUTLINE, 6)
    c.move_to(cx + r - 4, cy + 10)
    c.curve_to(cx + r + 30, cy + 30, cx + r + 10, cy - 20, cx + r + 44, cy + 20)
    paint.stroke(c, col, 3)


def nothing_worn(c, w, h, pet, n):
    """An empty slot: the game has no items for it, so nothing shows."""


# --------------------------------------------------------------------------------------
# Panel pictures


def panel(c, w, h, pet, kind, n):
    acc = paint.ACCENT["dressup"]
    paint.rrect(c, 3, 3, w - 6, h - 6, 16)
    paint.paint_path(c, paint.vgrad(0, h, WHITE, rgb("#f3e9fd")), paint.alpha(acc, 0.9), 3)
    cx, cy = w / 2, h / 2
    crossed = False
    if kind == "hat":
        if n == 0:
            draw_hat(c, cx, cy + 26, 70, 2, pet)
            crossed = True
        else:
            draw_hat(c, cx, cy + 30, 78, n, pet)
    elif kind == "sunglasses":
        draw_glasses(c, cx, cy, 92, max(n, 1), pet)
        crossed = n == 0
    elif kind == "dress":
        g_w, g_h = (280, 190) if pet == "dog" else (280, 160)
        shown = n if n != 1 else 2
        # The worn picture keeps the dress where the body is; the panel centres it.
        rec = cairo.RecordingSurface(cairo.CONTENT_COLOR_ALPHA, None)
        dress(cairo.Context(rec), g_w, g_h, pet, shown)
        x0, y0, dw, dh = rec.ink_extents()
        c.save()
        k = min((w - 18) / dw, (h - 22) / dh)
        c.translate(cx - (x0 + dw / 2) * k, cy + 3 - (y0 + dh / 2) * k)
        c.scale(k, k)
        dress(c, g_w, g_h, pet, shown)
        c.restore()
        crossed = n == 1
    elif kind == "background":
        from . import scenery

        c.save()
        paint.rrect(c, 8, 14, w - 16, h - 28, 8)
        c.clip()
        c.translate(8, 14)
        c.scale((w - 16) / 1024.0, (h - 28) / 768.0)
        scenery.backdrop(c, 1024, 768, n)
        c.restore()
        paint.rrect(c, 8, 14, w - 16, h - 28, 8)
        paint.paint_path(c, None, OUTLINE, 2.5)
    if crossed:
        paint.ellipse(c, cx, cy, 36)
        paint.paint_path(c, None, rgb("#e94b4b"), 8)
        c.move_to(cx - 25, cy + 25)
        c.line_to(cx + 25, cy - 25)
        paint.stroke(c, rgb("#e94b4b"), 8)
