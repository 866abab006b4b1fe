"""The game's name drawn as soft, bouncy letters made of round strokes (no font files,
so the logo is the same on every machine)."""
from . import paint
from .paint import OUTLINE, WHITE, rgb

# Each letter in a 100-unit box (y down, baseline at 95): strokes and dots, advance.
# A stroke is a list of ("m"|"l"|"c", points...).
_GLYPHS = {
    "S": ([[("m", 72, 22), ("c", 50, 4, 18, 12, 20, 34), ("c", 22, 56, 78, 48, 78, 72),
            ("c", 78, 98, 36, 102, 20, 82)]], 92),
    "n": ([[("m", 22, 44), ("l", 22, 95)], [("m", 22, 62), ("c", 30, 36, 74, 34, 74, 62), ("l", 74, 95)]], 96),
    "u": ([[("m", 22, 44), ("l", 22, 72), ("c", 22, 102, 74, 102, 74, 72)], [("m", 74, 44), ("l", 74, 95)]], 96),
    "g": ([[("m", 70, 56), ("c", 58, 34, 20, 38, 20, 66), ("c", 20, 96, 64, 96, 70, 72)],
           [("m", 70, 44), ("l", 70, 104), ("c", 70, 132, 30, 132, 24, 114)]], 94),
    "t": ([[("m", 42, 22), ("l", 42, 80), ("c", 42, 98, 60, 98, 70, 90)], [("m", 22, 46), ("l", 64, 46)]], 80),
    "a": ([[("m", 70, 58), ("c", 58, 36, 20, 40, 20, 68), ("c", 20, 98, 64, 98, 70, 74)], [("m", 72, 44),
                                                                                           ("l", 72, 95)]], 94),
    "i": ([[("m", 36, 46), ("l", 36, 95)], [("d", 36, 24)]], 66),
    "l": ([[("m", 36, 12), ("l", 36, 80), ("c", 36, 98, 50, 98, 58, 92)]], 70),
}


def _path(c, stroke):
    for op in stroke:
        if op[0] == "m":
            c.move_to(op[1], op[2])
        elif op[0] == "l":
            c.line_to(op[1], op[2])
        elif op[0] == "c":
            c.curve_to(*op[1:])


def word(c, text, x, y, size, colours, bounce=6.0):
    """Draws text with its left end at x and baseline near y; size is the letter height."""
    k = size / 100.0
    adv = sum(_GLYPHS[ch][1] for ch in text) * k
    pen = x
    for i, ch in enumerate(text):
        strokes, a = _GLYPHS[ch]
        col = colours[i % len(colours)]
        dy = (bounce if i % 2 else -bounce) * k * 10 / 6
        c.save()
        c.translate(pen, y - 95 * k + dy)
        c.scale(k, k)
        c.rotate(0.06 if i % 2 else -0.05)
        for layer, (src, wid) in enumerate(((OUTLINE, 34), (col, 22), (paint.alpha(WHITE, 0.45), 6))):
            for st in strokes:
                if st[0][0] == "d":
                    paint.ellipse(c, st[0][1], st[0][2], wid / 2 + 3)
                    paint.set_src(c, src)
                    c.fill()
                    continue
                _path(c, st)
                c.save()
                if layer == 2:
                    c.translate(-3, -4)
                paint.stroke(c, src, wid)
                c.restore()
        c.restore()
        pen += a * k
    return adv


def logo(c, cx, baseline, size):
    """The title: the name, centred on cx, with a paw print dotting its end."""
    cols = [rgb("#ff8a3d"), rgb("#ff6f91"), rgb("#ffc83d"), rgb("#5cc8de"), rgb("#7cc26c"), rgb("#a17ad8"),
            rgb("#ff6f91"), rgb("#ff8a3d")]
    k = size / 100.0
    width = sum(_GLYPHS[ch][1] for ch in "Snugtail") * k
    word(c, "Snugtail", cx - width / 2, baseline, size, cols)
