"""Hair: the salon's long and short strands in every colour and style, the blow-dryer
flutter frames, and the same mane drawn whole for the bath and the front screens.

A long strand picture is one lock growing up from the middle of its bottom edge (the
game anchors it there, on the strand's root).  It fills the picture's full height, so
the strand's vertical scale is its visible length.
"""
import math

from . import paint
from .paint import rgb

# The natural colour: one file serves both pets, so it is the biscuit cream both wear on
# their muzzles, chests and paws, a shade deeper so it parts from the fur.
NATURAL = rgb("#e4bd88")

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
    """Hair colour n: 0 (or a 'natural' tag) is the pets' own biscuit."""
    if isinstance(n, str) or n == 0:
        return NATURAL
    return DYES[n - 1]


def edge_of(col):
    # Pale dyes get a grey-violet edge so a white lock still reads against light fur.
    lum = 0.3 * col[0] + 0.59 * col[1] + 0.11 * col[2]
    return paint.mix(paint.darker(col, 0.45), rgb("#6b5a7a"), 0.35 if lum > 0.8 else 0.0)


# --------------------------------------------------------------------------------------
# The salon's locks.  95 of them stand on the head, 15 to 20 apart, and overlap into one
# soft mane: each is a short rounded lock with the same cocoa outline as the rest of the
# art, narrow at the root, fullest a little above its middle and rounded at the tip, so
# the layered locks read as a fluffy mane (like scales of a pine cone) and the whole of
# it, even at the oil's longest, stays on the screen.

LOCK_HW = 15.6      # half width at the fullest, in picture units (the picture is 36 wide)
LOCK_LINE = 2.2     # the ink outline


def _profile(t, hw):
    """Half width of a lock at t (0 root .. 1 tip): a narrow root, fullest at 0.55, then a
    round end."""
    if t < 0.55:
        return hw * (0.55 + 0.45 * math.sin(math.pi / 2 * t / 0.55))
    u = (t - 0.55) / 0.45
    return hw * math.sqrt(max(0.0, 1 - u * u)) * (1 - 0.12 * u)


def _bend(t, lean):
    """A slight bend: the tip flicks a little to one side."""
    return lean * (t ** 2.4)


def _edges(length, hw, lean, wave=None, n=36):
    """The two edges of a lock growing from (0, 0) towards -y, and its centre line."""
    centre, left, right = [], [], []
    for i in range(n + 1):
        t = i / n
        x = _bend(t, lean) + (wave(t) if wave else 0.0)
        y = -length * t
        h = _profile(t, hw)
        centre.append((x, y))
        left.append((x - h, y))
        right.append((x + h, y))
    return centre, left, right


def soft_lock(c, length, col, hw=LOCK_HW, lean=1.2, wave=None, line=LOCK_LINE, shine=True):
    """One rounded lock growing from (0, 0) up to (0, -length), outlined in ink."""
    centre, left, right = _edges(length, hw, lean, wave)
    outline = left + right[::-1]
    light, dark = paint.lighter(col, 0.25), paint.darker(col, 0.2)
    c.save()
    paint.smooth(c, outline, tension=0.5)
    c.clip_preserve()
    # Colour along the length: a shaded root, the colour itself, a sunlit round tip.
    paint.set_src(c, paint.vgrad(0, -length, (0, paint.darker(col, 0.16)), (0.3, col), (0.8, col), (1, light)))
    c.fill()
    # Round across: lit on the left, a soft shade down the right side.
    paint.set_src(c, paint.lgrad(-hw, 0, hw + 3, 0, (0, paint.alpha(paint.WHITE, 0.22)),
                                 (0.45, paint.alpha(paint.WHITE, 0.0)), (0.7, paint.alpha(dark, 0.0)),
                                 (1, paint.alpha(dark, 0.45))))
    c.paint()
    # Two hair lines inside the lock follow its bend.
    for off, tone, a, t0, t1 in ((-0.35, dark, 0.45, 0.12, 0.78), (0.3, dark, 0.35, 0.2, 0.7)):
        c.new_path()
        for i, (x, y) in enumerate(centre):
            t = i / (len(centre) - 1)
            if t0 <= t <= t1:
                px = x + off * _profile(t, hw)
                (c.move_to if not c.has_current_point() else c.line_to)(px, y)
        paint.stroke(c, paint.alpha(tone, a), 1.3)
    if shine:
        c.new_path()
        for i, (x, y) in enumerate(centre):
            t = i / (len(centre) - 1)
            if 0.45 <= t <= 0.82:
                px = x - 0.45 * _profile(t, hw)
                (c.move_to if not c.has_current_point() else c.line_to)(px, y)
        paint.stroke(c, paint.alpha(paint.WHITE, 0.55), 2.4)
    c.reset_clip()
    # The ink outline up the sides and round the tip; the root end is left open, so the
    # lock grows out of the stub and the head instead of sitting on them like a leaf.
    c.new_path()
    pts = left[2:] + right[::-1][:-2]
    paint.smooth(c, pts, closed=False, tension=0.5)
    paint.stroke(c, paint.alpha(paint.OUTLINE, 0.95), line)
    c.restore()


def strand(c, w, h, style, tone=None):
    """A long strand: straight or curly, natural (tone given as text) or dye colour n."""
    col = colour(tone if tone is not None else 0)
    c.translate(w / 2, h)
    if style == "curly":
        _curly(c, w, h, col, tight=(tone == "natural_dog"))
    else:
        soft_lock(c, h - 2, col)


def _curly(c, w, h, col, tight=False):
    """A ringlet: a springy coil seen a little from above, so each turn shows its back
    (shaded) behind its front (lit), outlined in ink like a straight lock; fuller near
    the root, finer at the tip.  The dog's natural curls are tighter."""
    pitch = 17.0 if tight else 21.0
    length = h - 8
    turns = length / pitch
    steps = int(turns * 48)
    light, dark = paint.lighter(col, 0.24), paint.darker(col, 0.3)

    def point(i):
        t = i / steps
        a = 2 * math.pi * turns * t
        taper = min(1.0, t * 10) * (1 - 0.3 * t)
        x = 7.5 * math.sin(a) * taper
        y = -(length * t) + 4.5 * math.cos(a) * taper - 4.0
        return t, a, x, max(-length, min(-1.0, y))

    def cord(front):
        for ink in (True, False):
            for i in range(steps):
                t, a, x, y = point(i)
                _, _, x2, y2 = point(i + 1)
                if (math.cos(a) > 0) != front:
                    continue
                r = 11.5 - 4.5 * t
                c.move_to(x, y)
                c.line_to(x2, y2)
                if ink:
                    paint.stroke(c, paint.OUTLINE, r + LOCK_LINE * 2)
                    continue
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
        if math.cos(a) > 0.6 and t < 0.95:
            c.move_to(x - 0.8, y - 2.2)
            _, _, x2, y2 = point(i + 1)
            c.line_to(x2 - 0.8, y2 - 2.2)
    paint.stroke(c, paint.alpha(paint.WHITE, 0.5), 1.8)


def blown_strand(c, w, h, *args):
    """One of four frames of a straight lock fluttering in the dryer's air."""
    tone, frame = args[0], args[1]
    col = colour(tone)
    phase = (frame - 1) * math.pi / 2
    c.translate(w / 2, h)

    def wave(t):
        return 2.6 * math.sin(2 * math.pi * 1.1 * t + phase) * t

    soft_lock(c, h - 2, col, hw=LOCK_HW - 1.5, lean=1.5 * math.cos(phase), wave=wave)
    # Little air lines beside the lock.
    for yy, side in ((0.3, -1), (0.55, 1), (0.75, -1)):
        y = -h * yy - (frame * 7) % 20
        x = side * (w / 2 - 2)
        c.move_to(x, y)
        c.line_to(x, y - 12)
        paint.stroke(c, paint.alpha(paint.WHITE, 0.8), 1.6)


def short_strand(c, w, h, tone=None):
    """The stub left on the root, centred on it: a little rounded tuft of the lock's own
    hair with the same ink outline, so a cut lock ends in a soft round tuft."""
    col = colour(tone if tone is not None else 0)
    cx, root = w / 2, h / 2
    pts = [(cx - 12, root + 8), (cx - 14, root - 2), (cx - 10, root - 12), (cx - 4, root - 10), (cx, root - 17),
           (cx + 5, root - 10), (cx + 11, root - 13), (cx + 14, root - 2), (cx + 12, root + 8), (cx, root + 12)]
    paint.smooth(c, pts, tension=0.6)
    paint.paint_path(c, paint.vgrad(root - 17, root + 12, (0, paint.lighter(col, 0.25)), (0.5, col),
                                    (1, paint.darker(col, 0.14))), paint.alpha(paint.OUTLINE, 0.95), LOCK_LINE)
    for dx in (-4, 4):
        c.move_to(cx + dx, root + 6)
        c.curve_to(cx + dx, root, cx + dx * 1.2, root - 5, cx + dx * 1.3, root - 8)
        paint.stroke(c, paint.alpha(paint.darker(col, 0.25), 0.45), 1.2)
    if tone == "natural_dog":
        # The dog's curly stub: a round little curl on top.
        c.arc(cx + 1, root - 4, 4.0, 0.2 * math.pi, 1.7 * math.pi)
        paint.stroke(c, paint.alpha(paint.lighter(col, 0.45), 0.85), 2.0)


# --------------------------------------------------------------------------------------
# The same mane wherever the pet is shown whole (front screens, bath): the salon's 95
# locks at their roots, drawn in head units (the head's centre at (0, 0), y down, the
# stage head 356 wide), in the salon's drawing order.

STAGE_HEAD = (512, 370)
LOCK_LENGTH = 130


def _mane_roots(kind="dog"):
    from .layout_data import CAT_ENDS, ROOTS

    roots = list(ROOTS)
    if kind == "cat":
        for i, p in CAT_ENDS.items():
            roots[i] = p
    order = list(range(86, 95)) + list(range(0, 86))
    return [(roots[i][0] - STAGE_HEAD[0], STAGE_HEAD[1] - roots[i][1]) for i in order]


def mane(c, kind="dog", col=None, length=1.0, wet=False, line=LOCK_LINE, below=None):
    """The whole natural mane in head units.  length scales every lock; wet lays the
    locks flat and dark round the head; below skips roots lower than that (head units,
    y down) where a picture ends."""
    col = col or NATURAL
    for (x, y) in _mane_roots(kind):
        if below is not None and y > below:
            continue
        c.save()
        c.translate(x, y)
        if wet:
            # Wet hair clings: the locks lie down over the head, fanning out from the crown.
            c.rotate(math.atan2(x, 260.0) * 0.9 + math.pi * 0.0)
            c.scale(1.0, 0.55)
            soft_lock(c, LOCK_LENGTH * length, paint.darker(col, 0.22), line=line / 0.8, shine=False, lean=0)
        else:
            # Seen whole, the locks fan out a little from the crown, as the comb leaves them.
            c.rotate(math.atan2(x, 420.0) * 0.5)
            soft_lock(c, LOCK_LENGTH * length, col, line=line)
        c.restore()


def crest(c, cx, base_y, s=1.0, kind="dog", wet=False, line=LOCK_LINE, below=None, length=1.0):
    """The pet's mane seen whole: the salon's mane with the head's centre at picture point
    (cx, base_y) and the head at scale s."""
    c.save()
    c.translate(cx, base_y)
    c.scale(s, s)
    mane(c, kind, wet=wet, line=line / s, below=below, length=length)
    c.restore()


def bath_cap(c, w, h, state):
    """The bath's head hair, dry (the mane) or wet (flat, dark and dripping).  One picture
    lies on both pets: on the dog the sprite is shown at 0.9, so the head it sits on is
    drawn between the two heads' places in the picture."""
    cx, cy = w / 2 + 9, h + 48
    s = 0.96
    if state == "wet":
        crest(c, cx, cy, s, wet=True, below=-50, length=0.9)
        for x, y in ((cx - 110, h - 30), (cx - 40, h - 16), (cx + 50, h - 20), (cx + 118, h - 34)):
            paint.drop_path(c, x, y, 12, 18)
            paint.paint_path(c, paint.rgb("#bfe8ff", 0.95), paint.rgb("#5aa9d6"), 1.5)
        return
    crest(c, cx, cy, s, below=-50, length=0.74)
