"""The two pets: one dog and one cat, drawn from one model in every scene.

A pet is a head (shape, ears, face, expression), a chibi body, paws and a tail.  The
same drawing is placed where each scene needs it: the stage (salon and dress-up,
where the hair strands grow from fixed roots on the head), the bath tub, and the
front screens.  Pictures that belong together (face, body, paws; pet and its masks)
are cut from one composition in design coordinates, so they always line up.
"""
import math
import random

import cairo

from . import hair, paint
from .paint import OUTLINE, Scene, rgb

DOG = {
    "kind": "dog",
    "fur": rgb("#eab46a"),
    "fur_dark": rgb("#c98a45"),
    "ear": rgb("#a4663a"),
    "muzzle": rgb("#fff1d8"),
    "nose": rgb("#4a2e24"),
    "iris": rgb("#5a3522"),
    "paw": rgb("#fff4e2"),
}
CAT = {
    "kind": "cat",
    "fur": rgb("#b9adb6"),
    "fur_dark": rgb("#8d7f8b"),
    "ear": rgb("#f5afb9"),
    "muzzle": rgb("#fffaf4"),
    "nose": rgb("#f08896"),
    "iris": rgb("#7cbf5e"),
    "paw": rgb("#fffaf4"),
}
PETS = {"dog": DOG, "cat": CAT}

# Stage layout, in design coordinates: the head sits under the hair roots
# (an arc from about x 355 to 674, y 376 to 534) and the eyes at the height where
# the sunglasses go.
STAGE_HEAD = {"dog": (512, 370), "cat": (512, 368)}
# The cat's face picture is drawn 10 units lower in dress-up than in the salon.
CAT_DRESSUP_DROP = 10

LW = 4.5  # outline width at head scale 1


# --------------------------------------------------------------------------------------
# Expressions


def expression(mood, frame=1):
    """What the face shows for a mood name and its frame number."""
    e = {"eyes": "open", "mouth": "smile", "brows": None, "tear": False, "blush": 0.5,
         "ears": "rest", "extras": (), "phase": frame}
    if mood in ("neutral",):
        pass
    elif mood == "normal":
        if frame == 2:
            e["eyes"] = "blink"
    elif mood == "normal_cat":  # the cat's normal frame alternates with its neutral face
        e["eyes"] = "blink"
    elif mood == "happy":
        e.update(eyes="happy", mouth="grin", blush=0.9, ears="perk", extras=("sparkles",))
        if frame == 2:
            e.update(mouth="grin_tongue")
    elif mood == "sad":
        # "Oh no, too short!": a surprised look, then a pout with the eyes turned up to
        # the hair and a little fret drop; never tears, this is a children's game.
        e.update(eyes="wide", mouth="o_small", brows="worried", blush=0.55, ears="perk")
        if frame == 2:
            e.update(eyes="up", mouth="pout", blush=0.75, ears="rest", extras=("fret",))
    elif mood == "blow":
        e.update(eyes="squeeze", mouth="o", blush=0.6, ears="flap_l" if frame % 2 else "flap_r",
                 extras=("wind",))
    elif mood == "weard":
        # A cut down to the stub: "oh!", round eyes and mouth, brows up, a little
        # surprise mark; then the eyes roll up to look at the new hair.
        e.update(eyes="wide", mouth="o", brows="raised", blush=0.6, ears="perk", extras=("oh",))
        if frame == 2:
            e.update(eyes="up", mouth="o_small", extras=("oh",))
    elif mood == "bath_sad":
        # In the tub "sad" is a wet, patient face: a little pout, eyes half closed, no
        # fright; it is the face that stays on screen once the pet is clean.
        e.update(eyes="blink", mouth="pout", blush=0.7)
        if frame == 2:
            e.update(eyes="open", mouth="smile", blush=0.8)
    elif mood == "bath_blow":
        e.update(eyes="squeeze", mouth="puff", blush=0.8, extras=("bubble",))
    return e


# --------------------------------------------------------------------------------------
# Head


def _head_shape(c, pet):
    if pet["kind"] == "dog":
        pts = [(0, -172), (95, -158), (155, -110), (178, -20), (172, 60), (140, 122), (80, 160), (0, 172),
               (-80, 160), (-140, 122), (-172, 60), (-178, -20), (-155, -110), (-95, -158)]
    else:
        pts = [(0, -168), (98, -155), (160, -105), (184, -20), (192, 52), (170, 104), (104, 148), (0, 166),
               (-104, 148), (-170, 104), (-192, 52), (-184, -20), (-160, -105), (-98, -155)]
    paint.smooth(c, pts, tension=1.0)


def _dog_ear(c, pet, side, ears, lw):
    c.save()
    c.scale(side, 1)
    pivot = (150, -112)
    ang = 0.0
    if ears == "perk":
        ang = -0.08
    elif ears == "flap_l":
        ang = -0.15 if side < 0 else 0.08
    elif ears == "flap_r":
        ang = -0.15 if side > 0 else 0.08
    c.translate(*pivot)
    c.rotate(ang)
    c.translate(-pivot[0], -pivot[1])
    pts = [(122, -122), (174, -134), (214, -80), (228, 14), (216, 106), (188, 140), (158, 122), (146, 44),
           (134, -40)]
    paint.smooth(c, pts, tension=1.0)
    paint.paint_path(c, paint.body_fill(pet["ear"], -130, 140), OUTLINE, lw)
    paint.smooth(c, [(160, -92), (200, -60), (212, 20), (198, 100), (178, 112), (168, 40), (156, -40)], tension=1.0)
    paint.paint_path(c, paint.alpha(paint.darker(pet["ear"], 0.18), 0.55), None, 0)
    c.restore()


def _cat_ear(c, pet, side, ears, lw):
    c.save()
    c.scale(side, 1)
    pivot = (150, -110)
    ang = {"perk": -0.08, "flap_l": (-0.35 if side < 0 else 0.15), "flap_r": (-0.35 if side > 0 else 0.15)}.get(ears, 0)
    # The ears stand out a little to the sides, so they show beside the mane instead of under it.
    ang += 0.38
    c.translate(*pivot)
    c.rotate(ang)
    c.translate(-pivot[0], -pivot[1])
    paint.smooth(c, [(58, -146), (128, -186), (166, -206), (176, -150), (174, -70), (120, -110)], tension=0.7)
    paint.paint_path(c, paint.body_fill(pet["fur"], -206, -70), OUTLINE, lw)
    paint.smooth(c, [(92, -146), (140, -176), (158, -184), (160, -140), (156, -96), (124, -122)], tension=0.7)
    paint.paint_path(c, pet["ear"], None, 0)
    c.restore()


def _eye(c, pet, x, y, kind, phase, side):
    dark = paint.INK
    if kind == "open":
        if pet["kind"] == "cat":
            paint.ellipse(c, x, y, 24, 29)
            paint.paint_path(c, paint.rgrad(x, y + 6, 4, 30, (0, paint.lighter(pet["iris"], 0.3)), (1, pet["iris"])),
                             dark, 3.2)
            paint.ellipse(c, x, y + 2, 11, 22)
            paint.paint_path(c, dark, None, 0)
        else:
            paint.ellipse(c, x, y, 22, 27)
            paint.paint_path(c, paint.rgrad(x, y + 8, 2, 28, (0, pet["iris"]), (1, dark)), dark, 2.5)
        paint.ellipse(c, x - 8, y - 10, 8, 8)
        paint.paint_path(c, paint.WHITE, None, 0)
        paint.ellipse(c, x + 7, y + 9, 3.5, 3.5)
        paint.paint_path(c, paint.WHITE, None, 0)
    elif kind in ("wide", "up"):
        _wide_eye(c, pet, x, y, -7 if kind == "up" else 0)
    elif kind == "blink":
        c.move_to(x - 22, y + 2)
        c.curve_to(x - 10, y + 14, x + 10, y + 14, x + 22, y + 2)
        paint.stroke(c, dark, 5)
        c.move_to(x - 20 * side, y + 6)
        c.line_to(x - 28 * side, y + 1)
        paint.stroke(c, dark, 3.5)
    elif kind == "happy":
        c.move_to(x - 22, y + 8)
        c.curve_to(x - 12, y - 16, x + 12, y - 16, x + 22, y + 8)
        paint.stroke(c, dark, 6)
    elif kind == "squeeze":
        s = side
        c.move_to(x - 18 * s, y - 14)
        c.line_to(x + 14 * s, y)
        c.line_to(x - 18 * s, y + 14)
        paint.stroke(c, dark, 6)
    elif kind == "spiral":
        c.new_path()
        turn = (phase - 1) * math.pi * 0.7 + (0 if side > 0 else math.pi)
        for i in range(60):
            t = i / 59
            a = turn + t * 3.2 * math.pi
            r = 3 + 21 * t
            (c.move_to if i == 0 else c.line_to)(x + r * math.cos(a), y + r * math.sin(a))
        paint.stroke(c, dark, 4.5)


def _wide_eye(c, pet, x, y, look):
    """A wide-open eye: white round the iris, which looks up at the hair when look < 0."""
    dark = paint.INK
    rx, ry = (25, 30) if pet["kind"] == "cat" else (24, 29)
    paint.ellipse(c, x, y, rx, ry)
    paint.paint_path(c, paint.vgrad(y - ry, y + ry, paint.WHITE, rgb("#eef0f6")), dark, 3.2)
    iy = y + look
    if pet["kind"] == "cat":
        paint.ellipse(c, x, iy + 2, 17, 21)
        paint.paint_path(c, paint.rgrad(x, iy + 6, 3, 22, (0, paint.lighter(pet["iris"], 0.3)), (1, pet["iris"])),
                         None, 0)
        paint.ellipse(c, x, iy + 3, 7, 13)
        paint.paint_path(c, dark, None, 0)
    else:
        paint.ellipse(c, x, iy + 2, 16, 20)
        paint.paint_path(c, paint.rgrad(x, iy + 8, 2, 21, (0, pet["iris"]), (1, dark)), None, 0)
    paint.ellipse(c, x - 6, iy - 7, 6.5, 6.5)
    paint.paint_path(c, paint.WHITE, None, 0)
    paint.ellipse(c, x + 6, iy + 9, 3, 3)
    paint.paint_path(c, paint.WHITE, None, 0)


def _brows(c, kind, ex, ey):
    if kind == "worried":
        # Raised high and tilted up in the middle: surprise with a little worry.
        for s in (-1, 1):
            c.move_to(s * (ex + 24), ey - 44)
            c.curve_to(s * (ex + 10), ey - 58, s * (ex - 6), ey - 62, s * (ex - 20), ey - 58)
            paint.stroke(c, paint.alpha(OUTLINE, 0.85), 5)
    elif kind == "sad":
        for s in (-1, 1):
            c.move_to(s * (ex + 22), ey - 34)
            c.line_to(s * (ex - 16), ey - 50)
            paint.stroke(c, paint.alpha(OUTLINE, 0.85), 5.5)
    elif kind == "raised":
        # High, round arches: surprise, not worry.
        for sd in (-1, 1):
            c.move_to(sd * (ex + 26), ey - 50)
            c.curve_to(sd * (ex + 14), ey - 66, sd * (ex - 12), ey - 66, sd * (ex - 24), ey - 52)
            paint.stroke(c, paint.alpha(OUTLINE, 0.85), 5)
    elif kind == "uneven":
        c.move_to(-ex - 20, ey - 44)
        c.curve_to(-ex - 6, ey - 58, -ex + 8, ey - 58, -ex + 20, ey - 46)
        paint.stroke(c, paint.alpha(OUTLINE, 0.85), 5)
        c.move_to(ex - 20, ey - 36)
        c.line_to(ex + 20, ey - 40)
        paint.stroke(c, paint.alpha(OUTLINE, 0.85), 5)


def _dog_muzzle(c, pet, e):
    paint.ellipse(c, 0, 92, 92, 62)
    paint.paint_path(c, paint.vgrad(30, 154, paint.WHITE, pet["muzzle"]), paint.alpha(OUTLINE, 0.5), 3)
    if e["mouth"] == "puff":
        for s in (-1, 1):
            paint.ellipse(c, s * 66, 104, 44, 38)
            paint.paint_path(c, paint.vgrad(66, 142, paint.WHITE, pet["muzzle"]), paint.alpha(OUTLINE, 0.5), 3)
    _mouth(c, pet, e, 82, 30)
    # Nose: a soft rounded triangle with a shine.
    paint.smooth(c, [(-24, 58), (0, 54), (24, 58), (14, 76), (0, 82), (-14, 76)], tension=0.9)
    paint.paint_path(c, pet["nose"], OUTLINE, 2.5)
    paint.gloss(c, -6, 61, 9, 4, 0.8)


def _cat_muzzle(c, pet, e):
    for s in (-1, 1):
        paint.ellipse(c, s * 26, 94, 36, 28)
        paint.paint_path(c, pet["muzzle"], None, 0)
    paint.ellipse(c, 0, 118, 24, 16)
    paint.paint_path(c, pet["muzzle"], None, 0)
    if e["mouth"] == "puff":
        for s in (-1, 1):
            paint.ellipse(c, s * 56, 100, 40, 34)
            paint.paint_path(c, pet["muzzle"], paint.alpha(OUTLINE, 0.4), 2.5)
    # Whiskers.
    for s in (-1, 1):
        for k, (dy, dy2) in enumerate(((86, 74), (96, 98), (106, 122))):
            c.move_to(s * 58, dy)
            c.curve_to(s * 100, dy - 4 + k * 3, s * 150, dy2 - 6, s * 188, dy2)
            paint.stroke(c, paint.alpha(OUTLINE, 0.55), 2.4)
    _mouth(c, pet, e, 78, 22)
    paint.smooth(c, [(-15, 62), (0, 60), (15, 62), (7, 73), (0, 77), (-7, 73)], tension=0.9)
    paint.paint_path(c, pet["nose"], paint.darker(pet["nose"], 0.35), 2.2)
    paint.gloss(c, -4, 64, 6, 3, 0.8)


def _mouth(c, pet, e, top, wid):
    kind = e["mouth"]
    dark = OUTLINE
    if kind == "smile":
        c.move_to(0, top - 2)
        c.line_to(0, top + 14)
        c.move_to(-wid, top + 12)
        c.curve_to(-wid * 0.6, top + 26, -wid * 0.15, top + 24, 0, top + 14)
        c.curve_to(wid * 0.15, top + 24, wid * 0.6, top + 26, wid, top + 12)
        paint.stroke(c, dark, 4)
    elif kind in ("grin", "grin_tongue"):
        c.move_to(0, top - 2)
        c.line_to(0, top + 12)
        paint.stroke(c, dark, 4)
        w = wid * 1.25
        c.move_to(-w, top + 12)
        c.curve_to(-w * 0.7, top + 62, w * 0.7, top + 62, w, top + 12)
        c.curve_to(w * 0.4, top + 20, -w * 0.4, top + 20, -w, top + 12)
        c.close_path()
        paint.paint_path(c, rgb("#a8384a"), dark, 4)
        tongue_y = top + 40 if kind == "grin" else top + 50
        paint.ellipse(c, 0, tongue_y, w * 0.45, 12 if kind == "grin" else 18)
        paint.paint_path(c, rgb("#f2839a"), None, 0)
        if kind == "grin_tongue":
            c.move_to(0, tongue_y - 8)
            c.line_to(0, tongue_y + 8)
            paint.stroke(c, paint.alpha(rgb("#c9536c"), 0.9), 2.5)
    elif kind == "frown":
        c.move_to(0, top - 2)
        c.line_to(0, top + 14)
        paint.stroke(c, dark, 4)
        c.move_to(-wid * 0.95, top + 32)
        c.curve_to(-wid * 0.6, top + 14, wid * 0.6, top + 14, wid * 0.95, top + 32)
        paint.stroke(c, dark, 4.5)
    elif kind == "o_small":
        c.move_to(0, top - 2)
        c.line_to(0, top + 10)
        paint.stroke(c, dark, 4)
        paint.ellipse(c, 0, top + 24, 9, 11)
        paint.paint_path(c, rgb("#a8384a"), dark, 3.5)
        paint.ellipse(c, 0, top + 28, 5, 4)
        paint.paint_path(c, rgb("#f2839a"), None, 0)
    elif kind == "pout":
        # Pursed lips: a short turned-down line over a puffed little lower lip.
        c.move_to(0, top - 2)
        c.line_to(0, top + 12)
        paint.stroke(c, dark, 4)
        w = max(wid * 0.55, 14)
        paint.ellipse(c, 0, top + 25, w * 0.8, 8.5)
        paint.paint_path(c, rgb("#f29aae"), dark, 3)
        c.move_to(-w, top + 22)
        c.curve_to(-w * 0.5, top + 13, w * 0.5, top + 13, w, top + 22)
        paint.stroke(c, dark, 4.5)
    elif kind == "o":
        paint.ellipse(c, 0, top + 26, 12, 15)
        paint.paint_path(c, rgb("#a8384a"), dark, 4)
    elif kind == "puff":
        paint.ellipse(c, 0, top + 28, 9, 8)
        paint.paint_path(c, rgb("#a8384a"), dark, 3.5)
    elif kind == "wavy":
        c.move_to(-wid * 1.1, top + 24)
        for i in range(1, 9):
            x = -wid * 1.1 + i * wid * 2.2 / 8
            c.line_to(x, top + 24 + (8 if i % 2 else -4) * (1 if e["phase"] == 1 else -1))
        paint.stroke(c, dark, 4)


def head(c, pet, x, y, s, e, crest=None, lw=LW):
    """The whole head, centred at picture point (x, y), at scale s (1 = 356 units wide)."""
    c.save()
    c.translate(x, y)
    c.scale(s, s)
    lw = lw / max(s, 0.45) * (0.85 if s < 0.7 else 1.0)
    if pet["kind"] == "cat":
        for side in (-1, 1):
            _cat_ear(c, pet, side, e["ears"], lw)
    _head_shape(c, pet)
    paint.paint_path(c, paint.rgrad(-40, -70, 20, 240, (0, paint.lighter(pet["fur"], 0.25)), (0.7, pet["fur"]),
                                    (1, paint.darker(pet["fur"], 0.1))), OUTLINE, lw)
    if pet["kind"] == "cat":
        # Tabby stripes on the cheeks and brow.
        c.save()
        _head_shape(c, pet)
        c.clip()
        for sd in (-1, 1):
            for k in range(3):
                c.move_to(sd * 196, 10 + k * 26)
                c.line_to(sd * 150, 18 + k * 22)
                paint.stroke(c, paint.alpha(pet["fur_dark"], 0.8), 9)
            c.move_to(sd * 30, -150)
            c.line_to(sd * 22, -105)
            paint.stroke(c, paint.alpha(pet["fur_dark"], 0.8), 9)
        c.move_to(0, -160)
        c.line_to(0, -112)
        paint.stroke(c, paint.alpha(pet["fur_dark"], 0.8), 10)
        c.restore()
    else:
        # The dog's darker patch round its right eye: its mark in every scene.
        paint.ellipse(c, 64, 14, 50, 46)
        paint.paint_path(c, paint.alpha(pet["fur_dark"], 0.6), None, 0)
    if crest is not None:
        crest(c)
    ex, ey = 64, 20
    if e["blush"] > 0:
        for sd in (-1, 1):
            paint.ellipse(c, sd * 118, 74, 28, 17)
            paint.paint_path(c, paint.alpha(paint.BLUSH, 0.55 * e["blush"] + 0.2), None, 0)
    for sd in (-1, 1):
        _eye(c, pet, sd * ex, ey, e["eyes"], e["phase"], sd)
    if e["brows"]:
        _brows(c, e["brows"], ex, ey)
    if pet["kind"] == "dog":
        _dog_muzzle(c, pet, e)
        for side in (-1, 1):
            _dog_ear(c, pet, side, e["ears"], lw)
    else:
        _cat_muzzle(c, pet, e)
    if e["tear"]:
        paint.drop_path(c, -ex - 12, ey + 52, 16, 26)
        paint.paint_path(c, rgb("#9fdcff", 0.95), rgb("#4d9ccc"), 2.5)
    _extras(c, e)
    c.restore()


def _extras(c, e):
    for x in e["extras"]:
        if x == "sparkles":
            for (sx, sy, r) in ((-200, -120, 22), (210, -90, 18), (190, 40, 12)):
                if e["phase"] == 2:
                    sy += 14
                    r *= 1.2
                paint.sparkle(c, sx, sy, r, rgb("#ffd34d"))
        elif x == "stars":
            for k in range(3):
                a = (e["phase"] - 1) * 0.9 + k * 2.1
                sx, sy = 185 * math.cos(a), -100 + 30 * math.sin(a)
                paint.star_path(c, sx, sy, 16, 7)
                paint.paint_path(c, rgb("#ffd34d"), OUTLINE, 2.5)
        elif x == "oh":
            # Three short strokes fanning out beside the head: the cartoon "oh!".
            for k, a in enumerate((-0.5, 0.0, 0.5)):
                ca, sa = math.cos(a - 0.7), math.sin(a - 0.7)
                c.move_to(168 + 26 * ca, -118 + 26 * sa)
                c.line_to(168 + 52 * ca, -118 + 52 * sa)
                paint.stroke(c, paint.alpha(OUTLINE, 0.9), 5)
        elif x == "fret":
            # The cartoon drop of a small fright, on the temple.
            paint.drop_path(c, 114, -34, 18, 30)
            paint.paint_path(c, rgb("#c9ecff", 0.95), rgb("#5aa9d6"), 3)
            paint.gloss(c, 110, -28, 4, 7, 0.9)
        elif x == "wind":
            off = 16 if e["phase"] == 2 else 0
            for k, yy in enumerate((-60, 10, 80)):
                c.move_to(-250 + off, yy)
                c.curve_to(-215 + off, yy - 12, -200 + off, yy + 12, -180 + off, yy)
                paint.stroke(c, paint.alpha(rgb("#9fd8f0"), 0.9), 5)
        elif x == "bubble":
            r = {1: 16, 2: 30, 3: 44}.get(e["phase"], 20)
            paint.bubble(c, 0, 118 + r + 6, r, rgb("#ffd6f0"))


def _crest_on_head(pet):
    """The salon's mane, drawn in the head's own units so it sits where the strands do."""
    def draw(c):
        hair.mane(c, pet["kind"], line=3.2)

    return draw


# --------------------------------------------------------------------------------------
# Bodies


def _torso(c, pet, nx, ny, s, lw, pose=0):
    """Chibi torso hanging from the neck point (nx, ny), feet at the bottom."""
    c.save()
    c.translate(nx, ny)
    c.scale(s, s)
    fur = pet["fur"]
    # Tail first, behind the body.
    if pet["kind"] == "dog":
        wag = 0.35 * pose
        c.save()
        c.translate(96, 128)
        c.rotate(-wag)
        c.move_to(0, 0)
        c.curve_to(40, -20, 60, -60, 52, -104)
        paint.stroke(c, OUTLINE, 30 + lw * 2)
        c.move_to(0, 0)
        c.curve_to(40, -20, 60, -60, 52, -104)
        paint.stroke(c, fur, 30)
        paint.ellipse(c, 52, -108, 14, 14)
        paint.paint_path(c, pet["paw"], None, 0)
        c.restore()
    else:
        swish = 0.3 * pose
        c.save()
        c.translate(100, 150)
        c.rotate(swish)
        path = lambda: (c.move_to(0, 0), c.curve_to(80, 10, 110, -60, 80, -130), c.curve_to(64, -160, 96, -190, 120, -176))
        path()
        paint.stroke(c, OUTLINE, 26 + lw * 2)
        path()
        paint.stroke(c, fur, 26)
        c.move_to(84, -120)
        c.line_to(104, -110)
        c.move_to(96, -60)
        c.line_to(118, -56)
        paint.stroke(c, paint.alpha(pet["fur_dark"], 0.9), 8)
        c.restore()
    # Legs and feet.
    for sd in (-1, 1):
        paint.ellipse(c, sd * 46, 166, 44, 26)
        paint.paint_path(c, paint.body_fill(pet["paw"], 140, 192), OUTLINE, lw)
        for k in (-1, 1):
            c.move_to(sd * 46 + k * 12, 172)
            c.line_to(sd * 46 + k * 12, 184)
        paint.stroke(c, paint.alpha(OUTLINE, 0.6), 3)
    pts = [(0, -12), (70, -6), (102, 30), (122, 100), (118, 146), (92, 170), (0, 176), (-92, 170), (-118, 146),
           (-122, 100), (-102, 30), (-70, -6)]
    paint.smooth(c, pts, tension=1.0)
    paint.paint_path(c, paint.body_fill(fur, -12, 176), OUTLINE, lw)
    paint.ellipse(c, 0, 100, 64, 60)
    paint.paint_path(c, paint.alpha(pet["muzzle"], 0.95), None, 0)
    if pet["kind"] == "cat":
        for sd in (-1, 1):
            c.move_to(sd * 120, 70)
            c.line_to(sd * 88, 78)
            c.move_to(sd * 122, 104)
            c.line_to(sd * 90, 108)
            paint.stroke(c, paint.alpha(pet["fur_dark"], 0.85), 8)
    c.restore()


def _arms(c, pet, nx, ny, s, lw, wave=False, sides=(-1, 1)):
    c.save()
    c.translate(nx, ny)
    c.scale(s, s)
    for sd in sides:
        up = wave and sd > 0
        sx, sy = sd * 84, 22
        px, py = (sd * 150, -40) if up else (sd * 130, 104)
        for col, wdt in ((OUTLINE, 44 + lw * 2), (pet["fur"], 44)):
            c.move_to(sx, sy)
            c.curve_to(sx + sd * 30, sy + (-10 if up else 30), px - sd * 10, py + (30 if up else -30), px, py)
            paint.stroke(c, col, wdt)
        paint.ellipse(c, px, py + (0 if up else 4), 30, 26)
        paint.paint_path(c, paint.body_fill(pet["paw"], py - 26, py + 30), OUTLINE, lw)
        for k in (-1, 1):
            c.move_to(px + k * 9, py + (-14 if up else 14))
            c.line_to(px + k * 9, py + (-4 if up else 24))
        paint.stroke(c, paint.alpha(OUTLINE, 0.6), 3)
    c.restore()


def _stage_neck(pet, scene):
    hx, hy = STAGE_HEAD[pet["kind"]]
    if pet["kind"] == "cat" and scene == "dressup":
        hy -= CAT_DRESSUP_DROP
    # The neck point: just under the chin, where the torso hangs from.
    return hx, Scene.y(hy - 165)


def _stage_head_xy(pet, scene):
    hx, hy = STAGE_HEAD[pet["kind"]]
    if pet["kind"] == "cat" and scene == "dressup":
        hy -= CAT_DRESSUP_DROP
    return hx, Scene.y(hy)


_STAGE_FACE_AT = {"dog": (509, 265), "cat": (507, 270)}
_STAGE_BODY_AT = {("dog", "salon"): (510, 316), ("cat", "salon"): (506, 90), ("cat", "dressup"): (507, 270)}


def stage_face(c, w, h, pet_name, mood, frame=1):
    """Face and mood frames of the salon and dress-up: the head without its hair."""
    pet = PETS[pet_name]
    Scene(c, w, h, *_STAGE_FACE_AT[pet_name])
    if pet_name == "cat" and mood == "normal":
        mood = "normal_cat"
    e = expression(mood, frame)
    hx, hy = _stage_head_xy(pet, "salon")
    if pet_name == "cat":
        # A fluffy chest ruff under the chin joins the head to the body below it.
        pts = [(hx - 110, hy + 110), (hx + 110, hy + 110)]
        for k in range(9):
            t = k / 8.0
            x = hx + 100 - 200 * t
            pts.append((x, hy + 206 + (14 if k % 2 == 0 else -6) - 10 * math.sin(math.pi * t)))
        paint.smooth(c, pts, tension=0.5)
        paint.paint_path(c, paint.body_fill(pet["fur"], hy + 110, hy + 220), None, 0)
        paint.ellipse(c, hx, hy + 176, 56, 34)
        paint.paint_path(c, pet["muzzle"], None, 0)
    head(c, pet, hx, hy, 1.0, e)


def stage_body(c, w, h, pet_name, scene):
    pet = PETS[pet_name]
    Scene(c, w, h, *_STAGE_BODY_AT[(pet_name, "salon" if pet_name == "dog" else scene)])
    nx, ny = _stage_neck(pet, scene)
    _torso(c, pet, nx, ny, 1.0, LW)
    if pet_name == "cat" and scene == "salon":
        # The salon cat has no separate paws picture: they rest on its lap.
        _arms(c, pet, nx, ny, 1.0, LW)


def stage_paws(c, w, h, pet_name):
    pet = PETS[pet_name]
    scene = "salon" if pet_name == "dog" else "dressup"
    Scene(c, w, h, *_STAGE_BODY_AT[(pet_name, scene)])
    nx, ny = _stage_neck(pet, scene)
    _arms(c, pet, nx, ny, 1.0, LW)


# --------------------------------------------------------------------------------------
# Front screens: the whole pet with its hair crest.


def whole_pet(c, pet, x, y, s, e, pose=0, wave=False, tilt=0.0):
    """The full pet with its crest, its neck point at picture point (x, y), scale s."""
    _torso(c, pet, x, y, s, LW * 1.3, pose)
    _arms(c, pet, x, y, s, LW * 1.3, False, sides=(-1,) if wave else (-1, 1))
    c.save()
    c.translate(x, y - 165 * s)
    c.rotate(tilt)
    head(c, pet, 0, 0, s, e, crest=_crest_on_head(pet), lw=LW * 1.2)
    c.restore()
    if wave:
        # The waving paw is raised in front of the cheek.
        _arms(c, pet, x, y, s, LW * 1.3, True, sides=(1,))


def choice_pet(c, w, h, pet_name, frame):
    """The pet choice and home pictures; the two frames swap every second."""
    pet = PETS[pet_name]
    if pet_name == "cat":
        e = expression("neutral") if frame == 1 else expression("normal_cat")
        if frame == 2:
            e["extras"] = ("sparkles",)
        s = 0.6
        paint.soft_shadow(c, w / 2, h - 16, 120, 14)
        whole_pet(c, pet, w / 2, h - 125, s, e, pose=(0 if frame == 1 else 1), wave=(frame == 2))
    else:
        e = expression("neutral") if frame == 1 else expression("happy", 2)
        s = 0.54
        paint.soft_shadow(c, w / 2, h - 14, 120, 14)
        whole_pet(c, pet, w / 2 - 10, h - 112, s, e, pose=(-0.6 if frame == 1 else 0.8), tilt=(0 if frame == 1 else 0.1))


# --------------------------------------------------------------------------------------
# Bath: the pet sits in the tub up to its chest in foam.

# Head centres and the pet picture centres in design coordinates: the nose sits just
# above where the nose drop hangs, the paws picture rests on the tub rim.
BATH_HEAD = {"dog": (606, 468), "cat": (596, 430)}
BATH_AT = {"dog": (593, 431), "cat": (586, 411)}
BATH_MASK_AT = {"dog": (591, 480), "cat": (586, 411)}
BATH_S = 0.92


def _chest_path(c, hx, hy, s):
    cy = hy + 170 * s
    paint.smooth(c, [(hx - 150, cy + 50), (hx - 140, cy), (hx - 90, cy - 40), (hx + 90, cy - 40), (hx + 140, cy),
                     (hx + 150, cy + 50)], tension=0.9)
    return cy


def _bath_body(c, pet, hx, hy, s):
    # Chest and shoulders under the head; the foam the pet sits in hides its lower edge.
    cy = _chest_path(c, hx, hy, s)
    paint.paint_path(c, paint.body_fill(pet["fur"], cy - 40, cy + 50), OUTLINE, LW)
    paint.ellipse(c, hx, cy + 24, 70, 40)
    paint.paint_path(c, paint.alpha(pet["muzzle"], 0.9), None, 0)


def _foam_band(c, x0, x1, y):
    for i in range(15):
        t = i / 14.0
        x = x0 + (x1 - x0) * t
        r = 32 + 6 * math.sin(i * 2.3) + 3 * math.cos(i * 1.1)
        yy = y + 5 * math.sin(i * 1.7)
        paint.ellipse(c, x, yy, r, r * 0.86)
        paint.paint_path(c, paint.rgrad(x - r * 0.3, yy - r * 0.3, 2, r * 1.1, (0, paint.WHITE), (1, rgb("#dff3fb"))),
                         paint.alpha(rgb("#7fb9d0"), 0.8), 2.5)
    for i in range(7):
        x = x0 + 30 + i * (x1 - x0 - 60) / 6.0
        paint.bubble(c, x + 10 * math.sin(i), y - 34 - 8 * math.cos(i * 2.1), 8 + (i % 3) * 3)


def bath_pet(c, w, h, pet_name, mood, frame):
    pet = PETS[pet_name]
    Scene(c, w, h, *BATH_AT[pet_name])
    hx, hy = BATH_HEAD[pet_name]
    hy = Scene.y(hy)
    e = expression({"blow": "bath_blow", "sad": "bath_sad"}.get(mood, mood), frame)
    _bath_body(c, pet, hx, hy, BATH_S)
    head(c, pet, hx, hy, BATH_S, e)
    px, py = BATH_AT[pet_name]
    bottom = Scene.y(py) + h / 2
    _foam_band(c, px - 186, px + 186, bottom - 44)


def bath_paws(c, w, h):
    """Two white front paws holding the tub rim (the same for both pets)."""
    for sd in (-1, 1):
        x = w / 2 + sd * 92
        paint.smooth(c, [(x - 34, h * 0.28), (x, h * 0.12), (x + 34, h * 0.28), (x + 38, h * 0.7), (x, h * 0.9),
                         (x - 38, h * 0.7)], tension=1.0)
        paint.paint_path(c, paint.body_fill(DOG["paw"], h * 0.1, h * 0.9), OUTLINE, LW)
        for k in (-1, 0, 1):
            c.move_to(x + k * 12, h * 0.62)
            c.line_to(x + k * 12, h * 0.82)
        paint.stroke(c, paint.alpha(OUTLINE, 0.55), 3)
        for k in range(3):
            paint.bubble(c, x - 20 + k * 20, h * 0.2 - (k % 2) * 6, 5 + k % 2 * 2)


# The dirt of masks 3 and 4, in head units (x, y, radius) from the head's centre.
_SPOTS = {
    3: ((-105, -35, 28), (95, 70, 24), (-40, 150, 20), (140, -40, 16), (-150, 70, 14), (40, 190, 22)),
    4: ((110, -20, 24), (-90, 100, 22), (-135, -80, 15), (120, 150, 20), (-70, 196, 18), (150, 60, 12)),
}


# The two creams: strawberry pink and blueberry blue, far apart on both furs.
CREAMS = {1: rgb("#ff9cc2"), 2: rgb("#86cdf5")}
# Where the lather leaves the face clear, in head units: the eyes, and nose and mouth.
_CREAM_CLEAR = ((-64, 18, 44, 44), (64, 18, 44, 44), (0, 82, 56, 44))


def _in_cream_area(pet, x, y):
    """Whether head point (x, y) lies on the head or the chest (head units, y down)."""
    if pet["kind"] == "dog":
        rx, ry = 172, 168
    else:
        rx, ry = 186, 162
    if (x / rx) ** 2 + (y / ry) ** 2 <= 1.0:
        return True
    return abs(x) <= 140 and 150 <= y <= 260


def _cleared(x, y, grow=0.0):
    for (cx, cy, rx, ry) in _CREAM_CLEAR:
        if ((x - cx) / (rx + grow)) ** 2 + ((y - cy) / (ry + grow)) ** 2 < 1.0:
            return True
    return False


def _puff(c, x, y, r, tint):
    """One puff of lather: an opaque round cloud lit from the top left, a soft shade low
    on its right, so packed puffs read as thick foam."""
    base = paint.lighter(tint, 0.55)
    paint.ellipse(c, x, y, r, r * 0.92)
    paint.set_src(c, paint.rgrad(x - r * 0.35, y - r * 0.4, r * 0.1, r * 1.15, (0, paint.lighter(tint, 0.92)),
                                 (0.55, base), (1, paint.lighter(tint, 0.25))))
    c.fill()


def _cream_foam(c, pet, hx, hy, s, tint, n, bottom):
    """A cream rubbed into the fur: thick, opaque lather in puffs over the head and chest,
    with a scalloped, soft edge (no straight line anywhere) and the eyes, nose and mouth
    left clear, like a face mask at a spa."""
    rng = random.Random(1000 * n + (1 if pet["kind"] == "dog" else 2))
    edge = paint.alpha(paint.darker(tint, 0.25), 0.55)
    puffs = []
    step = 22
    for gy in range(-190, 280, step):
        for gx in range(-200, 201, step):
            x = gx + rng.uniform(-7, 7) + (step / 2 if (gy // step) % 2 else 0)
            y = gy + rng.uniform(-7, 7)
            if not _in_cream_area(pet, x, y) or _cleared(x, y, grow=-4) or y > bottom:
                continue
            puffs.append((x, y, rng.uniform(17, 25)))
    # Lower puffs first, so the ones above overlap them like piled foam.
    puffs.sort(key=lambda p: (-p[1], p[0]))
    c.save()
    c.translate(hx, hy)
    c.scale(s, s)
    # The outline of the whole lather: every puff a little bigger, in a darker tint,
    # laid down first so only its scalloped rim shows round the edge and the holes.
    for (x, y, r) in puffs:
        paint.ellipse(c, x, y, r + 2.2, (r + 2.2) * 0.92)
        paint.set_src(c, edge)
        c.fill()
    c.push_group()
    for (x, y, r) in puffs:
        _puff(c, x, y, r, tint)
    c.pop_group_to_source()
    c.paint()
    # Bubbles that sit on the lather.
    for _ in range(38):
        x, y = rng.uniform(-180, 180), rng.uniform(-170, 250)
        if not _in_cream_area(pet, x, y) or _cleared(x, y, grow=8):
            continue
        r = rng.choice((4, 5, 6, 7, 9, 11))
        paint.ellipse(c, x, y, r)
        paint.stroke(c, paint.alpha(paint.WHITE, 0.9), 1.6)
        paint.ellipse(c, x - r * 0.35, y - r * 0.35, r * 0.3, r * 0.22)
        paint.set_src(c, paint.alpha(paint.WHITE, 0.95))
        c.fill()
    c.restore()


def bath_mask(c, w, h, pet_name, n):
    """Cream pictures (1 and 2) and the dirt that each cream washes away (3 and 4)."""
    pet = PETS[pet_name]
    Scene(c, w, h, *BATH_MASK_AT[pet_name])
    hx, hy = BATH_HEAD[pet_name]
    hy = Scene.y(hy)
    s = BATH_S
    if n in (1, 2):
        # Puffs stay clear of the picture's lower edge, so the lather ends in scallops.
        bottom = (Scene.y(BATH_MASK_AT[pet_name][1] - h / 2) - hy) / s - 30
        _cream_foam(c, pet, hx, hy, s, CREAMS[n], n, bottom)
        return
    if n == 3:
        # Mud splashes, washed off by the pink cream.
        col = rgb("#8a5a35", 0.88)
    else:
        # Berry-juice splats, washed off by the mint cream.
        col = rgb("#9a4f9e", 0.82)
    spots = _SPOTS[n]
    for (dx, dy, r) in spots:
        x, y = hx + dx * s, hy + dy * s
        pts = []
        for k in range(12):
            a = k * math.tau / 12
            rr = r * (1.0 + 0.12 * math.sin(k * 2.7 + dx))
            pts.append((x + rr * math.cos(a), y + rr * 0.82 * math.sin(a)))
        paint.smooth(c, pts, tension=1.0)
        paint.paint_path(c, col, paint.alpha(paint.darker(col, 0.3), 0.7), 2)
        paint.gloss(c, x - r * 0.3, y - r * 0.3, r * 0.3, r * 0.18, 0.35)
        for k in range(3):
            a = k * 2.1 + dx
            paint.ellipse(c, x + r * 1.35 * math.cos(a), y + r * 1.1 * math.sin(a), r * 0.2)
            paint.set_src(c, col)
            c.fill()
