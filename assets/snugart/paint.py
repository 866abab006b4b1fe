"""Drawing helpers shared by every picture: colours, soft outlines, shapes, gradients.

All drawing happens in the picture's own pixels (origin top left, y down) unless a
helper says otherwise.  Outlines are warm cocoa with round joins, which gives the
whole game its soft look.
"""
import math

import cairo

TAU = 2 * math.pi


def rgb(hexstr, a=1.0):
    h = hexstr.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


def mix(c1, c2, t):
    return tuple(c1[i] * (1 - t) + c2[i] * t for i in range(4))


def lighter(c, t=0.35):
    return mix(c, (1, 1, 1, c[3]), t)


def darker(c, t=0.25):
    return mix(c, (0, 0, 0, c[3]), t)


def alpha(c, a):
    return (c[0], c[1], c[2], a)


OUTLINE = rgb("#5b3a29")
WHITE = rgb("#ffffff")
CREAM = rgb("#fff5e4")
INK = rgb("#3b2a25")
BLUSH = rgb("#f59a9a", 0.55)

# Button ring colours, one per scene family, so each screen keeps its own accent.
ACCENT = {
    "front": rgb("#f79a3e"),
    "bath": rgb("#35b6c9"),
    "salon": rgb("#ee6f9e"),
    "dressup": rgb("#a17ad8"),
}


def new_surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(s)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    return s, c


def set_src(c, src):
    if isinstance(src, cairo.Pattern):
        c.set_source(src)
    else:
        c.set_source_rgba(*src)


def paint_path(c, fill=None, line=OUTLINE, width=4.0):
    """Fills and outlines the current path, leaving no path behind."""
    if fill is not None:
        set_src(c, fill)
        if line is not None and width > 0:
            c.fill_preserve()
        else:
            c.fill()
    if line is not None and width > 0:
        set_src(c, line)
        c.set_line_width(width)
        c.stroke()
    c.new_path()


def stroke(c, line=OUTLINE, width=4.0):
    set_src(c, line)
    c.set_line_width(width)
    c.stroke()


def ellipse(c, cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    c.save()
    c.translate(cx, cy)
    c.scale(max(rx, 1e-3), max(ry, 1e-3))
    c.new_sub_path()
    c.arc(0, 0, 1, 0, TAU)
    c.close_path()
    c.restore()


def rrect(c, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    c.close_path()


def smooth(c, pts, closed=True, tension=1.0):
    """A Catmull-Rom curve through the points: organic blobs from a few points."""
    n = len(pts)
    if n < 2:
        return
    c.new_sub_path()
    c.move_to(*pts[0])
    last = n if closed else n - 1
    for i in range(last):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i % n]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[-1]
        k = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        c.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if closed:
        c.close_path()


def poly(c, pts, closed=True):
    c.new_sub_path()
    c.move_to(*pts[0])
    for p in pts[1:]:
        c.line_to(*p)
    if closed:
        c.close_path()


def vgrad(y0, y1, *stops):
    """Vertical gradient; stops are colours spread evenly or (offset, colour) pairs."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    _stops(g, stops)
    return g


def lgrad(x0, y0, x1, y1, *stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    _stops(g, stops)
    return g


def rgrad(cx, cy, r0, r1, *stops, fx=None, fy=None):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
    _stops(g, stops)
    return g


def _stops(g, stops):
    n = len(stops)
    for i, s in enumerate(stops):
        if isinstance(s[0], (int, float)) and len(s) == 2:
            off, col = s
        else:
            off, col = (i / (n - 1) if n > 1 else 0), s
        g.add_color_stop_rgba(off, *col)


def body_fill(base, y0, y1):
    """The soft top-lit fill used on fur, props and buttons."""
    return vgrad(y0, y1, (0, lighter(base, 0.28)), (0.55, base), (1, darker(base, 0.12)))


def gloss(c, cx, cy, rx, ry, a=0.55):
    """A little white shine spot."""
    ellipse(c, cx, cy, rx, ry)
    set_src(c, rgrad(cx, cy, 0, max(rx, ry), (0, alpha(WHITE, a)), (1, alpha(WHITE, 0))))
    c.fill()


def soft_shadow(c, cx, cy, rx, ry, a=0.22):
    """A blurred ground shadow (a radial fade squeezed into an ellipse)."""
    c.save()
    c.translate(cx, cy)
    c.scale(rx, ry)
    c.arc(0, 0, 1, 0, TAU)
    c.set_source(rgrad(0, 0, 0, 1, (0, (0.25, 0.15, 0.1, a)), (1, (0.25, 0.15, 0.1, 0))))
    c.fill()
    c.restore()


def star_path(c, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2, round_=True):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if round_:
        smooth(c, pts, tension=0.25)
    else:
        poly(c, pts)


def heart_path(c, cx, cy, s):
    c.new_sub_path()
    c.move_to(cx, cy + 0.9 * s)
    c.curve_to(cx - 1.25 * s, cy + 0.05 * s, cx - 0.95 * s, cy - 0.95 * s, cx, cy - 0.35 * s)
    c.curve_to(cx + 0.95 * s, cy - 0.95 * s, cx + 1.25 * s, cy + 0.05 * s, cx, cy + 0.9 * s)
    c.close_path()


def drop_path(c, cx, cy, w, h):
    """A water drop with its point up, centred on its round belly's middle."""
    r = w / 2
    by = cy + h / 2 - r
    c.new_sub_path()
    c.move_to(cx, cy - h / 2)
    c.curve_to(cx + r * 0.35, by - r * 1.2, cx + r, by - r * 0.6, cx + r, by)
    c.arc(cx, by, r, 0, math.pi)
    c.curve_to(cx - r, by - r * 0.6, cx - r * 0.35, by - r * 1.2, cx, cy - h / 2)
    c.close_path()


def sparkle(c, cx, cy, r, col=WHITE, a=1.0):
    """A four-pointed twinkle."""
    c.new_sub_path()
    k = r * 0.22
    c.move_to(cx, cy - r)
    c.curve_to(cx + k, cy - k, cx + k, cy - k, cx + r, cy)
    c.curve_to(cx + k, cy + k, cx + k, cy + k, cx, cy + r)
    c.curve_to(cx - k, cy + k, cx - k, cy + k, cx - r, cy)
    c.curve_to(cx - k, cy - k, cx - k, cy - k, cx, cy - r)
    c.close_path()
    set_src(c, alpha(col, a * col[3]))
    c.fill()


def bubble(c, cx, cy, r, tint=rgb("#bfe9ff"), line=True):
    """A soap bubble: a faint tinted disc with a rim and a shine."""
    ellipse(c, cx, cy, r)
    set_src(c, rgrad(cx, cy, r * 0.2, r, (0, alpha(tint, 0.12)), (0.8, alpha(tint, 0.35)), (1, alpha(tint, 0.75))))
    c.fill()
    if line:
        ellipse(c, cx, cy, r)
        stroke(c, alpha(lighter(tint, 0.0), 0.9), max(1.0, r * 0.07))
    gloss(c, cx - r * 0.38, cy - r * 0.4, r * 0.28, r * 0.2, 0.9)


class Scene:
    """Maps the design space (1024 x 768, origin bottom left, y up) onto a picture
    that is drawn centred on a design point, so the pieces of one composition line up
    across the pictures that make it."""

    H = 768

    def __init__(self, c, w, h, cx, cy):
        self.left = cx - w / 2.0
        self.top = (self.H - cy) - h / 2.0
        c.translate(-self.left, -self.top)

    @staticmethod
    def y(design_y):
        return Scene.H - design_y
