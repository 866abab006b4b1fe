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


# --------------------------------------------------------------------------------------
# The salon's locks.  95 of them stand side by side, 15 to 20 apart, and overlap into one
# mane: so a lock has no outline of its own (95 outlines stack into stripes), only a
# soft shade down its right side; it is fullest just above the root, tapers to a fine
# point, bends a little, and its tip grows lighter and fades out, so the top of the mane
# is a soft edge instead of a broom cut off by the top of the screen.


def _profile(t, root_hw, full_hw):
    """Half width of a lock at t (0 root .. 1 tip): a round root end, fullest at 0.14,
    then a long taper to a fine point."""
    if t < 0.035:
        return root_hw * (0.35 + 0.65 * math.sqrt(t / 0.035))
    if t < 0.14:
        return root_hw + (full_hw - root_hw) * math.sin(math.pi / 2 * (t - 0.035) / 0.105)
    u = (t - 0.14) / 0.86
    return full_hw * max(0.0, math.cos(math.pi / 2 * u)) ** 0.75


def _bend(t, lean):
    """The lock's slight S bend: out to the left low down, the tip leaning right."""
    return lean * (t ** 1.8) - 2.2 * math.sin(math.pi * t) * (1 - t)


def _edges(length, root_hw, full_hw, lean, wave=None, n=40):
    """The two edges of a lock growing from (0, 0) towards -y, and its centre line."""
    centre, left, right = [], [], []
    for i in range(n + 1):
        t = i / n
        x = _bend(t, lean) + (wave(t) if wave else 0.0)
        y = -length * t
        hw = _profile(t, root_hw, full_hw)
        centre.append((x, y))
        left.append((x - hw, y))
        right.append((x + hw, y))
    return centre, left, right


def _fade(length, solid=0.7, body=0.95):
    """The lock's opacity along its length: nearly solid, then thinning to a light tip."""
    return paint.vgrad(0, -length, (0, (0, 0, 0, body * 0.7)), (0.04, (0, 0, 0, body)), (solid, (0, 0, 0, body)),
                       (0.9, (0, 0, 0, body * 0.7)), (1, (0, 0, 0, body * 0.3)))


def soft_lock(c, length, col, root_hw=8.5, full_hw=11.5, lean=3.5, wave=None, shine=True):
    """One lock, drawn in a group and laid down through its fade, so overlapping locks
    show each other through their light tips."""
    centre, left, right = _edges(length, root_hw, full_hw, lean, wave)
    outline = left + right[::-1]
    light, dark = paint.lighter(col, 0.2), paint.darker(col, 0.2)
    c.push_group()
    paint.smooth(c, outline, tension=0.5)
    c.clip_preserve()
    # Colour along the length: a shaded root, the colour itself, then a sunlit tip.
    paint.set_src(c, paint.vgrad(0, -length, (0, paint.darker(col, 0.18)), (0.22, col),
                                 (0.72, col), (1, light)))
    c.fill()
    # Round across: lit on the left, a soft shade down the right side.
    paint.set_src(c, paint.lgrad(-full_hw, 0, full_hw + 4, 0, (0, paint.alpha(paint.WHITE, 0.15)),
                                 (0.45, paint.alpha(paint.WHITE, 0.0)), (0.75, paint.alpha(dark, 0.0)),
                                 (1, paint.alpha(dark, 0.35))))
    c.paint()
    # A few hairs inside the lock follow its bend.
    for off, tone, a, t1 in ((-0.45, light, 0.45, 0.7), (0.1, dark, 0.3, 0.78), (0.5, dark, 0.35, 0.6)):
        c.new_path()
        for i, (x, y) in enumerate(centre):
            t = i / (len(centre) - 1)
            if 0.05 <= t <= t1:
                px = x + off * _profile(t, root_hw, full_hw)
                (c.move_to if not c.has_current_point() else c.line_to)(px, y)
        paint.stroke(c, paint.alpha(tone, a), 1.1)
    if shine:
        # A shine band a third of the way up: side by side, the locks make one glossy ring.
        paint.set_src(c, paint.vgrad(-length * 0.24, -length * 0.4, (0, paint.alpha(paint.WHITE, 0.0)),
                                     (0.5, paint.alpha(paint.WHITE, 0.28)), (1, paint.alpha(paint.WHITE, 0.0))))
        c.rectangle(-full_hw * 0.9, -length * 0.4, full_hw * 1.2, length * 0.16)
        c.fill()
    c.reset_clip()
    # The only line: a thin darker edge on the shaded side of the lower lock, where it
    # lies on the face and has to part from it.
    c.new_path()
    for i, (x, y) in enumerate(right):
        t = i / (len(right) - 1)
        if t <= 0.4:
            (c.move_to if i == 0 else c.line_to)(x - 0.6, y)
    paint.stroke(c, paint.alpha(paint.darker(col, 0.45), 0.3), 1.2)
    c.pop_group_to_source()
    c.mask(_fade(length))


def strand(c, w, h, style, tone=None):
    """A long strand: straight or curly, natural (tone given as text) or dye colour n."""
    col = colour(tone if tone is not None else 0)
    c.translate(w / 2, h)
    if style == "curly":
        _curly(c, w, h, col, tight=(tone == "natural_dog"))
    else:
        soft_lock(c, h - 1, col)


def _curly(c, w, h, col, tight=False):
    """A ringlet: a springy coil seen a little from above, so each turn shows its back
    (shaded) behind its front (lit); fuller near the root, finer and lighter at the tip.
    The dog's natural curls are tighter."""
    pitch = 19.0 if tight else 24.0
    length = h - 4
    turns = length / pitch
    steps = int(turns * 48)
    light, dark = paint.lighter(col, 0.24), paint.darker(col, 0.32)
    c.push_group()

    def point(i):
        t = i / steps
        a = 2 * math.pi * turns * t
        taper = min(1.0, t * 14) * (1 - 0.35 * t)
        x = 7.0 * math.sin(a) * taper
        y = -(length * t) + 5.5 * math.cos(a) * taper - 5.5
        return t, a, x, max(-length, min(-1.0, y))

    def cord(front):
        for i in range(steps):
            t, a, x, y = point(i)
            _, _, x2, y2 = point(i + 1)
            if (math.cos(a) > 0) != front:
                continue
            r = 10.5 - 5.0 * t
            c.move_to(x, y)
            c.line_to(x2, y2)
            if front:
                tone = paint.mix(col, light, min(1.0, t * 1.15) ** 1.6)
            else:
                tone = paint.mix(dark, col, min(1.0, t * 1.2) ** 1.5)
            paint.stroke(c, tone, r)

    cord(front=False)
    cord(front=True)
    # A shine along the upper edge of every front turn.
    c.new_path()
    for i in range(steps):
        t, a, x, y = point(i)
        if math.cos(a) > 0.5 and t < 0.92:
            c.move_to(x - 0.8, y - 2.4 + 1.2 * t)
            _, _, x2, y2 = point(i + 1)
            c.line_to(x2 - 0.8, y2 - 2.4 + 1.2 * t)
    paint.stroke(c, paint.alpha(paint.WHITE, 0.45), 1.6)
    c.pop_group_to_source()
    c.mask(_fade(length, solid=0.72, body=0.96))


def blown_strand(c, w, h, *args):
    """One of four frames of a straight lock fluttering in the dryer's air."""
    tone, frame = args[0], args[1]
    col = colour(tone)
    phase = (frame - 1) * math.pi / 2
    c.translate(w / 2, h)

    def wave(t):
        return 3.4 * math.sin(2 * math.pi * 1.3 * t + phase) * t

    soft_lock(c, h - 1, col, lean=2.0 * math.cos(phase), wave=wave)
    # Little air lines beside the lock.
    for yy, side in ((0.35, -1), (0.6, 1), (0.8, -1)):
        y = -h * yy - (frame * 9) % 30
        x = side * w * 0.4
        c.move_to(x, y)
        c.line_to(x, y - 16)
        paint.stroke(c, paint.alpha(paint.WHITE, 0.7), 1.6)


def short_strand(c, w, h, tone=None):
    """The stub left on the root, centred on it: a soft little tuft of the lock's own
    hair, no outline.  Its lower edge fades into the fur, so the stubs of neighbouring
    roots run together into one soft hairline round the face."""
    col = colour(tone if tone is not None else 0)
    cx, root = w / 2, h / 2
    c.push_group()
    # Three short pointed wisps above a round base.
    pts = [(cx - 14, root + 2), (cx - 15, root - 6), (cx - 10, root - 14), (cx - 6, root - 10), (cx - 1, root - 20),
           (cx + 4, root - 11), (cx + 10, root - 16), (cx + 14, root - 6), (cx + 14, root + 2), (cx + 8, root + 9),
           (cx, root + 11), (cx - 8, root + 9)]
    paint.smooth(c, pts, tension=0.55)
    c.clip_preserve()
    paint.set_src(c, paint.vgrad(root - 20, root + 11, (0, paint.lighter(col, 0.28)), (0.45, col),
                                 (1, paint.darker(col, 0.18))))
    c.fill()
    paint.set_src(c, paint.lgrad(cx - 14, 0, cx + 15, 0, (0, paint.alpha(paint.WHITE, 0.2)),
                                 (0.5, paint.alpha(paint.WHITE, 0.0)), (1, paint.alpha(paint.darker(col, 0.2), 0.3))))
    c.paint()
    for dx in (-5, 4):
        c.move_to(cx + dx, root + 4)
        c.curve_to(cx + dx, root - 2, cx + dx * 1.3, root - 8, cx + dx * 1.5, root - 12)
        paint.stroke(c, paint.alpha(paint.darker(col, 0.25), 0.35), 1.1)
    if tone == "natural_dog":
        # The dog's curly stub: a round little curl on top.
        c.arc(cx + 1, root - 6, 4.5, 0.2 * math.pi, 1.7 * math.pi)
        paint.stroke(c, paint.alpha(paint.lighter(col, 0.4), 0.8), 2.2)
    c.reset_clip()
    c.pop_group_to_source()
    c.mask(paint.vgrad(root - 20, root + 11, (0, (0, 0, 0, 0.95)), (0.68, (0, 0, 0, 0.95)), (1, (0, 0, 0, 0.0))))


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
