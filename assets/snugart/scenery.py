"""Full-screen backgrounds: splash, home, pet choice, bathroom, salon, the dress-up
boutique and the twenty dress-up backdrops, plus the floor the pet stands on.

Backgrounds keep the middle calm (the pet stands there) and the screen edges free of
detail where the buttons sit.  Drawing is in picture pixels (y down); D(y) turns a
design height into a picture row.
"""
import math
import random

from . import lettering, paint, pets
from .paint import OUTLINE, WHITE, rgb


def D(y):
    return 768 - y


# --------------------------------------------------------------------------------------
# Pieces


def sky(c, w, h, top, bottom, horizon=None):
    c.rectangle(0, 0, w, h if horizon is None else horizon)
    paint.set_src(c, paint.vgrad(0, h if horizon is None else horizon, top, bottom))
    c.fill()


def cloud(c, x, y, s, col=WHITE, line=True):
    pts = []
    for k in range(12):
        a = k * math.tau / 12
        r = 1.0 + 0.22 * math.cos(3 * a + 0.5) + 0.1 * math.sin(5 * a)
        pts.append((x + 70 * s * r * math.cos(a), y + 32 * s * r * math.sin(a) * (0.7 if math.sin(a) > 0 else 1.1)))
    paint.smooth(c, pts, tension=1.0)
    paint.paint_path(c, paint.vgrad(y - 40 * s, y + 30 * s, col, paint.mix(col, rgb("#dfeefc"), 0.6)),
                     paint.alpha(OUTLINE, 0.25) if line else None, 3)


def sun(c, x, y, r):
    for k in range(12):
        a = k * math.tau / 12
        c.move_to(x + r * 1.2 * math.cos(a), y + r * 1.2 * math.sin(a))
        c.line_to(x + r * 1.55 * math.cos(a), y + r * 1.55 * math.sin(a))
    paint.stroke(c, rgb("#ffd34d", 0.8), r * 0.16)
    paint.ellipse(c, x, y, r)
    paint.paint_path(c, paint.rgrad(x - r * 0.3, y - r * 0.3, 1, r, rgb("#fff3a0"), rgb("#ffc83d")),
                     paint.alpha(OUTLINE, 0.3), 3)


def hill(c, w, h, y, amp, col, phase=0.0, waves=1.6, line=True):
    c.move_to(0, h)
    for i in range(0, 65):
        x = w * i / 64.0
        c.line_to(x, y - amp * math.sin(phase + waves * math.pi * i / 64.0))
    c.line_to(w, h)
    c.close_path()
    paint.paint_path(c, paint.vgrad(y - amp, h, paint.lighter(col, 0.15), col), paint.alpha(OUTLINE, 0.35) if line else None, 3)


def flower(c, x, y, s, col, centre=rgb("#ffd34d")):
    c.move_to(x, y)
    c.line_to(x, y + 22 * s)
    paint.stroke(c, rgb("#5ea85a"), 3 * s)
    for k in range(5):
        a = k * math.tau / 5
        paint.ellipse(c, x + 7 * s * math.cos(a), y + 7 * s * math.sin(a), 6 * s)
        paint.paint_path(c, col, paint.alpha(OUTLINE, 0.4), 1.5)
    paint.ellipse(c, x, y, 4.5 * s)
    paint.paint_path(c, centre, None, 0)


def tree(c, x, y, s, col=rgb("#6cbf5d"), trunk=rgb("#a9714b")):
    paint.rrect(c, x - 10 * s, y - 60 * s, 20 * s, 62 * s, 6 * s)
    paint.paint_path(c, trunk, OUTLINE, 3)
    for (dx, dy, r) in ((0, -110, 48), (-34, -80, 36), (34, -80, 36), (0, -70, 38)):
        paint.ellipse(c, x + dx * s, y + dy * s, r * s)
        paint.paint_path(c, paint.body_fill(col, y + (dy - r) * s, y + (dy + r) * s), paint.alpha(OUTLINE, 0.5), 3)


def star(c, x, y, r, col=rgb("#fff3a0")):
    paint.star_path(c, x, y, r, r * 0.45)
    paint.paint_path(c, col, None, 0)


def ground(c, w, h, y, col):
    c.rectangle(0, y, w, h - y)
    paint.set_src(c, paint.vgrad(y, h, paint.lighter(col, 0.1), paint.darker(col, 0.08)))
    c.fill()


def bunting(c, x0, x1, y, sag, cols):
    c.move_to(x0, y)
    c.curve_to(x0 + (x1 - x0) / 3, y + sag, x1 - (x1 - x0) / 3, y + sag, x1, y)
    paint.stroke(c, OUTLINE, 3)
    n = 10
    for i in range(n):
        t = (i + 0.5) / n
        x = x0 + (x1 - x0) * t
        yy = y + sag * 0.75 * 4 * t * (1 - t)
        paint.poly(c, [(x - 16, yy), (x + 16, yy), (x, yy + 34)])
        paint.paint_path(c, cols[i % len(cols)], OUTLINE, 2.5)


def balloon(c, x, y, r, col):
    c.move_to(x, y + r * 1.2)
    c.curve_to(x + 10, y + r * 2, x - 10, y + r * 2.6, x, y + r * 3.3)
    paint.stroke(c, paint.alpha(OUTLINE, 0.6), 2)
    paint.ellipse(c, x, y, r * 0.9, r * 1.1)
    paint.paint_path(c, paint.body_fill(col, y - r, y + r), OUTLINE, 3)
    paint.gloss(c, x - r * 0.35, y - r * 0.45, r * 0.22, r * 0.32, 0.7)


def snowflake(c, x, y, r):
    for k in range(3):
        a = k * math.pi / 3
        c.move_to(x - r * math.cos(a), y - r * math.sin(a))
        c.line_to(x + r * math.cos(a), y + r * math.sin(a))
    paint.stroke(c, paint.alpha(WHITE, 0.9), max(1.5, r * 0.25))


def window(c, x, y, w, h, sky_top, sky_bottom):
    paint.rrect(c, x - 8, y - 8, w + 16, h + 16, 12)
    paint.paint_path(c, rgb("#fff6e6"), OUTLINE, 4)
    paint.rrect(c, x, y, w, h, 8)
    paint.paint_path(c, paint.vgrad(y, y + h, sky_top, sky_bottom), OUTLINE, 3)
    c.save()
    paint.rrect(c, x, y, w, h, 8)
    c.clip()
    cloud(c, x + w * 0.35, y + h * 0.4, 0.45)
    c.restore()
    c.move_to(x + w / 2, y)
    c.line_to(x + w / 2, y + h)
    c.move_to(x, y + h / 2)
    c.line_to(x + w, y + h / 2)
    paint.stroke(c, rgb("#fff6e6"), 8)


def stripes_wall(c, w, y0, y1, a, b, width=48):
    c.rectangle(0, y0, w, y1 - y0)
    paint.set_src(c, a)
    c.fill()
    for x in range(0, int(w) + width, width * 2):
        c.rectangle(x, y0, width, y1 - y0)
    paint.set_src(c, b)
    c.fill()


def vignette(c, w, h, a=0.18):
    g = paint.rgrad(w / 2, h / 2, h * 0.45, w * 0.75, (0, (0, 0, 0, 0)), (1, (0.25, 0.12, 0.05, a)))
    c.rectangle(0, 0, w, h)
    c.set_source(g)
    c.fill()


# --------------------------------------------------------------------------------------
# Front screens


def _meadow(c, w, h, rnd, flowers=26):
    sky(c, w, h, rgb("#8fd3ff"), rgb("#fff1d6"))
    sun(c, 120, 110, 55)
    for (x, y, s) in ((330, 120, 0.9), (760, 90, 1.1), (560, 200, 0.6)):
        cloud(c, x, y, s)
    hill(c, w, h, D(260), 50, rgb("#9ad67a"), phase=0.4, waves=1.4)
    hill(c, w, h, D(170), 40, rgb("#7cc26c"), phase=2.0, waves=2.0)
    cols = [rgb("#ff6f91"), rgb("#ffd34d"), rgb("#ffffff"), rgb("#a17ad8"), rgb("#ff9a3d")]
    for i in range(flowers):
        flower(c, rnd.uniform(20, w - 20), rnd.uniform(D(150), D(20)), rnd.uniform(0.8, 1.3), cols[i % len(cols)])


def splash(c, w, h):
    rnd = random.Random(1)
    _meadow(c, w, h, rnd)
    lettering.logo(c, w / 2, D(480), 118)
    for i in range(7):
        paint.sparkle(c, rnd.uniform(150, 870), rnd.uniform(D(700), D(560)), rnd.uniform(8, 16), rgb("#fff3a0"))
    cat_e = pets.expression("happy")
    dog_e = pets.expression("happy", 2)
    pets.whole_pet(c, pets.CAT, 170, D(170), 0.42, cat_e, pose=1, wave=True)
    pets.whole_pet(c, pets.DOG, 880, D(170), 0.42, dog_e, pose=1)


def home(c, w, h, frame):
    rnd = random.Random(2)
    shift = 0 if frame == 1 else 14
    sky(c, w, h, rgb("#8fd3ff"), rgb("#ffe9f1"))
    # A rainbow behind everything.
    for k, col in enumerate(("#ff6f91", "#ff9a3d", "#ffd34d", "#7cc26c", "#5cc8de", "#a17ad8")):
        c.arc(470, D(40), 520 - k * 22, math.pi, 2 * math.pi)
        paint.stroke(c, rgb(col, 0.55 if frame == 1 else 0.7), 22)
    for (x, y, s) in ((150 + shift, 90, 0.8), (560 - shift, 70, 0.7)):
        cloud(c, x, y, s)
    # The big cloud the dog sits on.
    cloud(c, 850, D(440), 1.9)
    hill(c, w, h, D(160), 36, rgb("#8ccc6e"), phase=1.2, waves=1.7)
    ground(c, w, h, D(80), rgb("#7cc26c"))
    lettering.logo(c, 345, D(610), 88)
    cols = [rgb("#ff6f91"), rgb("#ffd34d"), rgb("#ffffff"), rgb("#a17ad8")]
    for i in range(18):
        x = rnd.uniform(20, w - 20)
        if 600 < x < 1000:
            continue
        flower(c, x, rnd.uniform(D(110), D(20)), 1.0, cols[i % len(cols)])
    for i in range(8):
        x, y = rnd.uniform(60, 960), rnd.uniform(D(760), D(470))
        if frame == 2:
            x, y = x + 20 * math.sin(i), y + 12
        paint.sparkle(c, x, y, rnd.uniform(7, 14) * (1.25 if (i + frame) % 2 else 0.8), rgb("#fff3a0"))
    # Butterflies that flutter between the frames.
    for (x, y, k) in ((540, D(330), 0), (300, D(420), 1)):
        _butterfly(c, x + (10 if frame == 2 else 0), y - (8 if frame == 2 else 0), 1.0, (frame + k) % 2)


def _butterfly(c, x, y, s, open_):
    wing = 1.0 if open_ else 0.45
    for sd in (-1, 1):
        paint.ellipse(c, x + sd * 14 * s * wing, y - 8 * s, 14 * s * wing, 12 * s)
        paint.paint_path(c, rgb("#ff8fb1"), OUTLINE, 2)
        paint.ellipse(c, x + sd * 10 * s * wing, y + 8 * s, 9 * s * wing, 8 * s)
        paint.paint_path(c, rgb("#ffd34d"), OUTLINE, 2)
    paint.ellipse(c, x, y, 3 * s, 12 * s)
    paint.paint_path(c, OUTLINE, None, 0)


def choice(c, w, h):
    stripes_wall(c, w, 0, D(190), rgb("#fff0dc"), rgb("#ffe4c9"))
    window(c, 430, 90, 170, 150, rgb("#8fd3ff"), rgb("#e8f6ff"))
    bunting(c, 0, w, 40, 40, [rgb("#ff6f91"), rgb("#ffd34d"), rgb("#5cc8de"), rgb("#7cc26c")])
    ground(c, w, h, D(190), rgb("#e3b486"))
    for x in range(-40, w, 120):
        c.move_to(x, D(190))
        c.line_to(x + 60, h)
        paint.stroke(c, paint.alpha(paint.darker(rgb("#e3b486"), 0.2), 0.4), 3)
    c.move_to(0, D(190))
    c.line_to(w, D(190))
    paint.stroke(c, OUTLINE, 4)
    # A round cushion under each pet.
    for (x, y, col) in ((250, D(225), rgb("#a17ad8")), (750, D(215), rgb("#ff8a3d"))):
        paint.soft_shadow(c, x, y + 30, 190, 30)
        paint.ellipse(c, x, y + 8, 175, 46)
        paint.paint_path(c, paint.darker(col, 0.15), OUTLINE, 4)
        paint.ellipse(c, x, y - 4, 170, 40)
        paint.paint_path(c, paint.body_fill(col, y - 44, y + 36), OUTLINE, 4)
        paint.ellipse(c, x, y - 6, 12, 7)
        paint.paint_path(c, paint.darker(col, 0.2), None, 0)
    vignette(c, w, h, 0.12)


# --------------------------------------------------------------------------------------
# Bathroom


def bathroom(c, w, h):
    tile = rgb("#d6f1f6")
    c.rectangle(0, 0, w, h)
    paint.set_src(c, tile)
    c.fill()
    for y in range(0, h, 64):
        for x in range((y // 64 % 2) * 32 - 32, w, 64):
            paint.rrect(c, x + 3, y + 3, 58, 58, 8)
            paint.paint_path(c, paint.vgrad(y, y + 64, rgb("#e9f9fb"), rgb("#cbeaf0")), None, 0)
    # Floor.
    ground(c, w, h, D(70), rgb("#9fd2dc"))
    c.move_to(0, D(70))
    c.line_to(w, D(70))
    paint.stroke(c, OUTLINE, 4)
    # Pipe from the tap up and across to the shower head above the tub.
    pipe = rgb("#b8c4ce")
    for col, wd in ((OUTLINE, 22), (pipe, 14)):
        c.move_to(230, D(440))
        c.line_to(230, D(745))
        c.line_to(560, D(745))
        paint.stroke(c, col, wd)
    paint.smooth(c, [(530, D(748)), (655, D(748)), (640, D(722)), (545, D(722))], tension=0.3)
    paint.paint_path(c, paint.vgrad(D(748), D(722), rgb("#e8eef2"), pipe), OUTLINE, 4)
    for k in range(6):
        paint.ellipse(c, 560 + k * 15, D(726), 3.5)
        paint.paint_path(c, rgb("#6f7a86"), None, 0)
    # Tap plate behind the valve.
    paint.ellipse(c, 230, D(481), 58)
    paint.paint_path(c, paint.rgrad(215, D(495), 5, 60, rgb("#ffffff"), rgb("#c8d6df")), OUTLINE, 4)
    # Towel rail on the right wall.
    c.move_to(760, D(600))
    c.line_to(890, D(600))
    paint.stroke(c, OUTLINE, 12)
    c.move_to(760, D(600))
    c.line_to(890, D(600))
    paint.stroke(c, pipe, 6)
    paint.rrect(c, 780, D(600), 90, 110, 10)
    paint.paint_path(c, paint.vgrad(D(600), D(490), rgb("#ffd0dc"), rgb("#ffb8c9")), OUTLINE, 3.5)
    c.move_to(780, D(560))
    c.line_to(870, D(560))
    paint.stroke(c, paint.alpha(WHITE, 0.9), 8)
    # The tub: the pet sits in its foam, the rim just under the pet's paws.
    tub = rgb("#ffffff")
    rim_y = D(250)
    for sx in (-1, 1):
        paint.smooth(c, [(600 + sx * 210, D(80)), (600 + sx * 250, D(30)), (600 + sx * 225, D(22)),
                         (600 + sx * 185, D(70))], tension=0.5)
        paint.paint_path(c, rgb("#ffcf3d"), OUTLINE, 4)
    paint.smooth(c, [(330, rim_y), (870, rim_y), (850, D(140)), (790, D(70)), (410, D(70)), (350, D(140))],
                 tension=0.5)
    paint.paint_path(c, paint.vgrad(rim_y, D(70), tub, rgb("#cfe3ee")), OUTLINE, 5)
    paint.rrect(c, 316, rim_y - 16, 568, 30, 15)
    paint.paint_path(c, paint.vgrad(rim_y - 16, rim_y + 14, WHITE, rgb("#dbe8f0")), OUTLINE, 4.5)
    # Foam heaped on the water.
    rnd = random.Random(3)
    for i in range(14):
        x = 350 + i * 38
        r = rnd.uniform(22, 34)
        paint.ellipse(c, x, rim_y - 18 - rnd.uniform(0, 14), r, r * 0.8)
        paint.paint_path(c, paint.rgrad(x - 5, rim_y - 30, 2, r, WHITE, rgb("#e4f5fb")), paint.alpha(rgb("#7fb9d0"), 0.7),
                         2.5)
    # A rubber duck on the rim.
    _duck(c, 845, rim_y - 40, 1.0)
    for i in range(10):
        paint.bubble(c, rnd.uniform(260, 960), rnd.uniform(D(700), D(300)), rnd.uniform(6, 16))


def _duck(c, x, y, s):
    paint.ellipse(c, x, y + 10 * s, 30 * s, 20 * s)
    paint.paint_path(c, rgb("#ffd84d"), OUTLINE, 3)
    paint.ellipse(c, x - 12 * s, y - 12 * s, 17 * s)
    paint.paint_path(c, rgb("#ffd84d"), OUTLINE, 3)
    paint.smooth(c, [(x - 26 * s, y - 14 * s), (x - 42 * s, y - 8 * s), (x - 26 * s, y - 4 * s)], tension=0.4)
    paint.paint_path(c, rgb("#ff9a3d"), OUTLINE, 2.5)
    paint.ellipse(c, x - 14 * s, y - 16 * s, 3 * s)
    paint.paint_path(c, OUTLINE, None, 0)


# --------------------------------------------------------------------------------------
# Salon


def salon(c, w, h):
    stripes_wall(c, w, 0, D(110), rgb("#ffe3ec"), rgb("#ffd3e1"), 40)
    # A big round mirror behind the pet.
    paint.ellipse(c, 512, D(470), 300, 290)
    paint.paint_path(c, paint.vgrad(D(760), D(180), rgb("#ffcf7a"), rgb("#e9a84e")), OUTLINE, 5)
    paint.ellipse(c, 512, D(470), 272, 262)
    paint.paint_path(c, paint.lgrad(300, D(700), 720, D(240), rgb("#e9f7ff"), rgb("#c6e6f5"), rgb("#e9f7ff")), OUTLINE, 3)
    for k in range(2):
        c.move_to(330 + k * 40, D(560))
        c.line_to(400 + k * 40, D(650))
        paint.stroke(c, paint.alpha(WHITE, 0.7), 12 - 5 * k)
    # Floor of black and white tiles.
    ground(c, w, h, D(110), rgb("#f6f0f3"))
    for y in range(D(110), h, 40):
        for x in range(((y - D(110)) // 40 % 2) * 40, w, 80):
            c.rectangle(x, y, 40, 40)
    paint.set_src(c, rgb("#e7c9d6"))
    c.fill()
    c.move_to(0, D(110))
    c.line_to(w, D(110))
    paint.stroke(c, OUTLINE, 4)
    # The styling chair behind the pet.
    paint.rrect(c, 392, D(250), 240, 230, 40)
    paint.paint_path(c, paint.body_fill(rgb("#ee6f9e"), D(250), D(20)), OUTLINE, 5)
    paint.rrect(c, 412, D(230), 200, 190, 30)
    paint.paint_path(c, paint.alpha(paint.lighter(rgb("#ee6f9e"), 0.3), 0.9), None, 0)
    # Shelves: one under each tool on the left, and the rack of colours on the right.
    wood = rgb("#d9a26b")
    for y in (588, 494, 357, 243, 102):
        paint.rrect(c, 6, D(y) - 4, 168, 14, 6)
        paint.paint_path(c, paint.vgrad(D(y) - 4, D(y) + 10, paint.lighter(wood, 0.2), wood), OUTLINE, 3)
    paint.rrect(c, 866, D(716), 154, 470, 20)
    paint.paint_path(c, paint.vgrad(D(716), D(246), rgb("#fff6e6"), rgb("#ffe8cc")), OUTLINE, 4)
    for y in (605, 490, 375, 258):
        paint.rrect(c, 870, D(y) - 4, 146, 12, 5)
        paint.paint_path(c, wood, OUTLINE, 3)
    # Little table for the straightener.
    paint.rrect(c, 862, D(130), 136, 16, 6)
    paint.paint_path(c, wood, OUTLINE, 3.5)
    for x in (878, 982):
        c.move_to(x, D(118))
        c.line_to(x, D(40))
        paint.stroke(c, OUTLINE, 8)
    # Plants and a poster of a paw for a friendly corner.
    _plant(c, 250, D(110), 1.0)
    _plant(c, 780, D(110), 0.9)


def _plant(c, x, y, s):
    for k, a in enumerate((-0.7, -0.3, 0.0, 0.35, 0.75)):
        c.save()
        c.translate(x, y - 50 * s)
        c.rotate(a)
        paint.ellipse(c, 0, -40 * s, 14 * s, 40 * s)
        paint.paint_path(c, paint.body_fill(rgb("#6cbf5d"), -80 * s, 0), OUTLINE, 3)
        c.restore()
    paint.poly(c, [(x - 32 * s, y - 56 * s), (x + 32 * s, y - 56 * s), (x + 24 * s, y), (x - 24 * s, y)])
    paint.paint_path(c, rgb("#e98d5a"), OUTLINE, 3.5)


# --------------------------------------------------------------------------------------
# Dress-up


def boutique(c, w, h):
    stripes_wall(c, w, 0, D(120), rgb("#f3e6ff"), rgb("#ead8fb"), 36)
    for x in range(60, w, 120):
        for y in range(60, D(140), 120):
            paint.star_path(c, x + (60 if (y // 120) % 2 else 0), y, 10, 4.5)
            paint.paint_path(c, rgb("#ffffff", 0.8), None, 0)
    # A spotlight on the stage.
    paint.poly(c, [(440, 0), (584, 0), (820, D(80)), (204, D(80))])
    paint.set_src(c, paint.vgrad(0, D(80), rgb("#fff6c8", 0.55), rgb("#fff6c8", 0.1)))
    c.fill()
    ground(c, w, h, D(120), rgb("#d6a3c6"))
    c.move_to(0, D(120))
    c.line_to(w, D(120))
    paint.stroke(c, OUTLINE, 4)
    # Curtains on both sides.
    for sd in (-1, 1):
        x0 = 0 if sd < 0 else w
        pts = [(x0, 0), (x0 - sd * 250, 0), (x0 - sd * 200, D(520)), (x0 - sd * 120, D(300)), (x0 - sd * 160, D(120)),
               (x0, D(120))]
        paint.smooth(c, pts, tension=0.4)
        paint.paint_path(c, paint.lgrad(x0, 0, x0 - sd * 250, 0, rgb("#c2185b"), rgb("#ec5f8f")), OUTLINE, 5)
        for k in range(3):
            c.move_to(x0 - sd * (60 + 55 * k), 10)
            c.curve_to(x0 - sd * (60 + 50 * k), D(500), x0 - sd * (50 + 30 * k), D(300), x0 - sd * (40 + 30 * k),
                       D(130))
            paint.stroke(c, paint.alpha(rgb("#8e0f3e"), 0.35), 5)
    paint.rrect(c, 0, 0, w, 46, 0)
    paint.paint_path(c, paint.vgrad(0, 46, rgb("#ec5f8f"), rgb("#c2185b")), OUTLINE, 4)
    for x in range(0, w, 64):
        c.arc(x + 32, 46, 32, 0, math.pi)
    paint.set_src(c, rgb("#c2185b"))
    c.fill()


def floor(c, w, h):
    """The round stage the pet stands on."""
    cx = w / 2
    paint.ellipse(c, cx, h * 0.58, w / 2 - 8, h * 0.38)
    paint.paint_path(c, paint.darker(rgb("#b48ce0"), 0.2), OUTLINE, 4)
    paint.ellipse(c, cx, h * 0.45, w / 2 - 8, h * 0.36)
    paint.paint_path(c, paint.body_fill(rgb("#c7a6ee"), 4, h * 0.8), OUTLINE, 4)
    paint.ellipse(c, cx, h * 0.45, w / 2 - 48, h * 0.25)
    paint.paint_path(c, paint.alpha(rgb("#e9dcfa"), 0.9), paint.alpha(WHITE, 0.9), 3)
    for k in range(14):
        a = k * math.tau / 14
        paint.star_path(c, cx + (w / 2 - 28) * math.cos(a), h * 0.45 + h * 0.3 * math.sin(a), 6, 2.5)
        paint.paint_path(c, rgb("#fff3a0"), None, 0)


# --------------------------------------------------------------------------------------
# The twenty dress-up backdrops.  The ground line sits at design height 120 so the pet
# stands on it; the middle stays calm.


GROUND = D(120)


def backdrop(c, w, h, n):
    rnd = random.Random(500 + n)
    _BACKDROPS[(n - 1) % len(_BACKDROPS)](c, w, h, rnd)


def _b_meadow(c, w, h, rnd):
    sky(c, w, h, rgb("#8fd3ff"), rgb("#fff1d6"))
    sun(c, 880, 120, 60)
    cloud(c, 200, 130, 1.0)
    cloud(c, 560, 90, 0.7)
    hill(c, w, h, GROUND - 60, 40, rgb("#9ad67a"), phase=0.6)
    ground(c, w, h, GROUND, rgb("#7cc26c"))
    for i in range(30):
        x = rnd.uniform(10, w - 10)
        flower(c, x, rnd.uniform(GROUND + 10, h - 20), 1.2,
               [rgb("#ff6f91"), rgb("#ffd34d"), rgb("#ffffff"), rgb("#a17ad8")][i % 4])


def _b_beach(c, w, h, rnd):
    sky(c, w, h, rgb("#6cc7f5"), rgb("#fff5dc"))
    sun(c, 150, 120, 55)
    c.rectangle(0, D(300), w, 200)
    paint.set_src(c, paint.vgrad(D(300), GROUND, rgb("#38a9d9"), rgb("#7fd3ef")))
    c.fill()
    for k in range(5):
        y = D(300) + 30 + k * 34
        c.move_to(0, y)
        for i in range(33):
            c.line_to(i * 32, y + (6 if i % 2 else -6))
        paint.stroke(c, paint.alpha(WHITE, 0.6), 3)
    hill(c, w, h, GROUND + 10, 12, rgb("#f6d79a"), waves=3)
    # A palm tree on the left, a sand castle on the right.
    c.move_to(150, GROUND + 40)
    c.curve_to(170, D(400), 200, D(500), 240, D(560))
    paint.stroke(c, OUTLINE, 26)
    c.move_to(150, GROUND + 40)
    c.curve_to(170, D(400), 200, D(500), 240, D(560))
    paint.stroke(c, rgb("#b98654"), 18)
    for a in (-2.6, -2.0, -1.3, -0.6, 0.1):
        c.save()
        c.translate(240, D(560))
        c.rotate(a)
        paint.ellipse(c, 70, 0, 72, 18)
        paint.paint_path(c, paint.body_fill(rgb("#5cb85c"), -18, 18), OUTLINE, 3)
        c.restore()
    for (x, y0, ww, hh) in ((860, GROUND + 60, 70, 60), (910, GROUND + 30, 50, 90)):
        paint.rrect(c, x - ww / 2, y0 - hh, ww, hh, 4)
        paint.paint_path(c, rgb("#f0c878"), OUTLINE, 3)
    paint.ellipse(c, 300, h - 80, 60, 16)
    paint.paint_path(c, rgb("#ff6f91"), OUTLINE, 3)


def _b_snow(c, w, h, rnd):
    sky(c, w, h, rgb("#a9c8ef"), rgb("#eef4ff"))
    hill(c, w, h, GROUND - 50, 50, rgb("#ffffff"), phase=1.0)
    ground(c, w, h, GROUND, rgb("#f3f8ff"))
    for (x, s) in ((140, 1.0), (900, 0.8)):
        tree(c, x, GROUND + 20, s * 1.4, col=rgb("#5c9e78"))
        for k in range(3):
            paint.ellipse(c, x + (k - 1) * 30 * s, GROUND - 100 * s - k * 20, 20 * s, 8 * s)
            paint.paint_path(c, WHITE, None, 0)
    # A snowman friend.
    for (y, r) in ((GROUND + 10, 60), (GROUND - 80, 42), (GROUND - 145, 30)):
        paint.ellipse(c, 770, y, r)
        paint.paint_path(c, paint.vgrad(y - r, y + r, WHITE, rgb("#dfe9f5")), OUTLINE, 3.5)
    paint.poly(c, [(770, GROUND - 145), (810, GROUND - 140), (770, GROUND - 136)])
    paint.paint_path(c, rgb("#ff9a3d"), OUTLINE, 2)
    for i in range(60):
        snowflake(c, rnd.uniform(0, w), rnd.uniform(0, GROUND), rnd.uniform(4, 9))


def _b_night(c, w, h, rnd):
    sky(c, w, h, rgb("#1f2a5c"), rgb("#5a4a8c"))
    for i in range(70):
        star(c, rnd.uniform(0, w), rnd.uniform(0, D(250)), rnd.uniform(3, 8))
    paint.ellipse(c, 820, 130, 60)
    paint.paint_path(c, rgb("#fff3c0"), paint.alpha(OUTLINE, 0.3), 3)
    paint.ellipse(c, 845, 115, 52)
    paint.paint_path(c, rgb("#2b3470"), None, 0)
    hill(c, w, h, GROUND - 40, 40, rgb("#3c5a7a"), phase=0.3)
    ground(c, w, h, GROUND, rgb("#2f4a66"))
    for i in range(12):
        paint.ellipse(c, rnd.uniform(50, w - 50), rnd.uniform(D(400), GROUND), 4)
        paint.paint_path(c, rgb("#fff176", 0.9), None, 0)


def _b_forest(c, w, h, rnd):
    sky(c, w, h, rgb("#bfe8c8"), rgb("#f3fbe9"))
    for i in range(7):
        x = i * 160 + rnd.uniform(-20, 20)
        if 300 < x < 720:
            continue
        tree(c, x, GROUND + 10, rnd.uniform(1.6, 2.2), col=rgb("#4ea860"))
    ground(c, w, h, GROUND, rgb("#6cbf5d"))
    for (x, col) in ((280, rgb("#e94b4b")), (760, rgb("#ff9a3d"))):
        paint.rrect(c, x - 10, GROUND + 10, 20, 30, 6)
        paint.paint_path(c, rgb("#fff1d8"), OUTLINE, 3)
        paint.smooth(c, [(x - 34, GROUND + 14), (x, GROUND - 24), (x + 34, GROUND + 14)], tension=0.7)
        paint.paint_path(c, col, OUTLINE, 3)
        for k in (-1, 1):
            paint.ellipse(c, x + k * 12, GROUND + 2, 5)
            paint.paint_path(c, WHITE, None, 0)


def _b_city(c, w, h, rnd):
    sky(c, w, h, rgb("#ff9a8b"), rgb("#ffd9a8"))
    sun(c, 512, D(330), 90)
    cols = [rgb("#8e7cc3"), rgb("#6f8fc9"), rgb("#c27ba0"), rgb("#7aa6b8")]
    x = 0
    while x < w:
        bw = rnd.uniform(70, 120)
        bh = rnd.uniform(200, 420)
        if 330 < x < 640:
            bh *= 0.55
        paint.rrect(c, x, GROUND - bh, bw, bh + 20, 6)
        paint.paint_path(c, cols[int(x) % 4], OUTLINE, 3)
        for yy in range(int(GROUND - bh + 16), int(GROUND - 20), 34):
            for xx in range(int(x + 12), int(x + bw - 16), 26):
                c.rectangle(xx, yy, 12, 16)
        paint.set_src(c, rgb("#fff3a0", 0.9))
        c.fill()
        x += bw + 6
    ground(c, w, h, GROUND, rgb("#9aa3ad"))


def _b_sea(c, w, h, rnd):
    sky(c, w, h, rgb("#4fb3e8"), rgb("#1d6fa3"))
    for i in range(6):
        c.move_to(i * 190, 0)
        c.line_to(i * 190 + 120, 0)
        c.line_to(i * 190 + 260, GROUND)
        c.line_to(i * 190 + 200, GROUND)
        c.close_path()
    paint.set_src(c, rgb("#ffffff", 0.08))
    c.fill()
    ground(c, w, h, GROUND, rgb("#f0d59a"))
    for x in (90, 170, 860, 940):
        c.move_to(x, GROUND + 20)
        for k in range(8):
            c.line_to(x + (14 if k % 2 else -14), GROUND - 30 * (k + 1))
        paint.stroke(c, OUTLINE, 14)
        c.move_to(x, GROUND + 20)
        for k in range(8):
            c.line_to(x + (14 if k % 2 else -14), GROUND - 30 * (k + 1))
        paint.stroke(c, rgb("#4cbf7a"), 8)
    for (x, y, col) in ((260, 220, rgb("#ffb347")), (780, 300, rgb("#ff6f91")), (700, 160, rgb("#ffd34d"))):
        paint.ellipse(c, x, y, 34, 22)
        paint.paint_path(c, col, OUTLINE, 3)
        paint.poly(c, [(x + 30, y), (x + 56, y - 18), (x + 56, y + 18)])
        paint.paint_path(c, col, OUTLINE, 3)
        paint.ellipse(c, x - 16, y - 4, 4)
        paint.paint_path(c, OUTLINE, None, 0)
    for i in range(18):
        paint.bubble(c, rnd.uniform(0, w), rnd.uniform(0, GROUND), rnd.uniform(5, 14))


def _b_space(c, w, h, rnd):
    sky(c, w, h, rgb("#161a3c"), rgb("#3a2a6c"))
    for i in range(90):
        star(c, rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(2, 7))
    paint.ellipse(c, 180, 170, 70)
    paint.paint_path(c, paint.body_fill(rgb("#ff9a3d"), 100, 240), OUTLINE, 3.5)
    paint.ellipse(c, 180, 170, 120, 24)
    paint.paint_path(c, None, rgb("#ffd34d"), 8)
    paint.ellipse(c, 860, 240, 44)
    paint.paint_path(c, paint.body_fill(rgb("#5cc8de"), 196, 284), OUTLINE, 3.5)
    hill(c, w, h, GROUND, 14, rgb("#b9b3c9"), waves=2.5)
    for (x, r) in ((200, 30), (800, 40), (560, 18)):
        paint.ellipse(c, x, GROUND + 50, r, r * 0.35)
        paint.paint_path(c, rgb("#9a93ad"), None, 0)


def _b_desert(c, w, h, rnd):
    sky(c, w, h, rgb("#ffc58f"), rgb("#fff0c8"))
    sun(c, 820, 150, 70)
    hill(c, w, h, GROUND - 60, 60, rgb("#f2c77f"), phase=0.5, waves=1.2)
    ground(c, w, h, GROUND, rgb("#eab86a"))
    for (x, s) in ((140, 1.2), (900, 1.0)):
        paint.rrect(c, x - 22 * s, GROUND - 180 * s, 44 * s, 200 * s, 22 * s)
        paint.paint_path(c, paint.body_fill(rgb("#5cb85c"), GROUND - 180 * s, GROUND), OUTLINE, 3.5)
        for sd in (-1, 1):
            paint.rrect(c, x + sd * 22 * s - (0 if sd > 0 else 40 * s), GROUND - 110 * s, 40 * s, 22 * s, 11 * s)
            paint.paint_path(c, rgb("#5cb85c"), OUTLINE, 3)
            paint.rrect(c, x + sd * 50 * s - 11 * s, GROUND - 160 * s, 22 * s, 60 * s, 11 * s)
            paint.paint_path(c, rgb("#5cb85c"), OUTLINE, 3)
        flower(c, x, GROUND - 184 * s, 1.0, rgb("#ff6f91"))


def _b_farm(c, w, h, rnd):
    sky(c, w, h, rgb("#9ed8ff"), rgb("#fdf6e3"))
    cloud(c, 500, 110, 0.9)
    hill(c, w, h, GROUND - 40, 30, rgb("#a8d77a"), phase=1.5)
    # Barn.
    paint.rrect(c, 40, GROUND - 220, 230, 240, 4)
    paint.paint_path(c, paint.body_fill(rgb("#e05a4f"), GROUND - 220, GROUND), OUTLINE, 4)
    paint.poly(c, [(20, GROUND - 210), (155, GROUND - 320), (290, GROUND - 210)])
    paint.paint_path(c, rgb("#b5423a"), OUTLINE, 4)
    paint.rrect(c, 110, GROUND - 120, 90, 140, 4)
    paint.paint_path(c, rgb("#fff6e6"), OUTLINE, 3.5)
    c.move_to(110, GROUND - 120)
    c.line_to(200, GROUND + 20)
    c.move_to(200, GROUND - 120)
    c.line_to(110, GROUND + 20)
    paint.stroke(c, OUTLINE, 3)
    ground(c, w, h, GROUND, rgb("#8ccc6e"))
    for x in range(640, w, 60):
        paint.rrect(c, x, GROUND - 80, 16, 100, 4)
        paint.paint_path(c, rgb("#fff6e6"), OUTLINE, 3)
    for y in (GROUND - 60, GROUND - 25):
        paint.rrect(c, 630, y, w - 630, 14, 4)
        paint.paint_path(c, rgb("#fff6e6"), OUTLINE, 3)


def _b_bedroom(c, w, h, rnd):
    stripes_wall(c, w, 0, GROUND, rgb("#e8f4ff"), rgb("#dcecfb"), 30)
    window(c, 690, 110, 220, 180, rgb("#1f2a5c"), rgb("#5a4a8c"))
    for i in range(6):
        star(c, 710 + rnd.uniform(0, 180), 130 + rnd.uniform(0, 60), 5)
    ground(c, w, h, GROUND, rgb("#d9b38c"))
    paint.rrect(c, 20, GROUND - 150, 260, 170, 20)
    paint.paint_path(c, paint.body_fill(rgb("#8fb8ff"), GROUND - 150, GROUND), OUTLINE, 4)
    paint.rrect(c, 30, GROUND - 190, 90, 60, 20)
    paint.paint_path(c, WHITE, OUTLINE, 3.5)
    paint.ellipse(c, 512, h - 60, 300, 40)
    paint.paint_path(c, rgb("#ffb8c9"), OUTLINE, 3.5)
    for (x, y, col) in ((120, 220, rgb("#ffd34d")), (240, 160, rgb("#ff6f91"))):
        paint.star_path(c, x, y, 24, 11)
        paint.paint_path(c, col, OUTLINE, 3)


def _b_party(c, w, h, rnd):
    stripes_wall(c, w, 0, GROUND, rgb("#fff3e0"), rgb("#ffe6c4"), 40)
    cols = [rgb("#ff6f91"), rgb("#ffd34d"), rgb("#5cc8de"), rgb("#7cc26c"), rgb("#a17ad8")]
    bunting(c, 0, w, 30, 60, cols)
    for i, (x, y) in enumerate(((120, 260), (190, 200), (840, 240), (910, 300), (260, 320))):
        balloon(c, x, y, 40, cols[i % len(cols)])
    for i in range(80):
        c.rectangle(rnd.uniform(0, w), rnd.uniform(80, GROUND), 8, 5)
        paint.set_src(c, cols[i % len(cols)])
        c.fill()
    ground(c, w, h, GROUND, rgb("#e3b486"))
    # A cake on a little table.
    paint.rrect(c, 790, GROUND - 110, 140, 110, 10)
    paint.paint_path(c, paint.body_fill(rgb("#ffb8c9"), GROUND - 110, GROUND), OUTLINE, 4)
    paint.rrect(c, 790, GROUND - 110, 140, 24, 10)
    paint.paint_path(c, WHITE, OUTLINE, 3)
    for k in range(3):
        paint.rrect(c, 820 + k * 38, GROUND - 150, 10, 40, 4)
        paint.paint_path(c, cols[k], OUTLINE, 2.5)
        paint.drop_path(c, 825 + k * 38, GROUND - 158, 10, 16)
        paint.paint_path(c, rgb("#ffb347"), None, 0)


def _b_rainbow(c, w, h, rnd):
    sky(c, w, h, rgb("#bfe6ff"), rgb("#fff0f7"))
    for k, col in enumerate(("#ff6f91", "#ff9a3d", "#ffd34d", "#7cc26c", "#5cc8de", "#a17ad8")):
        c.arc(512, GROUND + 80, 560 - k * 34, math.pi, 2 * math.pi)
        paint.stroke(c, rgb(col, 0.85), 34)
    cloud(c, 90, GROUND - 40, 1.3)
    cloud(c, 940, GROUND - 40, 1.3)
    hill(c, w, h, GROUND, 20, rgb("#9ad67a"), waves=2.2)


def _b_autumn(c, w, h, rnd):
    sky(c, w, h, rgb("#ffd7a8"), rgb("#fff4e0"))
    for (x, s, col) in ((110, 2.0, rgb("#f2994a")), (300, 1.4, rgb("#e05a4f")), (760, 1.5, rgb("#f2c94c")),
                        (930, 2.1, rgb("#eb7d3b"))):
        tree(c, x, GROUND + 10, s, col=col)
    ground(c, w, h, GROUND, rgb("#d9a25f"))
    for i in range(40):
        x, y = rnd.uniform(0, w), rnd.uniform(80, h - 10)
        c.save()
        c.translate(x, y)
        c.rotate(rnd.uniform(0, 6.28))
        paint.ellipse(c, 0, 0, 9, 5)
        paint.paint_path(c, [rgb("#f2994a"), rgb("#e05a4f"), rgb("#f2c94c")][i % 3], None, 0)
        c.restore()


def _b_garden(c, w, h, rnd):
    sky(c, w, h, rgb("#a8e0ff"), rgb("#f4fff0"))
    hill(c, w, h, GROUND - 30, 20, rgb("#98d27a"))
    ground(c, w, h, GROUND, rgb("#86c96a"))
    cols = [rgb("#ff6f91"), rgb("#ffd34d"), rgb("#a17ad8"), rgb("#ff9a3d"), rgb("#ffffff")]
    for i in range(24):
        x = 20 + i * 43
        if 330 < x < 700:
            continue
        y = GROUND + rnd.uniform(-10, 40)
        c.move_to(x, y + 60)
        c.line_to(x, y)
        paint.stroke(c, rgb("#4e9a4e"), 5)
        paint.smooth(c, [(x - 16, y), (x - 16, y - 26), (x - 6, y - 16), (x, y - 30), (x + 6, y - 16), (x + 16, y - 26),
                         (x + 16, y)], tension=0.4)
        paint.paint_path(c, cols[i % len(cols)], OUTLINE, 3)
    for (x, y) in ((200, 200), (800, 160)):
        _butterfly(c, x, y, 1.6, 1)


def _b_castle(c, w, h, rnd):
    sky(c, w, h, rgb("#c9b6ff"), rgb("#ffe6f2"))
    cloud(c, 160, 120, 0.9)
    stone = rgb("#e8d8f2")
    paint.rrect(c, 300, GROUND - 300, 424, 320, 6)
    paint.paint_path(c, paint.body_fill(stone, GROUND - 300, GROUND), OUTLINE, 4)
    for x in (250, 724):
        paint.rrect(c, x, GROUND - 400, 100, 420, 6)
        paint.paint_path(c, paint.body_fill(stone, GROUND - 400, GROUND), OUTLINE, 4)
        paint.poly(c, [(x - 12, GROUND - 400), (x + 50, GROUND - 500), (x + 112, GROUND - 400)])
        paint.paint_path(c, rgb("#ff6f91"), OUTLINE, 4)
        c.move_to(x + 50, GROUND - 500)
        c.line_to(x + 50, GROUND - 540)
        paint.stroke(c, OUTLINE, 3)
        paint.poly(c, [(x + 50, GROUND - 540), (x + 80, GROUND - 530), (x + 50, GROUND - 520)])
        paint.paint_path(c, rgb("#ffd34d"), OUTLINE, 2)
    for x in range(300, 724, 53):
        paint.rrect(c, x, GROUND - 330, 34, 34, 3)
        paint.paint_path(c, stone, OUTLINE, 3)
    ground(c, w, h, GROUND, rgb("#9ad67a"))


def _b_circus(c, w, h, rnd):
    sky(c, w, h, rgb("#8fd3ff"), rgb("#fff5e6"))
    for k in range(8):
        x0 = 160 + k * 88
        paint.poly(c, [(512, 60), (x0, GROUND - 160), (x0 + 88, GROUND - 160)])
        paint.paint_path(c, rgb("#e9403f") if k % 2 else WHITE, OUTLINE, 3)
    for k in range(8):
        x0 = 160 + k * 88
        paint.rrect(c, x0, GROUND - 160, 88, 180, 0)
        paint.paint_path(c, rgb("#e9403f") if k % 2 == 0 else WHITE, OUTLINE, 3)
    paint.poly(c, [(512, 60), (512, 10), (560, 26)])
    paint.paint_path(c, rgb("#ffd34d"), OUTLINE, 3)
    ground(c, w, h, GROUND, rgb("#f0c878"))
    bunting(c, 0, 160, GROUND - 170, 30, [rgb("#ffd34d"), rgb("#5cc8de")])
    bunting(c, 864, w, GROUND - 170, 30, [rgb("#ffd34d"), rgb("#5cc8de")])


def _b_candy(c, w, h, rnd):
    sky(c, w, h, rgb("#ffc8e6"), rgb("#fff0fa"))
    hill(c, w, h, GROUND - 40, 40, rgb("#ffb3d9"), phase=0.2, waves=2.4)
    ground(c, w, h, GROUND, rgb("#f7a8cf"))
    for (x, y, r, col) in ((130, GROUND - 200, 60, rgb("#5cc8de")), (890, GROUND - 230, 70, rgb("#ffd34d")),
                           (260, GROUND - 120, 40, rgb("#7cc26c"))):
        c.move_to(x, y)
        c.line_to(x, GROUND + 40)
        paint.stroke(c, OUTLINE, 14)
        c.move_to(x, y)
        c.line_to(x, GROUND + 40)
        paint.stroke(c, WHITE, 9)
        paint.ellipse(c, x, y, r)
        paint.paint_path(c, col, OUTLINE, 4)
        c.new_path()
        for i in range(80):
            a = i * 0.25
            rr = r * i / 80
            (c.move_to if i == 0 else c.line_to)(x + rr * math.cos(a), y + rr * math.sin(a))
        paint.stroke(c, paint.alpha(WHITE, 0.9), 6)
    for i in range(30):
        paint.ellipse(c, rnd.uniform(0, w), rnd.uniform(0, GROUND - 60), 5)
        paint.paint_path(c, [rgb("#ffffff"), rgb("#ffd34d"), rgb("#a17ad8")][i % 3], None, 0)


def _b_jungle(c, w, h, rnd):
    sky(c, w, h, rgb("#9ee6b4"), rgb("#e9fbe9"))
    ground(c, w, h, GROUND, rgb("#5cad5c"))
    for i in range(16):
        x = rnd.choice((rnd.uniform(-40, 300), rnd.uniform(720, 1060)))
        y = rnd.uniform(60, GROUND + 40)
        c.save()
        c.translate(x, y)
        c.rotate(rnd.uniform(-1, 1))
        paint.ellipse(c, 0, 0, 90, 34)
        paint.paint_path(c, paint.body_fill(rgb("#3f9e55"), -34, 34), OUTLINE, 3)
        c.move_to(-80, 0)
        c.line_to(80, 0)
        paint.stroke(c, paint.alpha(rgb("#2c7a40"), 0.8), 3)
        c.restore()
    for x in (360, 660):
        c.move_to(x, 0)
        c.curve_to(x - 30, 120, x + 30, 220, x, 300)
        paint.stroke(c, rgb("#3f9e55"), 8)
        for k in range(4):
            paint.ellipse(c, x + (12 if k % 2 else -12), 60 + k * 60, 12, 7)
            paint.paint_path(c, rgb("#5cbf6a"), OUTLINE, 2)


def _b_lake(c, w, h, rnd):
    sky(c, w, h, rgb("#9fd3ff"), rgb("#fdf3ff"))
    for (x, ht, col) in ((180, 330, rgb("#9aa7d6")), (520, 420, rgb("#8b97c9")), (860, 350, rgb("#a6b2de"))):
        paint.poly(c, [(x - 260, D(260)), (x, D(260) - ht), (x + 260, D(260))])
        paint.paint_path(c, col, OUTLINE, 3.5)
        paint.poly(c, [(x - 60, D(260) - ht + 70), (x, D(260) - ht), (x + 60, D(260) - ht + 70), (x + 20, D(260) - ht + 55),
                       (x - 20, D(260) - ht + 70)])
        paint.paint_path(c, WHITE, None, 0)
    c.rectangle(0, D(260), w, D(120) - D(260))
    paint.set_src(c, paint.vgrad(D(260), GROUND, rgb("#6cc7f5"), rgb("#a8e0ff")))
    c.fill()
    ground(c, w, h, GROUND, rgb("#8ccc6e"))
    for (x, y) in ((250, D(200)), (700, D(180))):
        c.move_to(x - 40, y)
        c.line_to(x + 40, y)
        paint.stroke(c, paint.alpha(WHITE, 0.7), 4)


_BACKDROPS = [_b_meadow, _b_beach, _b_snow, _b_night, _b_forest, _b_city, _b_sea, _b_space, _b_desert, _b_farm,
              _b_bedroom, _b_party, _b_rainbow, _b_autumn, _b_garden, _b_castle, _b_circus, _b_candy, _b_jungle,
              _b_lake]
