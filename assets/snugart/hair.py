"""Hair: the salon's long and short strands in every colour and style, the blow-dryer
flutter frames, and the hair crest that the pets wear everywhere else.

A long strand picture is one lock growing up from the middle of its bottom edge (the
game anchors it there, on the strand's root).  It fills the picture's full height, so
the strand's vertical scale is its visible length.
"""
import math

from . import paint
from .paint import rgb

NATURAL = rgb("#a35f31")

# Dye colours 1..18, in button order.  The first twelve are the ones a child can pick.
DYES = [
    rgb("#e63946"),  # 1 cherry
    rgb("#f77f00"),  # 2 tangerine
    rgb("#fcbf1e"),  # 3 sunflower
    rgb("#8cc63f"),  # 4 lime
    rgb("#2a9d5c"),  # 5 leaf
    rgb("#1fb5b0"),  # 6 turquoise
    rgb("#3a9ad9"),  # 7 sky
    rgb("#3556c8"),  # 8 royal blue
    rgb("#7b4fc9"),  # 9 violet
    rgb("#c04fc9"),  # 10 orchid
    rgb("#ff6fae"),  # 11 bubblegum
    rgb("#ebe7f2"),  # 12 snow
    rgb("#d9a520"),  # 13 gold
    rgb("#7fd6c2"),  # 14 mint
    rgb("#b9a3e3"),  # 15 lavender
    rgb("#ff8a6b"),  # 16 coral
    rgb("#6b3f2a"),  # 17 chocolate
    rgb("#2f2f3a"),  # 18 midnight
]


def colour(n):
    """Hair colour n: 0 (or a 'natural' tag) is the pets' own chestnut."""
    if isinstance(n, str) or n == 0:
        return NATURAL
    return DYES[n - 1]


def edge_of(col):
    # Pale dyes get a grey-violet edge so a white lock still reads against light fur.
    lum = 0.3 * col[0] + 0.59 * col[1] + 0.11 * col[2]
    return paint.mix(paint.darker(col, 0.45), rgb("#6b5a7a"), 0.35 if lum > 0.8 else 0.0)


def lock_outline(length, base_w, mid_w, bend=0.0, wave=None):
    """Points along both edges of a tapered lock that grows from (0, 0) towards -y.

    The lock widens to mid_w near its middle and narrows to a soft point; bend curls
    the tip sideways; wave(t) adds a sideways offset along the lock."""
    n = 28
    left, right = [], []
    for i in range(n + 1):
        t = i / n
        y = -length * t
        if t < 0.38:
            half = base_w / 2 + (mid_w - base_w) / 2 * math.sin(math.pi / 2 * t / 0.38)
        else:
            u = (t - 0.38) / 0.62
            half = (mid_w / 2) * max(0.0, math.cos(math.pi / 2 * u)) ** 0.8
        x = bend * (t ** 2.2)
        if wave:
            x += wave(t)
        left.append((x - half, y))
        right.append((x + half, y))
    return left + right[::-1]


def draw_lock(c, length, base_w, mid_w, col, bend=0.0, wave=None, line=1.8):
    pts = lock_outline(length, base_w, mid_w, bend, wave)
    paint.smooth(c, pts, tension=0.6)
    paint.paint_path(c, paint.lgrad(-mid_w / 2, 0, mid_w / 2, 0, (0, paint.lighter(col, 0.18)), (0.6, col),
                                    (1, paint.darker(col, 0.18))), edge_of(col), line)
    # A shine line down the lock's left side.
    c.new_path()
    for i in range(3, 17):
        t = i / 24
        y = -length * t
        x = bend * (t ** 2.2) + (wave(t) if wave else 0) - mid_w * 0.16
        (c.move_to if i == 3 else c.line_to)(x, y)
    paint.stroke(c, paint.alpha(paint.lighter(col, 0.55), 0.8), max(1.2, mid_w * 0.12))


def strand(c, w, h, style, tone=None):
    """A long strand: straight or curly, natural (tone given as text) or dye colour n."""
    col = colour(tone if tone is not None else 0)
    c.translate(w / 2, h)
    if style == "curly":
        _curly(c, w, h, col, tight=(tone == "natural_dog"))
    else:
        draw_lock(c, h - 3, w * 0.55, w * 0.82, col, bend=w * 0.18)


def _curly(c, w, h, col, tight=False):
    """A ringlet: a fat wavy cord with a shine on each turn."""
    amp = w * 0.24
    period = 34.0 if tight else 40.0
    width = w * 0.46
    top = h - 6
    c.new_path()
    steps = 150
    for i in range(steps + 1):
        t = i / steps
        y = -top * t
        taper = 1.0 if t < 0.85 else 1 - (t - 0.85) / 0.15 * 0.6
        x = amp * math.sin(2 * math.pi * (-y) / period) * taper
        (c.move_to if i == 0 else c.line_to)(x, y)
    edge = edge_of(col)
    c.set_line_cap(1)
    paint.set_src(c, edge)
    c.set_line_width(width + 3.6)
    c.stroke_preserve()
    paint.set_src(c, col)
    c.set_line_width(width)
    c.stroke_preserve()
    c.new_path()
    # Shine on each crest of the wave.
    k = 0
    y = -period / 4
    while -y < top - 8:
        x = amp * math.sin(2 * math.pi * (-y) / period)
        paint.ellipse(c, x - width * 0.12, y, width * 0.18, width * 0.3)
        paint.set_src(c, paint.alpha(paint.lighter(col, 0.6), 0.75))
        c.fill()
        y -= period / 2
        k += 1


def blown_strand(c, w, h, *args):
    """One of four frames of a straight lock fluttering in the dryer's air."""
    if len(args) == 2:
        tone, frame = args
    else:
        tone, frame = args[0], args[1]
    col = colour(tone)
    phase = (frame - 1) * math.pi / 2
    c.translate(w / 2, h)

    def wave(t):
        return 4.2 * math.sin(2 * math.pi * 1.3 * t + phase) * t

    draw_lock(c, h - 3, w * 0.55, w * 0.8, col, bend=w * 0.16 * math.cos(phase), wave=wave)
    # Little air lines beside the lock.
    for i, (yy, side) in enumerate(((0.35, -1), (0.6, 1), (0.8, -1))):
        y = -h * yy - (frame * 9) % 30
        x = side * w * 0.38
        c.move_to(x, y)
        c.line_to(x, y - 16)
        paint.stroke(c, paint.alpha(paint.WHITE, 0.7), 1.6)


def short_strand(c, w, h, tone=None):
    """The stub left on the root: a small tuft, centred on the root."""
    col = colour(tone if tone is not None else 0)
    cx, base = w / 2, h * 0.86
    for dx, ln, bend in ((-8, h * 0.62, -5), (8, h * 0.62, 5), (0, h * 0.8, 3)):
        c.save()
        c.translate(cx + dx, base)
        draw_lock(c, ln, 11, 15, col, bend=bend, line=1.5)
        c.restore()
    if tone == "natural_dog":
        # The dog's curly stub: a round little curl on top.
        paint.ellipse(c, cx, h * 0.3, 7, 6)
        paint.paint_path(c, paint.lighter(col, 0.1), edge_of(col), 1.4)


def crest(c, cx, base_y, half_w, height, col=NATURAL, locks=9, line=2.0, lean=0.0, wet=False, spread=0.62):
    """The pets' natural hairdo seen whole: a soft mass of wide upright locks.

    Drawn in picture pixels; base_y is where the locks grow from at the middle."""
    edge = edge_of(col)
    # The mass the locks grow out of, so no skin shows between them.
    paint.smooth(c, [(cx - half_w * 1.08, base_y + height * 0.3), (cx - half_w * 0.8, base_y - height * 0.2),
                     (cx, base_y - height * 0.34), (cx + half_w * 0.8, base_y - height * 0.2),
                     (cx + half_w * 1.08, base_y + height * 0.3), (cx, base_y + height * 0.12)], tension=0.9)
    paint.paint_path(c, paint.darker(col, 0.08), edge, line)
    order = sorted(range(locks), key=lambda i: -abs(i - (locks - 1) / 2))
    for i in order:
        u = (2 * (i + 0.5) / locks - 1)
        x = cx + u * half_w * 0.92
        y = base_y + (u * u) * height * 0.26
        ang = u * spread + lean
        ln = height * (1.0 - 0.3 * u * u) * (0.92 + 0.08 * math.cos(i * 2.1))
        c.save()
        c.translate(x, y)
        c.rotate(ang)
        if wet:
            draw_lock(c, ln * 0.6, half_w * 0.3, half_w * 0.36, paint.darker(col, 0.18), bend=u * 6, line=line)
        else:
            draw_lock(c, ln, half_w * 0.34, half_w * 0.46, col, bend=10 + u * 14, line=line)
        c.restore()


def bath_cap(c, w, h, state):
    """The bath's head hair, dry (the fluffy crest) or wet (flat, dark and dripping)."""
    # The cap sits a little right of its sprite's centre so that it lands on both pets'
    # heads (the dog's head is further right than the cat's).
    cx = w / 2 + 9
    if state == "wet":
        col = paint.darker(NATURAL, 0.22)
        edge = edge_of(col)
        # Flattened locks hanging down round the head, each ending in a drip.
        for i in range(11):
            u = (i - 5) / 5.0
            x = cx + u * 140
            top = h - 120 - (1 - u * u) * 40
            c.save()
            c.translate(x, top)
            c.rotate(math.pi - u * 0.35)
            draw_lock(c, 80 - abs(u) * 16, 30, 38, col, bend=-6 * u, line=2.2)
            c.restore()
        paint.smooth(c, [(cx - 150, h - 70), (cx - 120, h - 150), (cx, h - 184), (cx + 120, h - 150),
                         (cx + 150, h - 70), (cx + 80, h - 104), (cx, h - 118), (cx - 80, h - 104)], tension=0.9)
        paint.paint_path(c, paint.vgrad(h - 184, h - 70, paint.lighter(col, 0.12), col), edge, 2.5)
        for k in range(5):
            u = (k - 2) / 2.0
            c.move_to(cx + u * 40, h - 176 + abs(u) * 8)
            c.curve_to(cx + u * 70, h - 150, cx + u * 100, h - 120, cx + u * 118, h - 96)
            paint.stroke(c, paint.alpha(paint.darker(col, 0.3), 0.6), 3)
        paint.gloss(c, cx - 50, h - 160, 40, 9, 0.55)
        for x, y in ((cx - 128, h - 34), (cx - 48, h - 22), (cx + 44, h - 24), (cx + 126, h - 36)):
            paint.drop_path(c, x, y, 12, 18)
            paint.paint_path(c, paint.rgb("#bfe8ff", 0.95), paint.rgb("#5aa9d6"), 1.5)
        return
    crest(c, cx, h - 66, 132, 138, locks=11, line=2.4, spread=0.5)
